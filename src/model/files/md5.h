#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The MD5 message digest of RFC 1321. It serves only to derive cipher keys from key
// strings, which the file formats fix; it is not used for any security purpose.
using TMd5Digest = std::array<uint8_t, 16>;

TMd5Digest Md5Digest(const void* bytes, size_t count);

// The digest as 32 lowercase hexadecimal characters, two per byte in digest order.
std::string Md5ToHex(const TMd5Digest& digest);
std::string Md5HexOfBytes(const void* bytes, size_t count);

// The digest of a key string as the formats define it: each UTF-16 code unit of the text
// contributes its low byte followed by a zero byte, so a unit above 0xFF keeps only its low
// byte. The text is UTF-8 and is converted to UTF-16 here.
std::string Md5HexOfWideString(std::string_view keyString);
