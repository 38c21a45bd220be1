#include "model/files/cipher.h"

#include <algorithm>
#include <string>

#include "model/files/md5.h"

TCipher::TCipher(std::string_view keyString) : m_identity(keyString.empty()) {
    if (m_identity) return;
    std::string hex = Md5HexOfWideString(keyString);
    std::copy_n(hex.begin(), m_key.size(), m_key.begin());
}

// The key turned to start at the position's byte: whole blocks of 16 then take one fixed
// pattern, a loop the compiler vectorises (savegames encipher megabytes on the main thread).
void TCipher::Apply(uint8_t* bytes, size_t count, uint64_t position) const {
    if (m_identity) return;
    std::array<uint8_t, 16> turned;
    for (size_t k = 0; k < turned.size(); ++k) turned[k] = m_key[(position + k) % 16];
    size_t i = 0;
    for (; i + turned.size() <= count; i += turned.size()) {
        for (size_t k = 0; k < turned.size(); ++k) bytes[i + k] ^= turned[k];
    }
    for (; i < count; ++i) bytes[i] ^= turned[i % 16];
}

void TCipher::ApplyToHeader(uint8_t* bytes, size_t count, uint64_t position) const {
    if (position >= kEncipheredHeaderSize) return;
    Apply(bytes, std::min<uint64_t>(count, kEncipheredHeaderSize - position), position);
}
