#pragma once

#include <string>
#include <vector>

// Reads a text file into lines of UTF-8. The encoding comes from the byte-order mark
// (UTF-8, UTF-16 or UTF-32, either byte order), UTF-8 when there is none; line ends may be
// LF, CR LF or CR. False when the file cannot be read.
bool ReadTextFileLines(const std::string& path, std::vector<std::string>& lines);

// Decodes a whole file's bytes as above into UTF-8 text.
std::string DecodeText(const std::string& bytes);
