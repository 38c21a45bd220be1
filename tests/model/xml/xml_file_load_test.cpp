// Loading XML documents from plain files and container entries, and the savegame path of a
// written document through a container and back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/container_fixtures.h"
#include "model/files/composed_file.h"
#include "model/files/key_strings.h"
#include "model/files/memory_buffer.h"
#include "model/files/virtual_path.h"
#include "model/memory_content.h"
#include "model/xml/xml_file_reader.h"
#include "model/xml/xml_file_writer.h"
#include "model/xml/xml_names.h"
#include "model/xml_test_sprite.h"
#include "support/captured_log.h"
#include "support/temp_directory.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// These ids stand for the element names from SetUp on, so the tests compare elements by number and
// not by text.
constexpr int32_t kGame = 100;
constexpr int32_t kScene = 101;

// The table of XML names is shared by the whole process, so each test builds its own and clears it
// afterwards.
class XMLFileLoadTest : public ::testing::Test {
protected:
    // Freeing comes first because names left from an earlier test would otherwise mix with the
    // ones registered here. The core names supply ids such as eXMLNameId, which the helper below
    // needs.
    void SetUp() override {
        FreeXMLNames();
        RegisterCoreXMLNames();
        AddXMLName("Game", kGame);
        AddXMLName("Scene", kScene);
    }
    void TearDown() override { FreeXMLNames(); }

    // The fixture document: a "Game" root with 400 scenes named by their ids.
    void ExpectGameDocument(TXMLFileReader& reader) {
        // A failed ASSERT returns only from this helper, so the calling test still runs on to its
        // next statement.
        ASSERT_TRUE(reader.IsElement(kGame));
        ASSERT_TRUE(reader.GoFirstChild());
        int scenes = 0;
        // GoFirstChild already stands on scene 0, so the body runs before the first step. The ids
        // must count up from 0 without a gap.
        do {
            EXPECT_EQ(reader.GetAttribute(eXMLNameId, TXMLValue(-1)).GetInt(), scenes);
            ++scenes;
        } while (reader.GoNextSibling());
        EXPECT_EQ(scenes, 400);
        // The failed GoNextSibling has left the cursor on the last scene, so its name can still be
        // read after the loop.
        EXPECT_EQ(reader.GetAttribute(eXMLNameName, TXMLValue("")).GetString(), "Scene 399");
    }

    TTempDirectory m_directory;
};

TEST_F(XMLFileLoadTest, PlainFileLoads) {
    TXMLFileReader reader;
    ASSERT_TRUE(reader.OpenRead(ContainerFixtures::Path("src/game.xml")));
    ASSERT_TRUE(reader.Load());
    ExpectGameDocument(reader);
}

// The same document is read from a plain entry, an enciphered one, and one both compressed and
// enciphered. Load must bring all three to identical text using the flags that OpenEntry took from
// the container.
TEST_F(XMLFileLoadTest, EntriesAreDecipheredThenInflatedByTheirFlags) {
    struct Case {
        const char* container;
        std::string_view key;
        int index;
        uint32_t flags;
    } cases[] = {
        {"other.qo", kGameKeyString, 0, 0},
        {"savegame03.dat", kSaveGameKeyString, 0, eEntryEnciphered},
        {"game.qvg", kGameKeyString, 9, eEntryCompressed | eEntryEnciphered},
    };
    for (const Case& c : cases) {
        TComposedFile container;
        // Init sets the path and key, and Open must succeed before an entry can be opened. The
        // index chooses the entry.
        ASSERT_TRUE(container.Init(ContainerFixtures::Path(c.container), c.key, -1));
        ASSERT_TRUE(container.Open());
        TXMLFileReader reader;
        ASSERT_TRUE(container.OpenEntry(reader, "game.xml", c.index));
        EXPECT_EQ(reader.GetEntryFlags(), c.flags);
        ASSERT_TRUE(reader.Load()) << c.container;
        ExpectGameDocument(reader);
    }
}

// Covers compression without enciphering by building the entry by hand: the whole packed file,
// from offset 0 to the size of the buffer, serves as the entry.
TEST_F(XMLFileLoadTest, CompressedOnlyEntryInflates) {
    std::string text = ContainerFixtures::Source("game.xml");
    TMemoryBuffer stored;
    stored.AppendBytes(text.data(), text.size());
    ASSERT_TRUE(stored.Compress());
    m_directory.Write("packed.bin", Content(stored));
    TXMLFileReader reader;
    ASSERT_TRUE(reader.OpenEntry(m_directory.File("packed.bin"), "", 0, stored.GetSize()));
    // No container describes this entry, so its flags and unpacked size are set by hand between
    // OpenEntry and Load. The size is that of the original text, as a wrong one makes inflating
    // fail.
    reader.SetEntryFlags(eEntryCompressed);
    reader.SetUncompressedSize(int64_t(text.size()));
    ASSERT_TRUE(reader.Load());
    ExpectGameDocument(reader);
}

// Entry 9 really is compressed and enciphered. Each case replaces what the container says about an
// entry with something that does not fit its bytes, and Load must fail at the matching step and
// name the path given to OpenEntry.
TEST_F(XMLFileLoadTest, UnreadableEntriesFailWithTheirPath) {
    TComposedFile container;
    ASSERT_TRUE(container.Init(ContainerFixtures::Path("game.qvg"), kGameKeyString, -1));
    ASSERT_TRUE(container.Open());
    struct Case {
        const char* what;
        int index;
        uint32_t flags;
        int64_t uncompressedSize;
        const char* message;
    } cases[] = {
        // Inflating before deciphering, or with a wrong size, cannot work.
        {"flags swapped", 9, eEntryCompressed, -1, "Error: Could not inflate XML document v:x"},
        {"size too small", 9, eEntryCompressed | eEntryEnciphered, 100,
         "Error: Could not inflate XML document v:x"},
        {"not compressed", 0, eEntryCompressed, 5000, "Error: Could not inflate XML document"},
        {"binary data", 1, 0, -1, "Error: Could not parse XML document v:x"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps a message of an earlier case from satisfying the check
        // below.
        TCapturedLog log;
        TXMLFileReader reader;
        ASSERT_TRUE(container.OpenEntry(reader, "v:x", c.index));
        reader.SetEntryFlags(c.flags);
        // A size of -1 in the table means that the size set by OpenEntry stays in force.
        if (c.uncompressedSize >= 0)
            reader.SetUncompressedSize(c.uncompressedSize);
        EXPECT_FALSE(reader.Load()) << c.what;
        EXPECT_THAT(log.Lines(), Contains(HasSubstr(c.message))) << c.what;
        EXPECT_FALSE(reader.IsElement(kGame));
    }
}

TEST_F(XMLFileLoadTest, EmptyOrClosedFilesGiveFalse) {
    TCapturedLog log;
    m_directory.Write("empty.xml", "");
    TXMLFileReader reader;
    ASSERT_TRUE(reader.OpenRead(m_directory.File("empty.xml")));
    // The message names this requested path and not the place of the file in the temporary
    // directory.
    reader.SetRequestedPath("empty.xml");
    EXPECT_FALSE(reader.Load());
    TXMLFileReader closed;
    // A reader that was never opened also gives false. The log check that follows concerns the
    // empty file alone.
    EXPECT_FALSE(closed.Load());
    EXPECT_THAT(log.Lines(), Contains("Error: Could not read XML document empty.xml"));
}

// Follows a savegame from the writer's buffer into an enciphered container on disk and back
// through a reader, comparing values and not raw text.
TEST_F(XMLFileLoadTest, WrittenSavegameTextSurvivesItsContainer) {
    TXMLFileWriter writer;
    writer.SetSaveGame(true);
    ASSERT_TRUE(writer.OpenForWrite("zrm_savedata4.xml"));
    writer.WriteDeclaration();
    writer.BeginElementById(eXMLNameSaveGame);
    writer.WriteAttribute(eXMLNameVersion, TXMLValue(145));
    writer.CloseStartTag(true);
    writer.BeginElementById(kScene);
    // Quotes and a line break are the hard part: a literal line break in an attribute would come
    // back as a blank, so it must be written as a character reference.
    writer.WriteAttribute(eXMLNameName, TXMLValue("Cellar \"A\"\nsecond line"));
    writer.CloseStartTag(true);
    writer.WriteSprite(eXMLNameSprite, MakeXMLSprite("s", 5, "v:gfx/s.png", 1, 0x0000FF, {7, 8}));
    writer.EndElementById(kScene);
    writer.EndElementById(eXMLNameSaveGame);
    ASSERT_TRUE(writer.SaveToFile(false));
    std::string path = m_directory.File("savegame04.dat");
    TComposedFile out;
    out.Setup(-1, eContainerSaveGame, true);
    std::string virtualPath;
    // AddMemoryBuffer fills in virtualPath, which is the path used further down to open the entry
    // again.
    ASSERT_TRUE(out.AddMemoryBuffer(writer.GetBuffer(), writer.GetRequestedPath(), eEntryEnciphered,
                                    virtualPath));
    ASSERT_TRUE(out.Write(path, kSaveGameKeyString));

    // A second container object makes sure the data comes from the file, and it needs the same key
    // that Write used.
    TComposedFile in;
    ASSERT_TRUE(in.Init(path, kSaveGameKeyString, -1));
    ASSERT_TRUE(in.Open());
    TXMLFileReader reader;
    ASSERT_TRUE(in.OpenEntry(reader, virtualPath, 0));
    ASSERT_TRUE(reader.Load());
    ASSERT_TRUE(reader.IsElement(eXMLNameSaveGame));
    EXPECT_EQ(reader.GetAttribute(eXMLNameVersion, TXMLValue(-1)).GetInt(), 145);
    ASSERT_TRUE(reader.GoFirstChild());
    EXPECT_EQ(reader.GetAttribute(eXMLNameName, TXMLValue("")).GetString(),
              "Cellar \"A\"\nsecond line");
    ASSERT_TRUE(reader.GoFirstChild());
    EXPECT_EQ(reader.ReadSprite(), MakeXMLSprite("s", 5, "v:gfx/s.png", 1, 0x0000FF, {7, 8}));
}

TEST_F(XMLFileLoadTest, WriterTestsVersionsAgainstTheProgramVersion) {
    TXMLFileWriter writer;
    writer.SetVersions(120, 145);
    // Versions are 120 for the file and 145 for the program. Before OpenForWrite the range from
    // 130 up is refused; afterwards 145 is tested and falls inside it, -1 meaning no upper end.
    EXPECT_FALSE(writer.IsInVersionRange(130, -1));
    ASSERT_TRUE(writer.OpenForWrite("zrm_savedata1.xml"));
    EXPECT_TRUE(writer.IsInVersionRange(130, -1));
    // The upper end is exclusive: 145 is not inside 100 to 145, while the reader's 120 below is
    // inside 100 to 121.
    EXPECT_FALSE(writer.IsInVersionRange(100, 145));
    // A reader tests the file's version.
    TXMLFileReader reader;
    reader.SetVersions(120, 145);
    EXPECT_TRUE(reader.IsInVersionRange(100, 121));
    EXPECT_FALSE(reader.IsInVersionRange(130, -1));
}

}  // namespace
