/*
 * Fills the reader's buffer in blocks that stop at the byte limit, and builds longer reads and
 * skips on ReadByte.
 */
#include "graphics/picture_formats/picture_byte_reader.h"

#include <algorithm>

#include "model/files/file.h"

bool TPictureByteReader::Refill() {
    size_t wanted = m_buffer.size();
    // With m_left at 100 only 100 bytes are requested; once it reaches 0 the next call reports the
    // end.
    if (m_left >= 0) wanted = size_t(std::min<int64_t>(m_left, int64_t(wanted)));
    if (wanted == 0) return false;
    const size_t got = m_file.Read(m_buffer.data(), wanted);
    if (m_left >= 0) m_left -= int64_t(got);
    m_next = 0;
    m_end = got;
    return got > 0;
}

bool TPictureByteReader::Read(uint8_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (!ReadByte(out[i])) return false;
    }
    return true;
}

bool TPictureByteReader::Skip(size_t n) {
    uint8_t ignored;
    for (size_t i = 0; i < n; ++i) {
        if (!ReadByte(ignored)) return false;
    }
    return true;
}
