#include "base/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "base/log.h"
#include "base/path.h"

namespace {

// A temporary file is the target's name, this, and six characters that mkostemp picks.
constexpr std::string_view kTemporaryInfix = ".qvtmp-";
constexpr size_t kUniqueLength = 6;

// The directory that holds the path's file, as open() takes it.
std::string DirectoryOfFile(const std::string& path) {
    std::string directory = Paths::DirectoryOf(path);
    if (!directory.empty()) return directory;
    return path.starts_with('/') ? "/" : ".";
}

// The infix and the six letters or digits that end a temporary file's name.
bool HasTemporarySuffix(std::string_view name) {
    if (name.size() < kTemporaryInfix.size() + kUniqueLength) return false;
    std::string_view suffix = name.substr(name.size() - kTemporaryInfix.size() - kUniqueLength);
    if (!suffix.starts_with(kTemporaryInfix)) return false;
    for (char c : suffix.substr(kTemporaryInfix.size())) {
        bool alphanumeric =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alphanumeric) return false;
    }
    return true;
}

bool IsTemporaryNameOf(std::string_view name, std::string_view target) {
    return name.size() == target.size() + kTemporaryInfix.size() + kUniqueLength &&
           name.starts_with(target) && HasTemporarySuffix(name);
}

// A writer holds the lock on its temporary file until the rename, so a file whose lock is
// free was left by a write that never finished.
void RemoveIfAbandoned(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        unlink(path.c_str()) == 0) {
        LogInfo("Removed %s, left over from a write that did not finish", path);
    }
    close(fd);
}

// The temporary files in the directory whose names pass the test.
template <typename TNameTest>
void RemoveAbandoned(const std::string& directory, TNameTest isTemporary) {
    DIR* listing = opendir(directory.c_str());
    if (!listing) return;
    std::vector<std::string> found;
    while (const dirent* entry = readdir(listing)) {
        if (isTemporary(entry->d_name)) found.push_back(directory + "/" + entry->d_name);
    }
    closedir(listing);
    for (const std::string& leftover : found) RemoveIfAbandoned(leftover);
}

// The temporary files of earlier writes of the target that were stopped before the rename.
void RemoveAbandonedTemporaryFiles(const std::string& path) {
    std::string target = Paths::FileNameOf(path);
    RemoveAbandoned(DirectoryOfFile(path),
                    [&](std::string_view name) { return IsTemporaryNameOf(name, target); });
}

// The rename is only lasting once the directory that holds the new name is on disk too.
bool SyncDirectoryOf(const std::string& path) {
    int fd = open(DirectoryOfFile(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

}  // namespace

bool IsTemporaryFileName(std::string_view name) {
    return name.size() > kTemporaryInfix.size() + kUniqueLength && HasTemporarySuffix(name);
}

void RemoveAbandonedTemporaryFilesIn(const std::string& directory) {
    RemoveAbandoned(directory, &IsTemporaryFileName);
}

bool WriteFileAtomically(const std::string& path, std::string_view content) {
    TReplacingFile file;
    if (!file.Open(path)) return false;
    if (std::fwrite(content.data(), 1, content.size(), file.Stream()) != content.size()) {
        return false;
    }
    return file.Commit();
}

bool TReplacingFile::Open(const std::string& path) {
    Abandon();
    RemoveAbandonedTemporaryFiles(path);
    std::string pattern = path + std::string(kTemporaryInfix) + std::string(kUniqueLength, 'X');
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    struct stat old {};
    mode_t mode = stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    std::FILE* stream = flock(fd, LOCK_EX | LOCK_NB) == 0 && fchmod(fd, mode) == 0
                            ? fdopen(fd, "wb")
                            : nullptr;
    if (!stream) {
        close(fd);
        unlink(name.data());
        return false;
    }
    m_stream = stream;
    m_path = path;
    m_temporaryPath = name.data();
    return true;
}

bool TReplacingFile::Commit() {
    if (!m_stream) return false;
    bool ok = std::fflush(m_stream) == 0 && !std::ferror(m_stream) && fsync(fileno(m_stream)) == 0;
    // The lock goes with the stream, after the rename, so that no other write takes the file
    // for a leftover while it is still being renamed.
    const bool renamed = ok && std::rename(m_temporaryPath.c_str(), m_path.c_str()) == 0;
    // Every byte was on disk before the rename: once renamed, the new file is in place
    // whatever the close says, and its name is no longer the temporary one to remove.
    if (std::fclose(m_stream) != 0 && renamed) {
        LogWarning("Closing %s after writing it failed; its content is complete", m_path);
    }
    m_stream = nullptr;
    if (!renamed) unlink(m_temporaryPath.c_str());
    m_temporaryPath.clear();
    Paths::ClearResolveCache();
    return renamed && SyncDirectoryOf(m_path);
}

void TReplacingFile::Abandon() {
    if (!m_stream) return;
    std::fclose(m_stream);
    m_stream = nullptr;
    unlink(m_temporaryPath.c_str());
    m_temporaryPath.clear();
}
