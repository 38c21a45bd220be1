/*
 * Holds bytes in one owned block and converts them in place for the file formats. Appends go
 * through GrowForAppend, which leaves room behind the content so that a run of small writes seldom
 * reallocates. Deompress and Compress work into a second block and swap it in only when zlib
 * succeeds, while XorWithKey changes the bytes where they lie.
 */
#include "model/files/memory_buffer.h"

#include <zlib.h>

#include <cstring>

#include "base/log.h"
#include "model/files/cipher.h"
#include "platform/memory_status.h"

namespace {

// Appends that overflow the storage grow it by this much headroom beyond the new size.
constexpr size_t kAppendHeadroom = 0x400000;

// zlib's deflate cannot shrink data by more than about 1032 to 1.
constexpr size_t kMaxCompressionRatio = 1032;

// The bytes are left uninitialised, so whoever allocates must write them before reading.
std::unique_ptr<uint8_t[]> Allocate(size_t n) {
    return std::make_unique_for_overwrite<uint8_t[]>(n);
}

}  // namespace

void TMemoryBuffer::Free() {
    m_data.reset();
    m_size = 0;
    m_capacity = 0;
}

void TMemoryBuffer::Reserve(size_t n) {
    // The pointer test matters for n = 0: an empty buffer still gets a non-null block.
    if (m_data && m_capacity >= n) return;
    // The old block goes first, so the two never take up memory together; Grow needs both for its
    // copy.
    m_data.reset();
    m_data = Allocate(n);
    m_capacity = n;
    if (m_size > n) m_size = n;
}

void TMemoryBuffer::Grow(size_t n) {
    if (m_data && m_capacity >= n) return;
    std::unique_ptr<uint8_t[]> grown = Allocate(n);
    if (m_size) std::memcpy(grown.get(), m_data.get(), m_size);
    m_data = std::move(grown);
    m_capacity = n;
}

void TMemoryBuffer::Reset(size_t n) {
    Reserve(n);
    m_size = 0;
}

void TMemoryBuffer::GrowForAppend(size_t n) {
    if (m_data && m_size + n <= m_capacity) return;
    // The larger of the two, not their sum: 10 bytes onto a full 100 give a capacity of 100 +
    // 4194304, a 5 MiB append exactly its own size.
    Grow(m_size + std::max(n, kAppendHeadroom));
}

void TMemoryBuffer::AppendBytes(const void* bytes, size_t n) {
    // The source must not point into this buffer, since growing frees the old block before the
    // copy.
    GrowForAppend(n);
    if (n) std::memcpy(m_data.get() + m_size, bytes, n);
    m_size += n;
}

void TMemoryBuffer::AppendByte(uint8_t byte) {
    GrowForAppend(1);
    m_data[m_size++] = byte;
}

TMemoryBuffer& TMemoryBuffer::PushByte(uint8_t byte) {
    AppendByte(byte);
    return *this;
}

void TMemoryBuffer::AppendU32BE(uint32_t value) {
    // Shifting makes the order independent of the machine: 0x01020304 is stored as 01 02 03 04,
    // which ReadU32BE reads back.
    const uint8_t bytes[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8),
                              uint8_t(value)};
    AppendBytes(bytes, sizeof bytes);
}

TMemoryBuffer& TMemoryBuffer::PushU32BE(uint32_t value) {
    AppendU32BE(value);
    return *this;
}

void TMemoryBuffer::AppendUtf8(std::string_view text) { AppendBytes(text.data(), text.size()); }

bool TMemoryBuffer::Deompress(size_t uncompressedSize) {
    // For 100 compressed bytes the limit is 100 * 1032 + 64 = 103264; the 64 leaves tiny contents
    // some slack.
    if (uncompressedSize > kMaxUncompressedSize ||
        uncompressedSize > m_size * kMaxCompressionRatio + 64) {
        LogError("TMemoryBuffer::Deompress failed (srclen: %d, destlen: %d): the size is "
                 "larger than the compressed data can hold",
                 m_size, uncompressedSize);
        return false;
    }
    std::unique_ptr<uint8_t[]> target = Allocate(uncompressedSize);
    // On entry the room in the target, on return the bytes written, which may be fewer than asked
    // for.
    uLongf targetLength = uncompressedSize;
    int result = uncompress(target.get(), &targetLength, m_data.get(), m_size);
    if (result != Z_OK) {
        LogError("TMemoryBuffer::Deompress failed (srclen: %d, destlen: %d)", m_size,
                 targetLength);
        return false;
    }
    m_data = std::move(target);
    m_size = targetLength;
    m_capacity = uncompressedSize;
    return true;
}

bool TMemoryBuffer::Compress() {
    // zlib's own bound: a stored block always fits, so compress cannot run out of room.
    size_t capacity = compressBound(m_size);
    std::unique_ptr<uint8_t[]> target = Allocate(capacity);
    uLongf targetLength = capacity;
    int result = compress2(target.get(), &targetLength, m_data.get(), m_size,
                           Z_DEFAULT_COMPRESSION);
    if (result != Z_OK) {
        LogError("TMemoryBuffer::Compress failed (srclen: %d, destlen: %d)", m_size,
                 targetLength);
        return false;
    }
    // The original size is not stored, so the caller must keep it for Deompress.
    m_data = std::move(target);
    m_size = targetLength;
    m_capacity = capacity;
    return true;
}

bool TMemoryBuffer::XorWithKey(std::string_view keyString) {
    TCipher(keyString).Apply(m_data.get(), m_size);
    return true;
}

uint64_t GetLargestFreeMemoryBlock() { return MemoryStatus::AvailableBytes(); }
