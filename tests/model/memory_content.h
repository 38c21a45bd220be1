#pragma once

#include <string>

#include "model/files/memory_buffer.h"
#include "model/files/memory_file.h"

// The bytes held by buffers and memory files as text, and a buffer filled from text.

inline std::string Content(const TMemoryBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
}

// An empty memory file has no storage to ask for, which the file would log.
inline std::string Content(TMemoryFile& file) {
    return file.GetSize()
               ? std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize())
               : std::string();
}

inline void Fill(TMemoryBuffer& buffer, const std::string& bytes) {
    buffer.Reset(bytes.size());
    buffer.AppendBytes(bytes.data(), bytes.size());
}
