#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// The bytes of a scene file as they are read: each read checks that the bytes are there,
// and each allocation is counted against the memory the scene may take before it is made.
// The first failure is kept with its reason; every read after it fails.
class TModelSceneBytes {
public:
    TModelSceneBytes(std::string_view bytes, uint64_t memoryBound)
        : m_bytes(bytes), m_memoryBound(memoryBound), m_memoryLeft(memoryBound) {}

    bool Failed() const { return !m_reason.empty(); }
    const std::string& GetReason() const { return m_reason; }
    bool AtEnd() const { return m_at == m_bytes.size(); }
    // Always false, so that a caller can return it.
    bool Fail(std::string reason);

    bool Magic(std::string_view magic);
    bool U32(uint32_t& value) { return Raw(&value, sizeof value); }
    bool F64(double& value) { return Raw(&value, sizeof value); }
    // Copies `size` bytes into `out`.
    bool Raw(void* out, size_t size);
    // A name into an aiString of `capacity` bytes with its terminator.
    bool Name(char* out, uint32_t& length, size_t capacity);

    // Whether `count` records of at least `bytesEach` can still follow, and `count` objects
    // of `memoryEach` bytes can be made; the memory is counted as taken.
    bool Claim(uint64_t count, uint64_t bytesEach, uint64_t memoryEach);

private:
    std::string_view m_bytes;
    size_t m_at = 0;
    uint64_t m_memoryBound;
    uint64_t m_memoryLeft;
    std::string m_reason;
};
