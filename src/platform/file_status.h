#pragma once

#include <string>

// What keeps a path from being read as a game's file, found out without opening it: opening
// a FIFO waits for a writer, and reading a device never ends.
namespace FileStatus {

// The system's reason when the path has no status or may not be read ("No such file or
// directory", "Permission denied", "Too many levels of symbolic links"), or what the path is
// when it is no regular file ("it is a directory", "it is a FIFO, not a regular file");
// empty for a regular file that may be read.
std::string WhyNotReadable(const std::string& path);

}  // namespace FileStatus
