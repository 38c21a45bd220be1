/*
 * Holds a cursor into the bytes, the memory still allowed and the first failure, which the reads
 * share. Raw copies and advances; numbers and names go through it. Claim moves no cursor: a caller
 * claims, allocates, then reads.
 */
#include "graphics/models/model_scene_bytes.h"

#include <bit>

static_assert(std::endian::native == std::endian::little, "the scene file is little-endian");

bool TModelSceneBytes::Fail(std::string reason) {
    if (m_reason.empty()) m_reason = std::move(reason);
    return false;
}

bool TModelSceneBytes::Magic(std::string_view magic) {
    if (Failed()) return false;
    if (m_bytes.substr(0, magic.size()) != magic) return Fail("it is not a scene file");
    m_at = magic.size();
    return true;
}

bool TModelSceneBytes::Raw(void* out, size_t size) {
    if (Failed()) return false;
    // m_at never passes the size, so this subtraction cannot wrap, where m_at + size could.
    if (size > m_bytes.size() - m_at) return Fail("it ends before its last part");
    if (size == 0) return true;
    std::memcpy(out, m_bytes.data() + m_at, size);
    m_at += size;
    return true;
}

bool TModelSceneBytes::Name(char* out, uint32_t& length, size_t capacity) {
    uint32_t size = 0;
    if (!U32(size)) return false;
    if (size >= capacity) return Fail("a name is longer than " + std::to_string(capacity - 1) +
                                      " bytes");
    if (!Raw(out, size)) return false;
    out[size] = '\0';
    length = size;
    return true;
}

bool TModelSceneBytes::Claim(uint64_t count, uint64_t bytesEach, uint64_t memoryEach) {
    if (Failed()) return false;
    const uint64_t left = m_bytes.size() - m_at;
    // Dividing keeps a huge count from overflowing a product: with 100 bytes left and 12 each, 8
    // passes and 9 fails.
    if (bytesEach > 0 && count > left / bytesEach) {
        return Fail("a count of " + std::to_string(count) + " passes its end");
    }
    if (memoryEach > 0 && count > m_memoryLeft / memoryEach) {
        return Fail("it would take more than " + std::to_string(m_memoryBound >> 20) +
                    " MiB of memory");
    }
    // Cannot wrap, as the count was held to the quotient above.
    m_memoryLeft -= count * memoryEach;
    return true;
}
