/*
 * Exercises the container format in both directions, with fixture files and a second reader as the
 * reference. The reading tests open a container, compare its index with a manifest, and fetch
 * entries as stored bytes, which Decode turns back into the source. The writing tests call Setup,
 * add files or buffers, then call Write, and read the result back. Flags on an entry say which
 * byte transforms apply, and the writer can drop a flag it can't honour. Failures are checked for
 * three things: the log line, what becomes of the object and its output arguments, and what is
 * left on disk.
 */
#include "model/files/composed_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/container_fixtures.h"
#include "model/files/cipher.h"
#include "model/files/file.h"
#include "model/files/key_strings.h"
#include "model/files/memory_buffer.h"
#include "model/files/memory_file.h"
#include "model/files/virtual_path.h"
#include "model/memory_content.h"
#include "support/captured_log.h"
#include "support/temp_directory.h"

namespace {

using namespace ContainerFixtures;

// Undoes the flags of stored bytes, as the readers of entries do.
std::string Decode(const std::string& stored, uint32_t flags, size_t uncompressedSize,
                   std::string_view keyString, std::string_view pngKeyString) {
    TMemoryBuffer buffer;
    buffer.AppendBytes(stored.data(), stored.size());
    uint8_t* bytes = buffer.GetData();
    // In a PNG, width and height are the 8 bytes after the signature (8), chunk length (4) and
    // chunk type (4), hence offset 16. This step has its own key string, separate from the
    // container's.
    if (flags & eEntryPngSizeHidden) TCipher(pngKeyString).Apply(bytes + 16, 8);
    // The whole-entry cipher takes precedence over the header cipher, so an entry with both flags
    // is XORed once over its full length. Applying both would restore the first 300 bytes to their
    // enciphered form.
    if (flags & eEntryEnciphered) {
        buffer.XorWithKey(keyString);
    } else if ((flags & eEntryHeaderEnciphered) && !(flags & eEntryCompressed)) {
        // A compressed entry with the header flag is left alone here, because the flag has no
        // effect on its stored bytes.
        TCipher(keyString).ApplyToHeader(bytes, buffer.GetSize(), 0);
    }
    // Inflating has to come last, since the ciphers were applied to the compressed bytes. It may
    // also move the buffer's memory, so the bytes pointer must not be used after this. A failure
    // returns a text that matches no source, which makes the caller's comparison fail.
    if ((flags & eEntryCompressed) && !buffer.Deompress(uncompressedSize)) return "<bad zlib>";
    return Content(buffer);
}

TEST(ComposedFileTest, ReadsEveryEntryExactlyAsTheModelStoredIt) {
    TComposedFile container;
    ASSERT_TRUE(container.Init(Path("game.qvg"), kGameKeyString, -1));
    std::vector<TEntry> manifest = Manifest("game.qvg");
    // Stops the test on a wrong count, because the loop below indexes the entries with numbers
    // from the manifest.
    ASSERT_EQ(container.GetEntryCount(), int(manifest.size()));
    for (const TEntry& expected : manifest) {
        SCOPED_TRACE(expected.name);
        const TComposedFileEntry& entry = container.GetEntries()[size_t(expected.index)];
        EXPECT_EQ(entry.offset, expected.offset);
        EXPECT_EQ(entry.storedSize, expected.storedSize);
        EXPECT_EQ(entry.uncompressedSize, expected.uncompressedSize);
        EXPECT_EQ(entry.flags, expected.flags);

        std::string virtualPath = MakeVirtualPath(expected.name, eContainerMain, -1,
                                                  expected.index);
        TMemoryFile memory;
        // ReadEntry delivers the stored form, still enciphered or compressed, so it is compared
        // with the stored bytes first and decoded afterwards.
        ASSERT_TRUE(container.ReadEntry(memory, virtualPath, expected.index));
        std::string stored = Content(memory);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole binary entries.
        EXPECT_TRUE(stored == StoredBytes("game.qvg", expected.index));

        TFile file;
        ASSERT_TRUE(container.OpenEntry(file, virtualPath, expected.index));
        EXPECT_EQ(file.GetEntryFlags(), expected.flags);
        EXPECT_EQ(file.GetUncompressedSize(), int64_t(expected.uncompressedSize));
        EXPECT_EQ(file.GetRequestedPath(), virtualPath);
        EXPECT_EQ(file.GetPath(), Path("game.qvg"));
        // An opened entry reports its place in the container's data, not zero, so code that needs
        // a position within the entry has to subtract the entry's offset.
        EXPECT_EQ(file.Tell(), int64_t(expected.offset));

        // The byte transforms agree with the model's: every entry decodes to its source.
        std::string decoded = Decode(stored, expected.flags, expected.uncompressedSize,
                                     kGameKeyString, "pic.v2");
        EXPECT_TRUE(decoded == Source(expected.name));
    }
    TMemoryFile untouched;
    ASSERT_TRUE(untouched.Allocate(3));
    // Valid indexes run from 0 to the count minus one. Both the count itself and -1 are refused
    // before the target is touched, so its three bytes remain.
    EXPECT_FALSE(container.ReadEntry(untouched, "x", container.GetEntryCount()));
    EXPECT_FALSE(container.ReadEntry(untouched, "x", -1));
    EXPECT_EQ(untouched.GetSize(), 3u);
}

TEST(ComposedFileTest, EmptyContainersAndEmptyKeysAreValid) {
    TComposedFile empty;
    EXPECT_TRUE(empty.Init(Path("empty.qvg"), kGameKeyString, -1));
    EXPECT_EQ(empty.GetEntryCount(), 0);
    // Even a container with no entries has a header: 8 bytes ahead of the index block and 6 for
    // the block itself.
    EXPECT_EQ(ReadBytes(Path("empty.qvg")).size(), 14u);

    // Without a key string the index block and enciphered entries are in the clear.
    EXPECT_EQ(ReadBytes(Path("clear.qvg")).substr(8, 3), "HDR");
    TComposedFile clear;
    ASSERT_TRUE(clear.Init(Path("clear.qvg"), "", -1));
    TMemoryFile memory;
    ASSERT_TRUE(clear.ReadEntry(memory, "secret.bin", 0));
    EXPECT_TRUE(Content(memory) == Source("secret.bin"));
}

TEST(ComposedFileTest, TheLargestEntryCountIsAccepted) {
    TComposedFile container;
    // Virtual paths write the entry index with five digits. With 99999 entries the last index is
    // 99998, which still fits.
    ASSERT_TRUE(container.Init(Path("broken/count99999.qvg"), kGameKeyString, -1));
    EXPECT_EQ(container.GetEntryCount(), 99999);
}

TEST(ComposedFileTest, BrokenFilesAreRefusedWithAClearMessage) {
    auto failed = [](const std::string& file, const std::string& reason) {
        return "Error: Failed to initialize the composed file '" + Path(file) + "'." + reason;
    };
    // The messages show the order of the checks. A wrong start of the file means "not a composed
    // file", while a damaged index block, or one read with the wrong key, means "Invalid header".
    // Then the entries are checked: each must end within the file and start where the previous one
    // ended, so when 1000 is due, both 1010 (a gap) and 0 (an overlap) are refused.
    struct Case {
        std::string file;
        std::string_view keyString;
        std::string message;
    } cases[] = {
        {"broken/short.bin", kGameKeyString,
         "Error: The file " + Path("broken/short.bin") + " is not a composed file."},
        {"broken/badmagic.qvg", kGameKeyString,
         "Error: The file " + Path("broken/badmagic.qvg") + " is not a composed file."},
        {"broken/prefixed.exe", kGameKeyString,
         "Error: The file " + Path("broken/prefixed.exe") + " is not a composed file."},
        {"broken/missing.qvg", kGameKeyString, failed("broken/missing.qvg", "")},
        {"broken/count100000.qvg", kGameKeyString,
         failed("broken/count100000.qvg", " Its entry count 100000 is above 99999.")},
        {"broken/count99999short.qvg", kGameKeyString,
         failed("broken/count99999short.qvg", " Invalid header.")},
        {"broken/truncated.qvg", kGameKeyString,
         failed("broken/truncated.qvg", " Invalid header.")},
        {"broken/nohdr.qvg", kGameKeyString, failed("broken/nohdr.qvg", " Invalid header.")},
        {"broken/noend.qvg", kGameKeyString, failed("broken/noend.qvg", " Invalid header.")},
        {"game.qvg", kSaveGameKeyString, failed("game.qvg", " Invalid header.")},
        {"broken/oversize.qvg", kGameKeyString,
         failed("broken/oversize.qvg",
                " Entry 1 (offset 1000, size 5001) reaches beyond the end of the file.")},
        {"broken/ffff.qvg", kGameKeyString,
         failed("broken/ffff.qvg",
                " Entry 0 (offset 0, size 4294967295) reaches beyond the end of the file.")},
        {"broken/gap.qvg", kGameKeyString,
         failed("broken/gap.qvg", " Entry 1 starts at offset 1010 instead of 1000.")},
        {"broken/overlap.qvg", kGameKeyString,
         failed("broken/overlap.qvg", " Entry 1 starts at offset 0 instead of 1000.")},
    };
    for (const Case& c : cases) {
        // A container that was fine before keeps nothing of it after a failed open.
        TComposedFile container;
        ASSERT_TRUE(container.Init(Path("broken/onlyone.qvg"), kGameKeyString, -1));
        // The capture begins after the successful open, so the comparison below demands exactly
        // one line from the failing one.
        TCapturedLog log;
        EXPECT_FALSE(container.Init(Path(c.file), c.keyString, -1)) << c.file;
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.message}) << c.file;
        EXPECT_EQ(container.GetEntryCount(), 0) << c.file;
        TFile file;
        // Entry 0 existed before the failed open. Refusing it now proves that the old index is
        // gone and not just reported as empty.
        EXPECT_FALSE(container.OpenEntry(file, "x", 0)) << c.file;
    }
}

TEST(ComposedFileTest, ANumberGoesIntoTheExtension) {
    TComposedFile container;
    // The number is added to the extension with three digits: "qv" and 1 give "qv001".
    EXPECT_TRUE(container.Init(Path("scenes.qv"), kGameKeyString, 1));
    EXPECT_EQ(container.GetPath(), Path("scenes.qv001"));
    EXPECT_EQ(container.GetEntryCount(), 2);
    TCapturedLog log;
    EXPECT_FALSE(container.Init(Path("scenes.qv"), kGameKeyString, -1));
    // With -1 the path is used as given. It is kept even though the open fails, so GetPath names
    // the file that was tried last.
    EXPECT_EQ(container.GetPath(), Path("scenes.qv"));
}

TEST(ComposedFileTest, ExtractsEntriesIntoThePrivateTemporaryDirectory) {
    TComposedFile container;
    ASSERT_TRUE(container.Init(Path("game.qvg"), kGameKeyString, -1));
    std::string path;
    // Only the last part of the wanted name is used: "../../eqm" gives "eqm.vid", so a name can't
    // lead out of the temporary directory.
    ASSERT_TRUE(container.ExtractEntry(4, path, "../../eqm", "vid"));
    EXPECT_EQ(std::filesystem::path(path).filename(), "eqm.vid");
    // Only the owner may read, write or enter the directory (mode 0700).
    EXPECT_EQ(std::filesystem::status(std::filesystem::path(path).parent_path()).permissions(),
              std::filesystem::perms::owner_all);
    // Extraction copies the stored bytes and undoes no flags.
    EXPECT_TRUE(ReadBytes(path) == StoredBytes("game.qvg", 4));
    std::string unchanged = "unchanged";
    EXPECT_FALSE(container.ExtractEntry(99, unchanged, "eqm", "vid"));
    EXPECT_EQ(unchanged, "unchanged");
}

// Fixture for writing: a savegame container with an index and no number, which is why its virtual
// paths contain "#g#-01#". Tests add entries and then call Write into a temporary directory of
// their own.
class ComposedFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override { m_container.Setup(-1, eContainerSaveGame, true); }

    // Adds a fixture source and notes its name in step with the entry index. It uses EXPECT_TRUE
    // because the ASSERT macros return without a value and so can't be used in a function that
    // returns a string.
    std::string AddSource(const std::string& name, uint32_t flags) {
        std::string virtualPath;
        EXPECT_TRUE(m_container.AddFile(Path("src/" + name), flags, false, virtualPath));
        m_names.push_back(name);
        return virtualPath;
    }

    TComposedFile m_container;
    // Name i belongs to entry i. A test that adds an entry without AddSource must append the name
    // itself, or later entries are compared with the wrong source.
    std::vector<std::string> m_names;
    TTempDirectory m_directory;
};

TEST_F(ComposedFileWriterTest, TheModelReadsWhatWasWritten) {
    TMemoryBuffer xml;
    std::string text = Source("game.xml");
    xml.AppendBytes(text.data(), text.size());
    std::string virtualPath;
    ASSERT_TRUE(m_container.AddMemoryBuffer(xml, "zrm_savedata3.xml", eEntryEnciphered,
                                            virtualPath));
    // A virtual path is the given name followed by the kind letter, the container number and the
    // entry index, here g, -01 and 00000.
    EXPECT_EQ(virtualPath, "zrm_savedata3.xml#g#-01#00000#");
    m_names.push_back("game.xml");
    EXPECT_EQ(AddSource("pic.v2.png", 0), Path("src/pic.v2.png") + "#g#-01#00001#");
    // The names stand for sizes below, at, one above and far beyond the 300 bytes that the header
    // cipher covers, where an error in the limit would show.
    for (const char* name : {"head200.bin", "head300.bin", "head301.bin", "head1000.bin"}) {
        AddSource(name, eEntryHeaderEnciphered);
    }
    AddSource("data.bin", eEntryCompressed);
    AddSource("big.bin", eEntryCompressed | eEntryEnciphered);
    // The next two entries combine the header flag with a stronger one. Compression makes it
    // ineffective, and full enciphering replaces it, yet the flag itself stays in the index.
    AddSource("head1000.bin", eEntryCompressed | eEntryHeaderEnciphered);
    AddSource("head1000.bin", eEntryEnciphered | eEntryHeaderEnciphered);
    AddSource("pic.v2.png", eEntryPngSizeHidden);
    AddSource("readme.txt", 0);

    ASSERT_TRUE(m_container.Write(m_directory.File("savegame03.dat"), kSaveGameKeyString));
    EXPECT_TRUE(Content(xml) == text);  // the caller's buffer is left as it was

    std::vector<TEntry> read;
    // Reads the container with the reference reader, which puts the decoded entries into the
    // directory as 0.bin, 1.bin and so on.
    ASSERT_TRUE(OracleRead(m_directory.File("savegame03.dat"), std::string(kSaveGameKeyString),
                           m_directory.Path(), read, m_names));
    ASSERT_EQ(read.size(), m_names.size());
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(m_names[i]);
        std::string source = Source(m_names[i]);
        EXPECT_EQ(read[i].flags, m_container.GetEntries()[i].flags);
        // The index holds the size before compression, so it equals the source size for compressed
        // entries too.
        EXPECT_EQ(read[i].uncompressedSize, source.size());
        EXPECT_TRUE(ReadBytes(m_directory.File(std::to_string(i) + ".bin")) == source);
    }

    // The class must also accept its own output, not just the reference reader.
    TComposedFile reread;
    ASSERT_TRUE(reread.Init(m_directory.File("savegame03.dat"), kSaveGameKeyString, -1));
    EXPECT_EQ(reread.GetEntryCount(), int(m_names.size()));
}

TEST_F(ComposedFileWriterTest, TheSameFileIsAddedOnceWhenReused) {
    std::string first, second, third;
    ASSERT_TRUE(m_container.AddFile(Path("src/readme.txt"), 0, true, first));
    // With reuse on, a path already in the container yields the existing entry's virtual path and
    // adds nothing.
    ASSERT_TRUE(m_container.AddFile(Path("src/readme.txt"), 0, true, second));
    EXPECT_EQ(first, second);
    EXPECT_EQ(m_container.GetEntryCount(), 1);
    ASSERT_TRUE(m_container.AddFile(Path("src/readme.txt"), 0, false, third));
    EXPECT_EQ(third, Path("src/readme.txt") + "#g#-01#00001#");
    // Two entries now have this name, and the search returns the first.
    EXPECT_EQ(m_container.FindEntryByName(Path("src/readme.txt")), 0);
}

TEST_F(ComposedFileWriterTest, FilesThatCannotBeReadAreNotAdded) {
    std::string virtualPath = "unchanged";
    TCapturedLog log;
    EXPECT_FALSE(m_container.AddFile("", 0, false, virtualPath));
    EXPECT_FALSE(m_container.AddFile(Path("src/missing.png"), 0, false, virtualPath));
    // This path is a directory. It is treated like a missing file, with a warning, while the empty
    // path above is refused silently: three failed calls, two log lines.
    EXPECT_FALSE(m_container.AddFile(Path("src/"), 0, false, virtualPath));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Warning: Failed to load file '" + Path("src/missing.png") +
                                   "'. File was not added.",
                               "Warning: Failed to load file '" + Path("src/") +
                                   "'. File was not added.",
                           }));
    EXPECT_EQ(virtualPath, "unchanged");
    EXPECT_EQ(m_container.GetEntryCount(), 0);
}

TEST_F(ComposedFileWriterTest, AnEntryThatFailsLeavesTheOldFileAndReportsFailure) {
    m_directory.Write("savegame01.dat", "the old savegame");
    m_directory.Write("thumbnail.png", "picture");
    std::string virtualPath;
    ASSERT_TRUE(m_container.AddFile(m_directory.File("thumbnail.png"), 0, false, virtualPath));
    // AddFile only records the path, and the contents are read during Write. Removing the file in
    // between makes Write fail halfway through its work.
    std::filesystem::remove(m_directory.File("thumbnail.png"));

    TCapturedLog log;
    EXPECT_FALSE(m_container.Write(m_directory.File("savegame01.dat"), kSaveGameKeyString));
    std::string target = m_directory.File("savegame01.dat");
    // Two messages are expected in this order: first the entry that failed, then the container as
    // a whole.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Error: Failed to paste file '" + m_directory.File("thumbnail.png") +
                                   "' into composed file '" + target + "'.",
                               "Error: Failed to write the composed file '" + target + "'.",
                           }));
    EXPECT_EQ(m_directory.Read("savegame01.dat"), "the old savegame");
    // With the thumbnail removed, the old savegame must be the only thing in the directory. A
    // partly written file left behind would raise the count to 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_directory.Path()), {}), 1);
    EXPECT_FALSE(m_container.Write(m_directory.File("missing/savegame01.dat"), ""));
}

TEST_F(ComposedFileWriterTest, PngSizesStayVisibleWhenTheyCannotBeHidden) {
    m_directory.Write("tiny.png", "too short for a header");
    std::string virtualPath;
    // Adding succeeds although the flag can't be honoured. The size fields end at byte 24 and this
    // text has 22 bytes, but that is noticed only when writing.
    ASSERT_TRUE(m_container.AddFile(m_directory.File("tiny.png"), eEntryPngSizeHidden, false,
                                    virtualPath));
    AddSource("pic.v2.png", eEntryPngSizeHidden | eEntryCompressed);
    TCapturedLog log;
    ASSERT_TRUE(m_container.Write(m_directory.File("out.dat"), kGameKeyString));
    // Only the short file is reported. For the compressed picture the flag is dropped without a
    // message, and neither case makes Write fail.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{
                               "Error: Failed to read png file '" + m_directory.File("tiny.png") +
                               "'. Cannot encrypt header of png file in container."});
    std::vector<TEntry> read;
    ASSERT_TRUE(OracleRead(m_directory.File("out.dat"), std::string(kGameKeyString),
                           m_directory.Path(), read));
    ASSERT_EQ(read.size(), 2u);
    // The index must not keep a flag whose transform was not applied, or a reader would XOR eight
    // plain bytes and garble them.
    EXPECT_EQ(read[0].flags, 0u);
    EXPECT_EQ(read[1].flags, uint32_t(eEntryCompressed));
    EXPECT_EQ(m_directory.Read("0.bin"), "too short for a header");
    EXPECT_TRUE(m_directory.Read("1.bin") == Source("pic.v2.png"));
}

TEST(ComposedFileWriterKindTest, TargetsTakeTheExtensionOfTheirKind) {
    // The kind replaces the extension of the requested target. Scene, character and movie
    // containers also append a number of 0 or more as three digits, so scene 2 turns "out.dat"
    // into "out.qv002". The other and savegame kinds ignore the number.
    struct Case {
        int kind;
        int number;
        const char* fileName;
    } cases[] = {
        {eContainerMain, -1, "out.qvg"},      {eContainerScene, -1, "out.qv"},
        {eContainerScene, 2, "out.qv002"},    {eContainerCharacter, 0, "out.qc000"},
        {eContainerMovie, 5, "out.qm005"},    {eContainerInterface, -1, "out.qi"},
        {eContainerOther, -1, "out.qo"},      {eContainerOther, 3, "out.qo"},
        {eContainerSaveGame, -1, "out.dat"},  {eContainerSaveGame, 4, "out.dat"},
    };
    for (const Case& c : cases) {
        // A new directory for each case keeps a file written by an earlier one from satisfying the
        // check.
        TTempDirectory directory;
        TComposedFile container;
        container.Setup(c.number, c.kind, true);
        ASSERT_TRUE(container.Write(directory.File("out.dat"), kGameKeyString));
        EXPECT_TRUE(directory.Exists(c.fileName)) << c.fileName;
    }
}

TEST(ComposedFileWriterKindTest, WithoutAnIndexOnlyTheDataIsWritten) {
    TTempDirectory directory;
    TComposedFile container;
    container.Setup(-1, eContainerSaveGame, false);
    std::string virtualPath;
    ASSERT_TRUE(container.AddFile(Path("src/readme.txt"), 0, false, virtualPath));
    ASSERT_TRUE(container.AddFile(Path("src/secret.bin"), 0, false, virtualPath));
    ASSERT_TRUE(container.Write(directory.File("raw.dat"), ""));
    // The result is the entries' bytes back to back in the order they were added, with no header,
    // sizes or separators.
    EXPECT_TRUE(directory.Read("raw.dat") == Source("readme.txt") + Source("secret.bin"));
}

}  // namespace
