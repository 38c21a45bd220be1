/*
 * Checks how TMemoryBuffer grows, appends, compresses and enciphers, and how TMemoryFile limits
 * its size. The buffer works in place: Compress, Deompress and XorWithKey replace the content they
 * are called on, so a test that needs the earlier bytes copies them first. Fill and Content carry
 * strings in and out, and a TCapturedLog collects what is logged while it is in scope.
 */
#include "model/files/memory_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/files/key_strings.h"
#include "model/files/memory_file.h"
#include "model/memory_content.h"
#include "support/captured_log.h"

namespace {

TEST(MemoryBufferTest, AppendsGrowWithFourMegabytesOfHeadroom) {
    TMemoryBuffer big;
    std::vector<uint8_t> tenMegabytes(10 << 20, 0xAB);
    big.AppendBytes(tenMegabytes.data(), tenMegabytes.size());
    EXPECT_EQ(big.GetSize(), size_t(10 << 20));
    // An append larger than the 4 MiB step gets storage of exactly its own size.
    EXPECT_EQ(big.GetCapacity(), size_t(10 << 20));

    TMemoryBuffer small;
    for (int i = 0; i < 1000; ++i) small.AppendByte(uint8_t(i));
    EXPECT_EQ(small.GetSize(), 1000u);
    // The first byte brings 4 MiB of storage (0x400000), and the 999 that follow fit into it.
    EXPECT_EQ(small.GetCapacity(), size_t(0x400000));
    // The cast keeps the low eight bits: 999 - 3 * 256 = 231.
    EXPECT_EQ(small.GetData()[999], uint8_t(999));
}

TEST(MemoryBufferTest, GrowKeepsTheContentAndResetEmpties) {
    TMemoryBuffer buffer;
    Fill(buffer, "keep me");
    buffer.Grow(0x800000);
    EXPECT_EQ(Content(buffer), "keep me");
    EXPECT_EQ(buffer.GetCapacity(), size_t(0x800000));
    // A request below the present capacity is no request to shrink.
    buffer.Grow(16);
    EXPECT_EQ(buffer.GetCapacity(), size_t(0x800000));
    // Reset drops the content but keeps the larger storage; only Free gives it back.
    buffer.Reset(100);
    EXPECT_EQ(buffer.GetSize(), 0u);
    EXPECT_EQ(buffer.GetCapacity(), size_t(0x800000));
    buffer.Free();
    EXPECT_EQ(buffer.GetData(), nullptr);
    EXPECT_EQ(buffer.GetCapacity(), 0u);
}

TEST(MemoryBufferTest, AppendsBigEndianWordsAndUtf8) {
    TMemoryBuffer buffer;
    buffer.PushU32BE(0x01020304).PushByte('H').PushU32BE(0xFFFFFFFE);
    buffer.AppendUtf8("\xC3\xA4!");
    EXPECT_EQ(Content(buffer), std::string("\x01\x02\x03\x04H\xFF\xFF\xFF\xFE\xC3\xA4!", 12));
    // The second word starts after four bytes of the first and the 'H', so it is read from an odd
    // offset.
    EXPECT_EQ(ReadU32BE(buffer.GetData() + 5), 0xFFFFFFFEu);
}

TEST(MemoryBufferTest, InflatesWhatPythonsZlibCompressed) {
    // zlib.compress(b"hello hello hello hello")
    const uint8_t compressed[] = {0x78, 0x9c, 0xcb, 0x48, 0xcd, 0xc9, 0xc9, 0x57,
                                  0xc8, 0x40, 0x27, 0x01, 0x68, 0x03, 0x08, 0xb1};
    TMemoryBuffer buffer;
    buffer.AppendBytes(compressed, sizeof compressed);
    // A zlib stream does not carry its inflated size, so the caller has to supply it: 4 * 5
    // letters and 3 spaces make 23.
    ASSERT_TRUE(buffer.Deompress(23));
    EXPECT_EQ(Content(buffer), "hello hello hello hello");
}

TEST(MemoryBufferTest, CompressionRoundTrips) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i % 17) + "\n";
    TMemoryBuffer buffer;
    Fill(buffer, text);
    ASSERT_TRUE(buffer.Compress());
    EXPECT_LT(buffer.GetSize(), text.size() / 10);
    EXPECT_EQ(buffer.GetData()[0], 0x78);  // a zlib stream, not raw deflate
    ASSERT_TRUE(buffer.Deompress(text.size()));
    EXPECT_EQ(Content(buffer), text);
}

TEST(MemoryBufferTest, FailedInflationKeepsTheBytesAndSaysSo) {
    std::string text(1000, 'q');
    TMemoryBuffer buffer;
    Fill(buffer, text);
    ASSERT_TRUE(buffer.Compress());
    std::string compressed = Content(buffer);

    TCapturedLog log;
    // One byte less than the text needs. There is no partial result: the compressed bytes must
    // stay in the buffer.
    EXPECT_FALSE(buffer.Deompress(999));
    EXPECT_EQ(Content(buffer), compressed);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "Error: TMemoryBuffer::Deompress failed (srclen: " +
                                  std::to_string(compressed.size()) + ", destlen: 999)");
}

TEST(MemoryBufferTest, ImplausibleInflatedSizesAreRefusedBeforeAllocating) {
    // A damaged index may claim up to 4 GiB for a few bytes; no such storage is made.
    const uint8_t compressed[] = {0x78, 0x9c, 0xcb, 0x48, 0xcd, 0xc9, 0xc9, 0x57,
                                  0xc8, 0x40, 0x27, 0x01, 0x68, 0x03, 0x08, 0xb1};
    // The limit follows from the input: 16 bytes * 1032, about the most that deflate can expand,
    // plus 64 gives 16576. A size above the real 23 is still accepted, so it acts as an upper
    // bound.
    struct Case {
        size_t size;
        bool accepted;
    } cases[] = {
        {23, true},
        {16 * 1032 + 64, true},
        {16 * 1032 + 65, false},
        {0xFFFFFFFF, false},
    };
    for (const Case& c : cases) {
        TMemoryBuffer buffer;
        buffer.AppendBytes(compressed, sizeof compressed);
        TCapturedLog log;
        EXPECT_EQ(buffer.Deompress(c.size), c.accepted) << c.size;
        EXPECT_EQ(log.Lines().empty(), c.accepted) << c.size;
        if (!c.accepted) {
            EXPECT_EQ(buffer.GetSize(), sizeof compressed);
        }
    }
    TMemoryBuffer huge;
    std::vector<uint8_t> zeros(2 << 20, 0);
    // Two MiB of input raise the limit derived from the input to 2097152 * 1032 + 64 = 2164260928
    // bytes; a size above the fixed maximum must fail as well.
    huge.AppendBytes(zeros.data(), zeros.size());
    TCapturedLog log;
    EXPECT_FALSE(huge.Deompress(kMaxUncompressedSize + 1));
}

TEST(MemoryBufferTest, CipherAppliesToTheWholeContent) {
    TMemoryBuffer buffer;
    // XOR with zero bytes leaves the key stream itself, so the text expected below shows the
    // stream, which starts over after 16 characters.
    buffer.AppendBytes(std::vector<uint8_t>(20, 0).data(), 20);
    EXPECT_TRUE(buffer.XorWithKey(kGameKeyString));
    EXPECT_EQ(Content(buffer), "8a49186f1c125e9b8a49");
    // Encipher applies the same XOR, so the second pass cancels the first.
    EXPECT_TRUE(buffer.Encipher(kGameKeyString));
    EXPECT_EQ(Content(buffer), std::string(20, '\0'));
    EXPECT_TRUE(buffer.XorWithKey(""));
    EXPECT_EQ(Content(buffer), std::string(20, '\0'));
}

TEST(MemoryFileTest, HoldsAtMostOneByteUnderFifteenMegabytes) {
    struct Case {
        size_t size;
        bool accepted;
    } cases[] = {{0, true}, {1, true}, {0xEFFFFF, true}, {0xF00000, false}};
    for (const Case& c : cases) {
        TMemoryFile file;
        EXPECT_EQ(file.Allocate(c.size), c.accepted) << c.size;
        EXPECT_EQ(file.GetSize(), c.accepted ? c.size : 0) << c.size;
    }
}

TEST(MemoryFileTest, ReuseForAShorterFileTakesTheShorterSize) {
    TMemoryFile file;
    ASSERT_TRUE(file.Allocate(1000));
    uint8_t* storage = file.GetData();
    ASSERT_TRUE(file.Allocate(10));
    EXPECT_EQ(file.GetSize(), 10u);
    // The same pointer shows that the storage is reused, although the size reported is the new
    // one.
    EXPECT_EQ(file.GetData(), storage);
    // A refused request empties the file; the size of 10 from before must not remain.
    ASSERT_FALSE(file.Allocate(0xF00000));
    EXPECT_EQ(file.GetSize(), 0u);
}

TEST(MemoryFileTest, AccessWithoutStorageIsLogged) {
    TMemoryFile file;
    TCapturedLog log;
    EXPECT_EQ(file.GetData(), nullptr);
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{
                  "Error: Accessing buffer of memory file but buffer does not exist"});
}

TEST(MemoryTest, FreeMemoryIsReported) { EXPECT_GT(GetLargestFreeMemoryBlock(), 0u); }

}  // namespace
