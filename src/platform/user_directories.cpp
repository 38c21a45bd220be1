/*
 * Looks up user and program paths afresh on each call, from environment variables, the password
 * database and /proc, and keeps no state of its own.
 */
#include "platform/user_directories.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "base/path.h"

namespace UserDirectories {

std::string HomeDirectory() {
    // An empty HOME counts as unset.
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/tmp";
}

std::string LocalDataDirectory() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored, as it would name a different folder with each working
    // directory.
    if (data && *data && Paths::IsAbsolute(data)) return Paths::Normalize(data);
    return Paths::Normalize(HomeDirectory() + "/.local/share");
}

std::string RoamingDataDirectory() { return LocalDataDirectory(); }

std::string UserName() {
    if (passwd* entry = getpwuid(getuid()); entry && entry->pw_name) return entry->pw_name;
    return std::to_string(getuid());
}

std::string ProgramDirectory() {
    std::vector<char> buffer(4096);
    // readlink writes no terminating zero, so the string below is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) return Paths::CurrentDirectory();
    return Paths::DirectoryOf(std::string(buffer.data(), size_t(length)));
}

}  // namespace UserDirectories
