#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class TFile;

// The content of one whole file read at once (sound files, read through ReadFileToMemory).
class TMemoryFile {
public:
    // A memory file never holds more than this (one byte under 15 MiB).
    static constexpr size_t kMaxSize = 0xEFFFFF;

    TMemoryFile() = default;
    TMemoryFile(const TMemoryFile&) = delete;
    TMemoryFile& operator=(const TMemoryFile&) = delete;

    // Makes the file hold n bytes: storage already large enough is kept, anything else is
    // replaced. False (and nothing held) above kMaxSize.
    bool Allocate(size_t n);
    // Takes the whole window of the open file. False when the storage cannot be had (logged
    // with the path as shown) or the read falls short (the memory file is then freed).
    bool ReadWhole(TFile& file, std::string_view shownPath);
    // Null, with an error in the log, when nothing is held.
    uint8_t* GetData();
    size_t GetSize() const { return m_size; }
    void Free();

private:
    std::unique_ptr<uint8_t[]> m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
};
