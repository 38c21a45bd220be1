/*
 * Computes MD5 digests in one call over a complete input and turns them into hexadecimal text, the
 * form in which key strings become cipher keys. Md5Digest runs ProcessBlock over the whole 64-byte
 * blocks in order, then over a padded copy of the remainder, with four state words carrying the
 * result from block to block. The string functions are layers over it, and nothing is kept between
 * calls.
 */
#include "model/files/md5.h"

#include <cstring>

#include "base/text.h"

namespace {

// Per-round shift amounts and the sine-derived constants of RFC 1321, section 3.4.
constexpr uint8_t kShifts[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

constexpr uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
    0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
    0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
    0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
    0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
    0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
    0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
    0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
    0xeb86d391,
};

// The count must lie between 1 and 31, since a shift by 32 is undefined; kShifts holds 4 to 23.
uint32_t RotateLeft(uint32_t value, unsigned count) {
    return (value << count) | (value >> (32 - count));
}

// One 64-byte block into the four state words (RFC 1321, section 3.4).
void ProcessBlock(uint32_t state[4], const uint8_t* block) {
    uint32_t words[16];
    for (int i = 0; i < 16; ++i) {
        // Assembled byte by byte, low byte first, so the host's byte order and the block's
        // alignment do not matter.
        words[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 |
                   uint32_t(block[i * 4 + 2]) << 16 | uint32_t(block[i * 4 + 3]) << 24;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (b & d) | (c & ~d);
            // Each round visits all sixteen words once in its own order: here i = 16, 17, 18 read
            // words 1, 6, 11.
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // The sums rely on unsigned arithmetic wrapping modulo 2^32.
        uint32_t next = b + RotateLeft(a + f + kSines[i] + words[g], kShifts[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

TMd5Digest Md5Digest(const void* bytes, size_t count) {
    uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    const uint8_t* input = static_cast<const uint8_t*>(bytes);
    size_t whole = count - count % 64;
    for (size_t offset = 0; offset < whole; offset += 64) ProcessBlock(state, input + offset);

    // Padding: a one bit, zeros up to 56 bytes modulo 64, then the bit length, low byte first.
    uint8_t tail[128] = {};
    size_t rest = count - whole;
    // Empty input may come with a null pointer, which memcpy must not get even for zero bytes.
    if (rest) std::memcpy(tail, input + whole, rest);
    tail[rest] = 0x80;
    // The 0x80 byte and the 8 length bytes must fit behind the rest: 55 bytes still fill one block
    // exactly, 56 need a second.
    size_t tailSize = rest < 56 ? 64 : 128;
    uint64_t bits = uint64_t(count) * 8;
    for (int i = 0; i < 8; ++i) tail[tailSize - 8 + i] = uint8_t(bits >> (8 * i));
    for (size_t offset = 0; offset < tailSize; offset += 64) ProcessBlock(state, tail + offset);

    TMd5Digest digest;
    // Low byte first again: a state word 0x67452301 gives 01 23 45 67.
    for (int i = 0; i < 16; ++i) digest[i] = uint8_t(state[i / 4] >> (8 * (i % 4)));
    return digest;
}

std::string Md5ToHex(const TMd5Digest& digest) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(32);
    for (uint8_t byte : digest) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}

std::string Md5HexOfBytes(const void* bytes, size_t count) {
    return Md5ToHex(Md5Digest(bytes, count));
}

std::string Md5HexOfWideString(std::string_view keyString) {
    std::u16string units = Text::ToUtf16(keyString);
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t unit : units) {
        bytes += char(unit & 0xFF);
        bytes += '\0';
    }
    // The size is passed explicitly because the bytes contain zeros: a key of 8 ASCII characters
    // digests 16 bytes.
    return Md5HexOfBytes(bytes.data(), bytes.size());
}
