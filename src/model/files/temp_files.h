#pragma once

#include <string>
#include <string_view>

// Temporary files that must exist on disk for a while: extracted movies, savegame
// thumbnails. They live in the process's private temporary directory, under the name and
// extension they are given; directories and unsafe characters are stripped from both, so
// no name leads out of that directory.

// The path for the temporary file name.extension, remembered for DeleteTempFiles. Empty
// when the private directory could not be made.
std::string MakeTempFilePath(std::string_view name, std::string_view extension);

// Deletes every remembered temporary file and forgets them.
void DeleteTempFiles();
