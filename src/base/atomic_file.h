#pragma once

#include <string>
#include <string_view>

// Replaces a file's content without ever leaving it half written: the new content goes
// into a temporary file in the same directory, is flushed to disk and renamed over the old
// file. On any failure the old file stays as it was and the temporary file is removed.
bool WriteFileAtomically(const std::string& path, std::string_view content);
