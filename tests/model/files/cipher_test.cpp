/*
 * Checks an XOR cipher whose 16-character key, derived from a key string, repeats over the data.
 * Fixed expected values pin down the derived keys and some output bytes, while the later tests
 * compare one way of calling Apply with another or with a plain byte loop. A position argument
 * tells Apply where in its unit a piece begins, so it decides which key character meets the first
 * byte. XOR undoes itself, so the same call enciphers and deciphers. ApplyToHeader uses the same
 * key but leaves bytes from position 300 onwards alone.
 */
#include "model/files/cipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/files/key_strings.h"
#include "model/files/md5.h"

namespace {

std::string KeyText(const TCipher& cipher) {
    return std::string(cipher.Key().begin(), cipher.Key().end());
}

std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t byte : bytes) {
        // The high half comes first, so byte 0x37 becomes "37", the usual order for reading a
        // dump.
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

TEST(CipherTest, KeysDeriveFromTheLowBytesOfUtf16CodeUnits) {
    // Expected keys computed independently with Python's hashlib.
    struct Case {
        std::string keyString;
        const char* key;
    } cases[] = {
        {std::string(kGameKeyString), "8a49186f1c125e9b"},
        {std::string(kSaveGameKeyString), "1270df18a1eeb83b"},
        {std::string(kMovieKeyString), "340694ae03e660b5"},
        {"a", "4144e195f46de78a"},
        {"\xC3\xA4" "bc", "43f537c27766a10b"},  // U+00E4 fits its low byte
        // U+20AC keeps only 0xAC, so it derives the same key as U+00AC.
        {"\xE2\x82\xAC" "bc", "b1c739e85fd92420"},
        {"\xC2\xAC" "bc", "b1c739e85fd92420"},
        // Above U+FFFF: two surrogate units, each contributing its low byte.
        {"\xF0\x9F\x98\x80", "ebb73611cd81e494"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyText(TCipher(c.keyString)), c.key) << c.keyString;
        // The key is the first 16 of the 32 hex characters of the MD5 digest, used as text rather
        // than as 8 raw bytes. Both ways of deriving it must agree.
        EXPECT_EQ(Md5HexOfWideString(c.keyString).substr(0, 16), c.key) << c.keyString;
    }
}

TEST(CipherTest, ZeroBytesRevealTheRepeatingKey) {
    std::vector<uint8_t> bytes(32, 0);
    // Zero XOR k is k, so 32 zero bytes turn into two full rounds of the key.
    TCipher(kGameKeyString).Apply(bytes.data(), bytes.size());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "8a49186f1c125e9b8a49186f1c125e9b");
}

TEST(CipherTest, PositionCountsFromTheUnitsFirstByte) {
    // Bytes 0 to 39 sitting at position 5 of their unit, enciphered by the Python model.
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 40; ++i) bytes.push_back(uint8_t(i));
    // Position 5 selects key character 5, which is '7' in 43f537c27766a10b. Byte 0 therefore
    // becomes 0x37, and byte 1 meets 'c' (0x63) and becomes 0x62.
    TCipher("\xC3\xA4" "bc").Apply(bytes.data(), bytes.size(), 5);
    EXPECT_EQ(Hex(bytes),
              "37623034333330663939683f3f6b3b3c27722024232320762929782f2f7b2b2c1742101413131046");
}

TEST(CipherTest, PiecesEncipherLikeTheWholeAndTwiceRestores) {
    std::vector<uint8_t> original;
    for (int i = 0; i < 1000; ++i) original.push_back(uint8_t(i * 7));
    TCipher cipher(kGameKeyString);
    std::vector<uint8_t> whole = original;
    cipher.Apply(whole.data(), whole.size());
    std::vector<uint8_t> pieces = original;
    // Pieces of 1, 4, 7 and more bytes start at 0, 1, 5, 12 and so on, which is mostly in the
    // middle of a key round. The shortened last length is what moves start exactly to the end and
    // stops the loop.
    for (size_t start = 0, length = 1; start < pieces.size(); start += length, length += 3) {
        length = std::min(length, pieces.size() - start);
        cipher.Apply(pieces.data() + start, length, start);
    }
    EXPECT_EQ(pieces, whole);
    cipher.Apply(whole.data(), whole.size());
    EXPECT_EQ(whole, original);
}

// The rule byte by byte, as the formats define it, is the oracle of the block loop.
TEST(CipherTest, EveryPositionAndLengthFollowTheByteRule) {
    const TCipher cipher(kGameKeyString);
    // Positions 0 to 15 cover each key phase and 16 covers the wrap to the first. Lengths 0 to 69
    // cover the empty call, partial blocks and more than four full key rounds.
    for (uint64_t position = 0; position < 17; ++position) {
        for (size_t length = 0; length < 70; ++length) {
            std::vector<uint8_t> bytes(length);
            for (size_t i = 0; i < length; ++i) bytes[i] = uint8_t(i * 13 + position);
            std::vector<uint8_t> expected = bytes;
            for (size_t i = 0; i < length; ++i) expected[i] ^= cipher.Key()[(position + i) % 16];
            cipher.Apply(bytes.data(), length, position);
            ASSERT_EQ(bytes, expected) << "position " << position << ", length " << length;
        }
    }
}

TEST(CipherTest, EmptyKeyStringChangesNothing) {
    std::vector<uint8_t> bytes = {1, 2, 3, 4};
    TCipher cipher("");
    EXPECT_TRUE(cipher.IsIdentity());
    cipher.Apply(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST(CipherTest, HeaderCipherStopsAfterThreeHundredBytes) {
    TCipher cipher(kMovieKeyString);
    std::vector<uint8_t> whole(1000, 0x55);
    cipher.ApplyToHeader(whole.data(), whole.size(), 0);
    std::vector<uint8_t> expected(1000, 0x55);
    cipher.Apply(expected.data(), kEncipheredHeaderSize);
    EXPECT_EQ(whole, expected);

    // A read that starts inside the header and runs past it, and one after it.
    std::vector<uint8_t> middle(100, 0x55);
    // The piece covers bytes 250 to 349, so only its first 50 bytes lie in the header and change.
    // The cut is made by the position in the unit, not by the length of the piece.
    cipher.ApplyToHeader(middle.data(), middle.size(), 250);
    EXPECT_EQ(middle, std::vector<uint8_t>(expected.begin() + 250, expected.begin() + 350));
    std::vector<uint8_t> after(10, 0x55);
    cipher.ApplyToHeader(after.data(), after.size(), 300);
    EXPECT_EQ(after, std::vector<uint8_t>(10, 0x55));
}

}  // namespace
