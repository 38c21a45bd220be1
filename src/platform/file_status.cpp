/*
 * Asks stat for the path's kind, then access for permission, and returns the first obstacle as
 * text.
 */
#include "platform/file_status.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace FileStatus {

namespace {

// The kind of a path that is not a regular file.
const char* KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

}  // namespace

std::string WhyNotReadable(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link is judged by its target.
    if (stat(path.c_str(), &info) != 0) return std::strerror(errno);
    if (S_ISDIR(info.st_mode)) return "it is a directory";
    if (!S_ISREG(info.st_mode)) {
        return std::string("it is ") + KindOf(info.st_mode) + ", not a regular file";
    }
    // access tests the real user id, not the effective one.
    if (access(path.c_str(), R_OK) != 0) return std::strerror(errno);
    return {};
}

}  // namespace FileStatus
