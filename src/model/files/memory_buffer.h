#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

// A growable byte buffer with the transforms of the game's file formats: zlib compression
// of its whole content and the keyed cipher. One owner; not shared between threads.
class TMemoryBuffer {
public:
    TMemoryBuffer() = default;
    TMemoryBuffer(const TMemoryBuffer&) = delete;
    TMemoryBuffer& operator=(const TMemoryBuffer&) = delete;

    void Free();
    // Makes room for n bytes; when storage must be allocated, the old content is lost.
    void Reserve(size_t n);
    // Makes room for n bytes, keeping the content.
    void Grow(size_t n);
    // Reserve (n) when needed, then empty.
    void Reset(size_t n);

    void AppendBytes(const void* bytes, size_t n);
    void AppendByte(uint8_t byte);
    TMemoryBuffer& PushByte(uint8_t byte);
    void AppendU32BE(uint32_t value);
    TMemoryBuffer& PushU32BE(uint32_t value);
    // The text's UTF-8 bytes, without a terminating zero.
    void AppendUtf8(std::string_view text);

    uint8_t* GetData() { return m_data.get(); }
    const uint8_t* GetData() const { return m_data.get(); }
    size_t GetSize() const { return m_size; }
    size_t GetCapacity() const { return m_capacity; }

    // Inflates the whole content, one zlib stream, into new storage of the given size. A
    // size that the content could not hold (zlib's best ratio is 1032 to 1) or above
    // kMaxUncompressedSize is refused before anything is allocated. On failure the content
    // stays as it was and the error is logged.
    bool Deompress(size_t uncompressedSize);
    // Compresses the whole content at zlib's default level.
    bool Compress();

    // The format's cipher over the whole content (its own inverse); always true.
    bool XorWithKey(std::string_view keyString);
    bool Encipher(std::string_view keyString) { return XorWithKey(keyString); }

private:
    void GrowForAppend(size_t n);

    std::unique_ptr<uint8_t[]> m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

// The largest inflated size that Deompress accepts, whatever an index claims.
inline constexpr size_t kMaxUncompressedSize = size_t(1) << 30;

// The 32-bit value of four bytes, most significant first.
inline uint32_t ReadU32BE(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 |
           uint32_t(bytes[3]);
}

// How much memory the program could still get, for messages about failed allocations.
uint64_t GetLargestFreeMemoryBlock();
