#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "base/path.h"
#include "platform/user_directories.h"

namespace {

// A lock file where anyone else may write could be taken first (and the player would end
// at every start) or made unreadable (and the check would be off).
bool OnlyTheUserCanWriteIn(const std::string& directory) {
    struct stat info {};
    return stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == getuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The runtime directory when the user has one of their own, else the per-user data
// directory, made for the user alone when it is missing.
std::string LockDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && OnlyTheUserCanWriteIn(runtime)) return runtime;
    const std::string data = UserDirectories::LocalDataDirectory();
    Paths::CreateDirectories(data, 0700);
    return data;
}

}  // namespace

TSingleInstanceChecker::TSingleInstanceChecker(const std::string& name) {
    m_path = Paths::Join(LockDirectory(), Paths::SanitizeComponent(name) + "-" +
                                                 std::to_string(getuid()) + ".lock");
    m_fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) return;
    if (flock(m_fd, LOCK_EX | LOCK_NB) != 0) m_anotherRunning = true;
}

TSingleInstanceChecker::~TSingleInstanceChecker() {
    if (m_fd >= 0) close(m_fd);
}
