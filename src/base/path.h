#pragma once

#include <string>
#include <string_view>

// The one path helper. Games are authored on Windows: paths may use backslashes and any
// letter case, so separators become "/", "." and ".." are resolved lexically, equality is
// ASCII case-insensitive, and opening a file falls back to a case-insensitive lookup.
namespace Paths {

std::string Normalize(std::string_view path);
bool Equal(std::string_view a, std::string_view b);

bool IsAbsolute(std::string_view path);
bool HasDriveLetter(std::string_view path);
std::string Join(std::string_view directory, std::string_view name);

// The part before the last "/" (empty when there is none), and the part after it.
std::string DirectoryOf(std::string_view path);
std::string FileNameOf(std::string_view path);
// Extension without the dot, as written; empty when the file name has none.
std::string ExtensionOf(std::string_view path);
// The path with the file name's extension replaced (added, after a dot, when it has none).
std::string ReplaceExtension(std::string_view path, std::string_view extension);
// The file name without directory and without its extension.
std::string StemOf(std::string_view path);

std::string CurrentDirectory();
// Makes the directory the process's working directory; false when it cannot be entered.
bool SetCurrentDirectory(std::string_view directory);
std::string MakeAbsolute(std::string_view path);

// Ensures a trailing "/" (an empty text stays empty).
std::string WithTrailingSlash(std::string_view directory);

// The path of an existing file or directory that matches the given one: the exact path
// first, then each component matched case-insensitively against its directory. Empty when
// there is none; a drive-letter path is never guessed at (a warning says so).
std::string Resolve(std::string_view path);
bool Exists(std::string_view path);

// Forgets the cached directory listings (after files were created or removed).
void ClearResolveCache();

// Creates the directory with all missing parents; true when it exists afterwards.
bool CreateDirectories(std::string_view path, unsigned mode = 0755);

// One component made safe for use inside a directory: no separators, no "." or "..", no
// control characters. Empty input stays empty.
std::string SanitizeComponent(std::string_view name);

}  // namespace Paths
