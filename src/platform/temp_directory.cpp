#include "platform/temp_directory.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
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

// Made on first use; its destructor runs at exit and removes the directory.
class TPrivateDirectory {
public:
    TPrivateDirectory() {
        std::string pattern = ParentDirectory() + "/qvplayer-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data())) {
            m_path = name.data();
        } else {
            LogError("Could not create a private temporary directory in '%s'", ParentDirectory());
        }
    }
    ~TPrivateDirectory() { Remove(); }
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
};

const TPrivateDirectory& Directory() {
    static TPrivateDirectory directory;
    g_made = true;
    return directory;
}

}  // namespace

std::string PrivatePath() { return Directory().Path(); }

void RemoveBeforeAbruptEnd() {
    if (g_made) Directory().Remove();
}

}  // namespace TempDirectory
