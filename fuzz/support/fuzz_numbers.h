// The fuzz input read as a stream of 32-bit numbers, zero once it ends: the targets that
// feed a game file's numbers to the code use it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Fuzz {

class TNumbers {
public:
    TNumbers(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    int32_t Int() {
        uint32_t value = 0;
        const size_t count = m_offset < m_size ? std::min<size_t>(4, m_size - m_offset) : 0;
        std::memcpy(&value, m_data + m_offset, count);
        m_offset += 4;
        return int32_t(value);
    }
    float Float() {
        const int32_t bits = Int();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // A small count, so that a capacity stays cheap to run.
    int Small(int limit) { return int(uint32_t(Int()) % uint32_t(limit)); }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_offset = 0;
};

}  // namespace Fuzz
