/*
 * Checks reading through a window onto one container entry, reading plain files, and writing to a
 * target that takes effect only on Commit. The container tests get offsets and stored sizes from
 * the fixture's manifest and compare what TFile returns with the bytes that StoredBytes gives. The
 * write tests work in temporary directories and keep one order: OpenWrite, then paste or write,
 * then Commit, and only then is the result read back. The last test covers the version ranges of
 * TZekFile, whose answer depends on whether the file is open for writing.
 */
#include "model/files/file.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/container_fixtures.h"
#include "model/files/key_strings.h"
#include "model/files/memory_buffer.h"
#include "model/files/zek_file.h"
#include "model/memory_content.h"
#include "support/temp_directory.h"

namespace {

using namespace ContainerFixtures;

// Entry 3 of the game fixture: 200 bytes, with entry 4 right behind it.
class EntryWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_entry = Manifest("game.qvg")[3];
        m_stored = StoredBytes("game.qvg", 3);
        // A failed assertion here is fatal, and the test body is then skipped, so the tests can
        // rely on an open window.
        ASSERT_TRUE(m_file.OpenEntry(Path("game.qvg"), kGameKeyString, int64_t(m_entry.offset),
                                     int64_t(m_entry.storedSize)));
    }

    TEntry m_entry;
    // The expected content for the tests of this fixture is cut from this string, never from a
    // second read through m_file.
    std::string m_stored;
    TFile m_file;
};

TEST_F(EntryWindowTest, ReadsAndSeeksStayInsideTheWindow) {
    struct Case {
        int64_t offset;
        int whence;
        size_t wanted;
        // Counted from the start of the window, not of the container.
        int64_t position;  // after the seek
        size_t got;
    } cases[] = {
        {0, 0, 10, 0, 10},
        {196, 0, 10, 196, 4},  // 4 bytes before the end: the neighbour is not reached
        {0, 2, 10, 200, 0},    // whence 2 counts back from the end
        {30, 2, 100, 170, 30},
        {-50, 0, 5, 0, 5},    // before the window: clamped to its start
        {500, 0, 5, 200, 0},  // past it: clamped to its end
        {150, 0, 0, 150, 0},
    };
    for (const Case& c : cases) {
        // One open file serves all cases in turn, so a seek must also work after the case before
        // it has run into the end.
        m_file.Seek(c.offset, c.whence);
        // Tell answers in container coordinates, so the entry's offset is added. For {30, 2} the
        // window position is 200 - 30 = 170.
        EXPECT_EQ(m_file.Tell(), int64_t(m_entry.offset) + c.position) << c.offset;
        std::string bytes(c.wanted, '\0');
        size_t got = m_file.Read(bytes.data(), c.wanted);
        EXPECT_EQ(got, c.got) << c.offset;
        // At the end this becomes substr(200, 0), which is valid because the start may equal the
        // string's size; a larger start would throw.
        EXPECT_EQ(bytes.substr(0, got), m_stored.substr(size_t(c.position), got)) << c.offset;
        // The end is expected exactly when the position after the read reaches 200: 196 + 4 and
        // 170 + 30 do, 0 + 10 and 150 + 0 do not.
        EXPECT_EQ(m_file.Eof(), c.position + int64_t(got) >= 200) << c.offset;
    }
}

TEST_F(EntryWindowTest, WordReadsNeedFourBytesLeft) {
    uint32_t value = 0;
    // The last place where a whole word fits: 200 - 4 = 196.
    m_file.Seek(4, 2);
    EXPECT_TRUE(m_file.ReadU32BE(value));
    EXPECT_EQ(value, ReadU32BE(reinterpret_cast<const uint8_t*>(m_stored.data()) + 196));
    // With three bytes left the word would need one byte of the neighbouring entry, so the read
    // must fail instead of crossing over.
    m_file.Seek(3, 2);
    EXPECT_FALSE(m_file.ReadU32BE(value));
    uint8_t byte = 0;
    m_file.Seek(1, 2);
    EXPECT_TRUE(m_file.ReadByte(byte));
    EXPECT_FALSE(m_file.ReadByte(byte));
}

TEST_F(EntryWindowTest, CopiesExactlyTheWindow) {
    TTempDirectory directory;
    // Moves off the start first, to show that the copy takes the whole window wherever the read
    // position is.
    m_file.Seek(77, 0);
    ASSERT_TRUE(m_file.CopyWindowToFile(directory.File("copy")));
    EXPECT_EQ(directory.Read("copy"), m_stored);
    EXPECT_FALSE(m_file.CopyWindowToFile(directory.File("missing/copy")));
}

TEST(FileTest, ReadToBufferCrossesSeveralSteps) {
    TEntry big = Manifest("game.qvg")[8];
    // An entry that fits into one step would let the test pass without a second step being needed.
    ASSERT_GT(big.storedSize, TFile::kCopyStep);
    TFile file;
    ASSERT_TRUE(file.OpenEntry(Path("game.qvg"), kGameKeyString, int64_t(big.offset),
                               int64_t(big.storedSize)));
    TMemoryBuffer buffer;
    // A count of 0 asks for everything up to the end of the window.
    EXPECT_EQ(file.ReadToBuffer(buffer, 0), big.storedSize);
    EXPECT_EQ(Content(buffer), StoredBytes("game.qvg", 8));
    file.Seek(0, 0);
    // The buffer still holds the whole entry here. That it has 1000 bytes afterwards shows that
    // ReadToBuffer replaces the content and does not append.
    EXPECT_EQ(file.ReadToBuffer(buffer, 1000), 1000u);
    EXPECT_EQ(Content(buffer), StoredBytes("game.qvg", 8).substr(0, 1000));
}

TEST(FileTest, PlainFilesAreFoundWhateverTheLetterCase) {
    std::string exact = Path("Data/Chars.QC");
    for (const std::string& asked :
         {exact, Path("data/chars.qc"), Path("DATA\\CHARS.qc"), Path("Data/./x/../Chars.QC")}) {
        TFile file;
        ASSERT_TRUE(file.OpenRead(asked)) << asked;
        // The path reported is the spelling on disk, not the one asked for.
        EXPECT_EQ(file.GetPath(), exact);
        EXPECT_EQ(file.GetLength(), int64_t(ReadBytes(exact).size()));
        EXPECT_FALSE(file.IsInContainer());
        EXPECT_EQ(file.GetEntryFlags(), 0u);
    }
    TFile file;
    EXPECT_FALSE(file.OpenRead(Path("data/nothing.qc")));
    EXPECT_FALSE(file.OpenRead(Path("Data")));  // a directory is not a file
    // Two failed opens on the same object must leave it closed, and a read then gives 0 bytes.
    EXPECT_EQ(file.GetMode(), eFileClosed);
    char byte;
    EXPECT_EQ(file.Read(&byte, 1), 0u);
}

TEST(FileTest, OnlyRegularFilesOpen) {
    TTempDirectory directory;
    ASSERT_EQ(mkfifo(directory.File("game.qvg").c_str(), 0600), 0);
    TFile file;
    // A FIFO without a writer must not keep the open waiting.
    EXPECT_FALSE(file.OpenRead(directory.File("game.qvg")));
    EXPECT_FALSE(file.OpenRead("/dev/zero"));
    // Sixteen bytes could well be read from this device, so the refusal cannot come from a lack of
    // data.
    EXPECT_FALSE(file.OpenEntry("/dev/zero", "", 0, 16));
    EXPECT_EQ(file.GetMode(), eFileClosed);
}

// What pasting stores for each flag combination, against the Python model's bytes.
TEST(FileTest, PastedFilesMatchTheIndependentModel) {
    TTempDirectory directory;
    for (const char* name : {"p1000.bin", "pbig.bin"}) {
        std::string source = ReadBytes(Path(std::string("paste/") + name));
        for (uint32_t flags : {0u, 1u, 2u, 4u, 6u, 5u, 3u}) {
            SCOPED_TRACE(std::string(name) + " flags " + std::to_string(flags));
            TFile target;
            ASSERT_TRUE(target.OpenWrite(directory.File("out")));
            // A marker value: without compression PasteFile must leave this output alone.
            uint64_t storedSize = 12345;
            ASSERT_TRUE(target.PasteFile(Path(std::string("paste/") + name), kGameKeyString,
                                         flags, storedSize));
            ASSERT_TRUE(target.Commit());
            std::string stored = directory.Read("out");
            std::string expected =
                ReadBytes(Path("paste/" + std::string(name) + "." + std::to_string(flags) +
                               ".stored"));
            if (!(flags & eEntryCompressed)) {
                EXPECT_EQ(storedSize, 12345u);
                EXPECT_TRUE(stored == expected);
                continue;
            }
            // Compressed bytes may differ between zlib versions: compare what they inflate to.
            EXPECT_EQ(storedSize, stored.size());
            TMemoryBuffer buffer;
            Fill(buffer, stored);
            // The steps are undone in reverse: the cipher lies over the compressed bytes, so it
            // has to come off before inflating.
            if (flags & eEntryEnciphered) buffer.XorWithKey(kGameKeyString);
            ASSERT_TRUE(buffer.Deompress(source.size()));
            EXPECT_TRUE(Content(buffer) == source);
        }
    }
}

TEST(FileTest, BuffersAreWrittenWithTheirFlags) {
    TTempDirectory directory;
    std::string text(3000, 'z');
    TMemoryBuffer buffer;
    Fill(buffer, text);
    TFile target;
    ASSERT_TRUE(target.OpenWrite(directory.File("out")));
    uint64_t storedSize = 0;
    ASSERT_TRUE(target.WriteBufferWithFlags(buffer, kSaveGameKeyString,
                                            eEntryCompressed | eEntryEnciphered, storedSize));
    // Nothing else was written to the target, so its position equals the stored size.
    EXPECT_EQ(target.Tell(), int64_t(storedSize));
    ASSERT_TRUE(target.Commit());
    TMemoryBuffer stored;
    Fill(stored, directory.Read("out"));
    EXPECT_EQ(stored.GetSize(), storedSize);
    stored.XorWithKey(kSaveGameKeyString);
    ASSERT_TRUE(stored.Deompress(text.size()));
    EXPECT_EQ(Content(stored), text);
}

TEST(FileTest, AWriteReplacesTheFileOnlyWhenCommitted) {
    TTempDirectory directory;
    directory.Write("save.dat", "old");
    TMemoryBuffer buffer;
    Fill(buffer, "new content");
    {
        // This object goes out of scope without Commit, which must discard what was written.
        TFile file;
        ASSERT_TRUE(file.OpenWrite(directory.File("save.dat")));
        EXPECT_EQ(file.WriteBuffer(buffer, false), buffer.GetSize());
        EXPECT_EQ(file.GetLength(), -1);
    }
    EXPECT_EQ(directory.Read("save.dat"), "old");
    TFile file;
    ASSERT_TRUE(file.OpenWrite(directory.File("save.dat")));
    file.WriteBuffer(buffer, false);
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(directory.Read("save.dat"), "new content");
    // Counts the directory's entries: neither the discarded nor the committed write may leave a
    // temporary file beside save.dat.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.Path()), {}), 1);
}

TEST(FileTest, AFailedWriteIsReportedAndLeavesTheOldFile) {
    TTempDirectory directory;
    directory.Write("save.dat", "old");
    std::string source(100000, 's');
    directory.Write("source.bin", source);

    // Files may not grow past 4 KiB for this test: the writes fail with EFBIG.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered. A process may raise it again up to the hard limit, which
    // makes restoring it possible.
    rlimit small = old;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    TFile file;
    bool opened = file.OpenWrite(directory.File("save.dat"));
    uint64_t storedSize = 0;
    bool pasted = opened && file.PasteFile(directory.File("source.bin"), "", 0, storedSize);
    bool committed = opened && file.Commit();
    // Restored before the first assertion, since a fatal one leaves the test at once and the small
    // limit would stay in force for the rest of the process.
    setrlimit(RLIMIT_FSIZE, &old);

    ASSERT_TRUE(opened);
    // The error may be reported by PasteFile or by Commit; after a failed paste Commit has to
    // refuse as well.
    EXPECT_FALSE(pasted && committed);
    EXPECT_FALSE(committed);
    EXPECT_EQ(directory.Read("save.dat"), "old");
}

TEST(FileTest, WritePathsAreMadeAbsoluteWithHomeForTilde) {
    TTempDirectory home;
    const char* oldHome = std::getenv("HOME");
    // Copied before setenv, which may invalidate the string that getenv points to.
    std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.Path().c_str(), 1);
    TFile file;
    // The directory sub is never created, so the path has to be shortened as text to out.dat.
    bool opened = file.OpenWrite("~/sub/../out.dat");
    std::string path = file.GetPath();
    bool committed = file.Commit();
    setenv("HOME", savedHome.c_str(), 1);
    ASSERT_TRUE(opened);
    EXPECT_EQ(path, home.File("out.dat"));
    EXPECT_TRUE(committed);
    EXPECT_TRUE(home.Exists("out.dat"));
}

TEST(ZekFileTest, VersionRangesTestTheFilesOrTheProgramsVersion) {
    struct Case {
        // The lower bound belongs to the range and the upper one does not: with 100 and 120,
        // version 119 is inside and 120 outside. An upper bound of -1 means no limit.
        int since;
        int until;
        int version;
        bool inRange;
    } cases[] = {
        {100, -1, 100, true}, {100, -1, 145, true}, {100, -1, 99, false},
        {100, 120, 119, true}, {100, 120, 120, false}, {100, 120, 99, false},
    };
    TTempDirectory directory;
    for (const Case& c : cases) {
        TZekFile reading;
        // The 999 stands where the other version goes, so a mix-up shows: it would lie inside
        // {100, -1}, where 99 must not, and outside {100, 120}, where 119 must not.
        reading.SetVersions(c.version, 999);
        EXPECT_EQ(reading.IsInVersionRange(c.since, c.until), c.inRange) << c.version;

        TZekFile writing;
        writing.SetVersions(999, c.version);
        ASSERT_TRUE(writing.OpenWrite(directory.File("out.xml")));
        EXPECT_EQ(writing.IsInVersionRange(c.since, c.until), c.inRange) << c.version;
    }
}

}  // namespace
