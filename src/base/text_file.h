#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The largest text file read: far above any settings file, so a device, a FIFO or a huge
// file named config.ini cannot make the reader wait or allocate without end.
inline constexpr size_t kMaxTextFileSize = size_t(1) << 20;

// Reads a text file into lines of UTF-8. The encoding comes from the byte-order mark
// (UTF-8, UTF-16 or UTF-32, either byte order), UTF-8 when there is none; line ends may be
// LF, CR LF or CR. False when the file cannot be read, is not a regular file or holds more
// than kMaxTextFileSize bytes (the last two with an error in the log).
bool ReadTextFileLines(const std::string& path, std::vector<std::string>& lines);

// Decodes a whole file's bytes as above into UTF-8 text.
std::string DecodeText(const std::string& bytes);
