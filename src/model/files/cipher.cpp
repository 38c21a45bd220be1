#include "model/files/cipher.h"

#include <algorithm>
#include <string>

#include "model/files/md5.h"

TCipher::TCipher(std::string_view keyString) : m_identity(keyString.empty()) {
    if (m_identity) return;
    std::string hex = Md5HexOfWideString(keyString);
    std::copy_n(hex.begin(), m_key.size(), m_key.begin());
}

void TCipher::Apply(uint8_t* bytes, size_t count, uint64_t position) const {
    if (m_identity) return;
    for (size_t i = 0; i < count; ++i) bytes[i] ^= m_key[(position + i) % 16];
}

void TCipher::ApplyToHeader(uint8_t* bytes, size_t count, uint64_t position) const {
    if (position >= kEncipheredHeaderSize) return;
    Apply(bytes, std::min<uint64_t>(count, kEncipheredHeaderSize - position), position);
}
