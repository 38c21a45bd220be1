#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class TFile;

// Reads a picture file byte by byte through a buffer, for the decoders that take their
// input a byte at a time, and stops at a limit inside the file.
class TPictureByteReader {
public:
    // Reads from the file's current position; `limit` is the number of bytes that may be
    // read from there (negative: up to the file's end).
    explicit TPictureByteReader(TFile& file, int64_t limit = -1) : m_file(file), m_left(limit) {}
    TPictureByteReader(const TPictureByteReader&) = delete;
    TPictureByteReader& operator=(const TPictureByteReader&) = delete;

    // False at the end of the data.
    bool ReadByte(uint8_t& out) {
        if (m_next == m_end && !Refill()) return false;
        out = m_buffer[m_next++];
        ++m_consumed;
        return true;
    }
    // False when fewer than n bytes were left.
    bool Read(uint8_t* out, size_t n);
    bool Skip(size_t n);
    // Bytes handed out so far.
    int64_t Consumed() const { return m_consumed; }

private:
    bool Refill();

    TFile& m_file;
    int64_t m_left;
    int64_t m_consumed = 0;
    std::array<uint8_t, 65536> m_buffer;
    size_t m_next = 0;
    size_t m_end = 0;
};
