/*
 * Compares Md5HexOfBytes with known digests, first for the messages of the standard and then for
 * lengths at which the padding takes another block.
 */
#include "model/files/md5.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Md5Test, MatchesTheTestSuiteOfRfc1321) {
    // Digests are expected as 32 lower-case hex digits. The empty message has to work with a
    // length of 0, and the last two, of 62 and 80 bytes, need two blocks.
    struct Case {
        const char* message;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        std::string message = c.message;
        EXPECT_EQ(Md5HexOfBytes(message.data(), message.size()), c.digest) << message;
    }
}

TEST(Md5Test, PaddingBoundariesAgreeWithAnIndependentDigest) {
    // Lengths around the 56-byte padding limit and the 64-byte block; digests of runs of
    // 'x' from Python's hashlib.
    struct Case {
        // Padding adds at least one marker byte and eight bytes of length. So 55 + 1 + 8 = 64 just
        // fills one block, while 56 already needs a second.
        size_t length;
        const char* digest;
    } cases[] = {
        {55, "04364420e25c512fd958a70738aa8f72"},
        {56, "668a72d5ba17f08e62dabcafad6db14b"},
        {63, "7dc2ca208106a2f703567bdff99d8981"},
        {64, "c1bb4f81d892b2d57947682aeb252456"},
        {65, "1bc932052302d074bdec39795fe00cf6"},
    };
    for (const Case& c : cases) {
        std::string message(c.length, 'x');
        EXPECT_EQ(Md5HexOfBytes(message.data(), message.size()), c.digest) << c.length;
    }
}

}  // namespace
