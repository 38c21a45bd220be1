/*
 * Turns paths as games write them into paths the system can open. Normalize folds a path
 * lexically, and comparison, lookup and directory creation all start from it. Resolve tries the
 * exact path first, then walks it component by component and looks up the ones that do not exist
 * as spelled in directory listings. Those listings are the state shared between calls: one mutex
 * guards them, and a directory once listed is not read again until ClearResolveCache runs.
 */
#include "base/path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <vector>

#include "base/log.h"
#include "base/text.h"

namespace Paths {

namespace {

// Keeps empty parts: "a//b/" gives "a", "", "b", "", and an empty path gives one empty part. The
// parts are copies, so the argument may be a temporary.
std::vector<std::string> SplitComponents(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Keys are directory texts as Resolve built them, so a relative key holds only for the current
// working directory.
struct TDirectoryCache {
    std::mutex mutex;
    std::map<std::string, std::vector<std::string>> listings;
};

TDirectoryCache& Cache() {
    static TDirectoryCache cache;
    return cache;
}

std::vector<std::string> ListDirectory(const std::string& directory) {
    std::vector<std::string> names;
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    // An unreadable directory gives an empty list, which FindNoCase caches like any other.
    if (!dir) return names;
    while (dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
    closedir(dir);
    return names;
}

// The lock stays held while a new listing is read, and the match is returned as a copy because the
// listing may be cleared afterwards. When several names differ only in case, the one readdir gave
// first wins.
std::string FindNoCase(const std::string& directory, const std::string& name) {
    TDirectoryCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    auto it = cache.listings.find(directory);
    if (it == cache.listings.end()) {
        it = cache.listings.emplace(directory, ListDirectory(directory)).first;
    }
    for (const std::string& entry : it->second) {
        if (Text::EqualsNoCase(entry, name)) return entry;
    }
    return {};
}

}  // namespace

std::string Normalize(std::string_view path) {
    std::string slashed(path);
    for (char& c : slashed) {
        if (c == '\\') c = '/';
    }
    bool absolute = !slashed.empty() && slashed[0] == '/';
    std::vector<std::string> kept;
    for (std::string& part : SplitComponents(slashed)) {
        if (part.empty() || part == ".") continue;
        // ".." removes the component before it; with nothing left to remove it is kept in a
        // relative path and dropped at the root. So "Data\..\..\Gfx" becomes "../Gfx", while
        // "/../Gfx" becomes "/Gfx".
        if (part == ".." && !kept.empty() && kept.back() != "..") {
            kept.pop_back();
        } else if (part != ".." || !absolute) {
            kept.push_back(std::move(part));
        }
    }
    std::string result = absolute ? "/" : "";
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i) result += '/';
        result += kept[i];
    }
    // "a/.." folds to nothing but still names the current directory; only an empty input gives an
    // empty result.
    if (result.empty() && !slashed.empty()) result = ".";
    return result;
}

bool Equal(std::string_view a, std::string_view b) {
    return Text::EqualsNoCase(Normalize(a), Normalize(b));
}

bool IsAbsolute(std::string_view path) {
    return !path.empty() && (path[0] == '/' || path[0] == '\\');
}

bool HasDriveLetter(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
}

// An absolute name replaces the directory. An empty directory adds no slash, so a relative path
// stays relative.
std::string Join(std::string_view directory, std::string_view name) {
    if (directory.empty() || IsAbsolute(name)) return std::string(name);
    std::string result(directory);
    if (result.back() != '/') result += '/';
    result += name;
    return result;
}

std::string DirectoryOf(std::string_view path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string FileNameOf(std::string_view path) {
    size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ExtensionOf(std::string_view path) {
    std::string name = FileNameOf(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string ReplaceExtension(std::string_view path, std::string_view extension) {
    size_t nameStart = path.find_last_of("/\\");
    nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
    size_t dot = path.rfind('.');
    // A dot before the last separator belongs to a directory: "dir.v1/readme" with "txt" gives
    // "dir.v1/readme.txt", not "dir.txt".
    if (dot == std::string_view::npos || dot < nameStart) dot = path.size();
    return std::string(path.substr(0, dot)) + "." + std::string(extension);
}

std::string StemOf(std::string_view path) {
    std::string name = FileNameOf(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string CurrentDirectory() {
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size())) {
        // ERANGE means that the buffer is too small, so it is doubled and tried again; any other
        // error ends the loop.
        if (errno != ERANGE) return ".";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

bool SetCurrentDirectory(std::string_view directory) {
    if (directory.empty() || chdir(std::string(directory).c_str()) != 0) return false;
    // Relative paths name other files now.
    ClearResolveCache();
    return true;
}

std::string MakeAbsolute(std::string_view path) {
    if (IsAbsolute(path)) return Normalize(path);
    return Normalize(Join(CurrentDirectory(), path));
}

std::string WithTrailingSlash(std::string_view directory) {
    std::string result(directory);
    if (!result.empty() && result.back() != '/') result += '/';
    return result;
}

bool Exists(std::string_view path) {
    struct stat info {};
    // stat follows symbolic links, so a link whose target is gone counts as missing.
    return stat(std::string(path).c_str(), &info) == 0;
}

std::string Resolve(std::string_view path) {
    if (path.empty()) return {};
    if (HasDriveLetter(path)) {
        LogWarning("Drive-letter path '%s' cannot be opened on this system", std::string(path));
        return {};
    }
    std::string normalized = Normalize(path);
    if (Exists(normalized)) return normalized;
    bool absolute = IsAbsolute(normalized);
    std::string resolved = absolute ? "/" : "";
    // The leading slash is cut off because it would give an empty first component. With "data/Gfx"
    // on disk, "Data/gfx" is walked as "data", then "data/Gfx": each lookup searches the directory
    // already found under its real spelling.
    for (const std::string& part : SplitComponents(absolute ? normalized.substr(1) : normalized)) {
        std::string candidate = Join(resolved, part);
        // ".." is taken as it stands, without a lookup. An existing exact spelling is preferred,
        // and a component once chosen is not reconsidered when a later one fails.
        if (part == ".." || !Exists(candidate)) {
            std::string match = part == ".." ? part : FindNoCase(resolved, part);
            if (match.empty()) return {};
            candidate = Join(resolved, match);
        }
        resolved = candidate;
    }
    return resolved;
}

void ClearResolveCache() {
    std::lock_guard lock(Cache().mutex);
    Cache().listings.clear();
}

bool CreateDirectories(std::string_view path, unsigned mode) {
    std::string normalized = Normalize(path);
    if (normalized.empty()) return false;
    std::string partial = IsAbsolute(normalized) ? "/" : "";
    for (const std::string& part : SplitComponents(IsAbsolute(normalized) ? normalized.substr(1)
                                                                           : normalized)) {
        partial = Join(partial, part);
        // EEXIST is expected for parents already there, and also covers another process creating
        // the directory at the same moment.
        if (mkdir(partial.c_str(), mode) != 0 && errno != EEXIST) return false;
    }
    // mkdir reports EEXIST for a plain file too, so only this check tells that the path really is
    // a directory.
    struct stat info {};
    return stat(normalized.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string SanitizeComponent(std::string_view name) {
    std::string result;
    for (char c : name) {
        // char may be signed; without the cast, UTF-8 bytes from 0x80 up would be negative and
        // count as control characters.
        unsigned char byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F) {
            result += '_';
        } else {
            result += c;
        }
    }
    // Each replaced byte gives one "_", so the length is kept: "a:b" becomes "a_b" and ".."
    // becomes "__".
    if (result == "." || result == "..") result = std::string(result.size(), '_');
    return result;
}

}  // namespace Paths
