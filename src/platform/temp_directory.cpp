#include "platform/temp_directory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "base/log.h"
#include "base/path.h"

namespace TempDirectory {

namespace {

// Whether the directory was asked for, so that an abrupt end does not make one to remove it.
std::atomic<bool> g_made{false};

std::string ParentDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    if (tmp && *tmp && Paths::IsAbsolute(tmp)) return Paths::Normalize(tmp);
    return "/tmp";
}

constexpr std::string_view kPrefix = "qvplayer-";
// mkdtemp's six letters.
constexpr size_t kNameSize = kPrefix.size() + 6;
// The file in each directory that says which process made it: its process id, in a file
// that process holds locked while it lives. Written under another name and then renamed,
// so that a directory being made is never taken for one whose process has gone.
constexpr const char* kOwner = "owner";
constexpr const char* kOwnerBeingMade = "owner.new";

// The descriptor of the owner file, locked; -1 when it could not be made.
int MarkOwner(const std::string& directory) {
    const std::string made = directory + "/" + kOwnerBeingMade;
    const int owner = open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (owner < 0) return -1;
    const std::string pid = std::to_string(getpid()) + "\n";
    if (flock(owner, LOCK_EX | LOCK_NB) != 0 ||
        write(owner, pid.data(), pid.size()) != ssize_t(pid.size()) ||
        rename(made.c_str(), (directory + "/" + kOwner).c_str()) != 0) {
        close(owner);
        return -1;
    }
    return owner;
}

// Made on first use; its destructor runs at exit and removes the directory.
class TPrivateDirectory {
public:
    TPrivateDirectory() {
        std::string pattern = ParentDirectory() + "/" + std::string(kPrefix) + "XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data())) {
            m_path = name.data();
            m_owner = MarkOwner(m_path);
        } else {
            LogError("Could not create a private temporary directory in '%s'", ParentDirectory());
        }
    }
    ~TPrivateDirectory() {
        Remove();
        if (m_owner >= 0) close(m_owner);
    }
    TPrivateDirectory(const TPrivateDirectory&) = delete;
    TPrivateDirectory& operator=(const TPrivateDirectory&) = delete;

    const std::string& Path() const { return m_path; }
    void Remove() const {
        if (m_path.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

private:
    std::string m_path;
    int m_owner = -1;
};

bool IsOwnDirectory(const struct stat& info) {
    return S_ISDIR(info.st_mode) && info.st_uid == getuid();
}

// A directory of this user (not a link to one) with an owner file that nobody holds
// locked: the process that made it has ended without removing it.
bool IsLeftBehind(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !IsOwnDirectory(info)) return false;
    const std::string owner = path + "/" + kOwner;
    const int file = open(owner.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) return false;
    const bool left = fstat(file, &info) == 0 && S_ISREG(info.st_mode) &&
                      info.st_uid == getuid() && flock(file, LOCK_EX | LOCK_NB) == 0;
    close(file);
    return left;
}

bool IsNamedLikeOurs(const std::string& name) {
    return name.size() == kNameSize && name.starts_with(kPrefix);
}

const TPrivateDirectory& Directory() {
    static TPrivateDirectory directory;
    g_made = true;
    return directory;
}

}  // namespace

std::string PrivatePath() { return Directory().Path(); }

void RemoveLeftBehind() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ParentDirectory(), error)) {
        const std::string path = entry.path().string();
        if (!IsNamedLikeOurs(entry.path().filename().string()) || !IsLeftBehind(path)) continue;
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
        LogInfo("Removed the temporary directory '%s' of a player that has ended.", path);
    }
}

void RemoveBeforeAbruptEnd() {
    if (g_made) Directory().Remove();
}

}  // namespace TempDirectory
