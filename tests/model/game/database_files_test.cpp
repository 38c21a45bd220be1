// The game database read from project files, compiled game files and savegames, and written
// back, with the hand-written fixtures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/path.h"
#include "base/random_generator.h"
#include "base/signal_slot.h"
#include "model/container_fixtures.h"
#include "model/core/data_group.h"
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/structure.h"
#include "model/database/table.h"
#include "model/files/composed_file.h"
#include "model/files/container_registry.h"
#include "model/files/key_strings.h"
#include "model/files/memory_buffer.h"
#include "model/files/virtual_path.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "model/xml/xml_file_reader.h"
#include "model/xml/xml_file_writer.h"
#include "model/xml/xml_names.h"
#include "support/database_text.h"
#include "support/log_capture.h"
#include "support/model_invariants.h"
#include "support/temp_directory.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

std::string Fixture(const std::string& name) {
    return ContainerFixtures::ReadBytes(std::string(QV_MODEL_FIXTURES) + "/" + name);
}

// The loading steps move the working directory; each test gets its own back.
class DatabaseFilesTest : public ::testing::Test {
protected:
    // TearDown runs before the members are destroyed, so the process has left the temporary
    // directory by the time m_dir goes.
    void TearDown() override { Paths::SetCurrentDirectory(m_workingDirectory); }

    // A compiled game file: a picture entry, then the document as the last entry, compressed
    // and enciphered. Gives the document's virtual path.
    std::string WriteGameFile(const std::string& document) {
        TComposedFile container;
        container.Setup(-1, eContainerMain, true);
        m_dir.Write("title.png", "not really a picture");
        std::string ignored;
        // The picture comes first and takes index 0, which gives the document index 1, the one
        // used in the path returned below.
        container.AddFile(m_dir.File("title.png"), 0, false, ignored);
        TMemoryBuffer text;
        text.AppendBytes(document.data(), document.size());
        container.AddMemoryBuffer(text, "game.xml", eEntryCompressed | eEntryEnciphered, ignored);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(container.Write(m_dir.File("game.qvg"), kGameKeyString));
        return MakeVirtualPath(m_dir.File("game.qvg"), eContainerMain, -1, 1);
    }

    // Both loading steps; the text of the database read. The random values that the load
    // draws come from the same sequence every time.
    std::string LoadBoth(const std::string& gamePath) {
        // The seed has to be set before the database is loaded: a load that starts elsewhere in
        // the sequence could give another text for the same document.
        TRandomGenerator::Game().Seed(1);
        TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
        TXMLFileReader reader;
        // The order is fixed, because LoadFromReader goes on with the reader that LoadGame has
        // opened. If the first step fails, the second is not tried.
        if (!db.LoadGame(gamePath, reader) || !db.LoadFromReader(reader, nullptr, {})) {
            // A marker that callers can test for, so that two failed loads do not pass as two
            // equal databases.
            return "(not loaded)";
        }
        return SaveText(db);
    }

    TTempDirectory m_dir;
    // Taken while the fixture is constructed, before a load can change the directory.
    std::string m_workingDirectory = Paths::CurrentDirectory();
};

// Keeps the two values of each progress signal in the order they arrive: value1 is the step
// reached, and value2 carries the number of steps. The second message is left as it is.
class TRecordingSlot : public TSignalSlot {
public:
    void OnSignal(const TSignalMessage& message, TSignalMessage&) override {
        steps.push_back(message.value1);
        counts.push_back(message.value2);
    }
    std::vector<int32_t> steps;
    std::vector<int32_t> counts;
};

// The table comes first here, while the link passed to GetObject starts with the object's id. The
// result of GetObject is not checked, so an id that does not exist shows up only in the
// expectations on the object returned.
TQuorvellanObject Object(TQuorvellan& db, int tableId, int objectId) {
    TQuorvellanObject object;
    db.GetObject({objectId, tableId}, object, false);
    return object;
}

}  // namespace

TEST_F(DatabaseFilesTest, FirstStepReadsTheGameObjectAndTheEarlyTablesSecondStepAll) {
    m_dir.Write("Project.xml", Fixture("project_v145.xml"));
    TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
    TXMLFileReader reader;
    ASSERT_TRUE(db.LoadGame(m_dir.File("Project.xml"), reader));
    EXPECT_EQ(Paths::CurrentDirectory(), m_dir.Path());
    // The directory of the project has become the current one, so the database keeps just the file
    // name.
    EXPECT_EQ(db.GetPath(), "Project.xml");
    EXPECT_FALSE(db.IsModified());
    TQuorvellanObject game = db.GetGameObject();
    EXPECT_EQ(game.GetPoint(GameWindowResolution), (TPoint{800, 600}));
    EXPECT_EQ(game.GetString(GameCompanyName), "Fixture Works");
    EXPECT_EQ(game.GetString(GameDescription),
              "A game made for the tests:\nevery table, every kind of value.");
    // Loadings and languages belong to the early tables and are filled already, while characters
    // and scenes stay empty until the second step.
    EXPECT_EQ(db.GetObjectCount(eLoadings), 1);
    EXPECT_EQ(Object(db, eLoadings, 0).GetSprite(LoadingStatusSprite).GetPath(), "gfx/bar.png");
    EXPECT_EQ(db.GetObjectCount(eLanguages), 2);
    EXPECT_EQ(db.GetObjectCount(eCharacters), 0);
    EXPECT_EQ(db.GetObjectCount(eScenes), 0);

    TRecordingSlot slot;
    ASSERT_TRUE(db.LoadFromReader(reader, &slot, {}));
    // The load-time completions that follow the reading write into the database.
    EXPECT_TRUE(db.IsModified());
    // One signal arrives for each of the 36 steps, numbered from 1.
    EXPECT_EQ(slot.steps.size(), 36u);
    EXPECT_EQ(slot.steps.front(), 1);
    EXPECT_EQ(slot.steps.back(), 36);
    // The total has to occur among the counts; the test does not ask for it in each signal.
    EXPECT_THAT(slot.counts, Contains(36));
    EXPECT_EQ(db.GetObjectCount(eCharacters), 1);
    EXPECT_EQ(db.GetObjectCount(eTextLanguages), 5);
    // This table was already read in the first step, and reading it again must not add its row a
    // second time.
    EXPECT_EQ(db.GetObjectCount(eLoadings), 1);
    EXPECT_TRUE(TModelInvariantChecker(db).Check());

    // Owners come from the parent links, and plain links resolve.
    TQuorvellanObject door = Object(db, eObjects, 0);
    EXPECT_EQ(door.GetParent(), Object(db, eScenes, 0));
    // The parent field tells through which list of the owner the object is held, here the scene's
    // list of objects.
    EXPECT_EQ(door.GetParentField(), SceneObjects);
    EXPECT_EQ(Object(db, ePoints, 1).GetParent(), Object(db, eWaySystems, 0));
    EXPECT_EQ(Object(db, eTextLanguages, 4).GetParent(), Object(db, eTexts, 3));
    // The handle game dates from before the second step and has to stay usable after it, now with
    // links that resolve to objects read since.
    EXPECT_EQ(game.GetLink(GameFirstCharacter), Object(db, eCharacters, 0));
    EXPECT_TRUE(game.GetLink(GameObjectFont).IsAnyObject());

    // Values of every kind.
    TQuorvellanObject outfit = Object(db, eOutfits, 0);
    // -2.25 is exact in binary, so plain equality holds even though the value has passed through
    // the text -2.250000.
    EXPECT_EQ(outfit.GetFloat(OutfitLightPosY), -2.25f);
    EXPECT_TRUE(outfit.GetBool(OutfitUseLight));
    std::vector<std::string> textures;
    outfit.GetPaths(OutfitModelTextures, textures);
    EXPECT_THAT(textures, ElementsAre("models/hero.png", "models/hero normal.png"));
    std::vector<float> curve;
    Object(db, eParticles, 0).GetFloats(ParticleBlendColorCurve0, curve);
    EXPECT_THAT(curve, ElementsAre(0.0f, 0.5f, 1.0f));
    std::vector<int32_t> points;
    Object(db, eParticles, 0).GetInts(ParticleColorControlPoints0, points);
    EXPECT_THAT(points, ElementsAre(0, 50, 100));
    std::vector<TRect> letters;
    Object(db, eFonts, 0).GetRects(FontLetters, letters);
    EXPECT_THAT(letters, ElementsAre(TRect{0, 0, 8, 12}, TRect{8, 0, 7, 12}, TRect{15, 0, 9, 12}));
    // Quotes, '&' and angle brackets have to be escaped in XML, and the umlauts take more than one
    // byte in UTF-8, so this one string tests both.
    EXPECT_EQ(Object(db, eFonts, 0).GetString(FontAlphabet), "abc \"ÄÖÜ\" & <äöü>");
    std::vector<TSprite> frames;
    Object(db, eAnimations, 0).GetSprites(AnimationSprites, frames);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].GetTransparency(), eTransparencyColorKey);
    EXPECT_EQ(frames[1].GetTransparencyColor(), 0x00FF00);
    EXPECT_EQ(frames[1].GetPause(), 120);
    std::vector<TPoint> border;
    Object(db, eInterfaces, 0).GetPoints(InterfaceBorder, border);
    EXPECT_EQ(border.size(), 8u);
    EXPECT_EQ(Object(db, eCharacters, 0).GetRect(CharacterDialogArea), (TRect{0, 400, 800, 200}));
    // An object element without children keeps a new object's values.
    EXPECT_EQ(Object(db, eObjects, 1).GetPoint(ObjectPosition), (TPoint{0, 0}));
    EXPECT_TRUE(Object(db, eObjects, 1).GetBool(ObjectIsItem));

    // Written and read back, the database stays the same.
    std::string text = SaveText(db);
    // The second text is compared with the first and not with the fixture, because the completions
    // after loading have already changed the database.
    TQuorvellanGame copy(TQuorvellanGame::eKeepRandomSequence);
    ASSERT_TRUE(ReadText(copy, text));
    EXPECT_EQ(SaveText(copy), text);
}

TEST_F(DatabaseFilesTest, CompiledGameFileGivesTheDatabaseOfItsProjectFile) {
    std::string project = Fixture("project_v145.xml");
    m_dir.Write("project.xml", project);
    std::string fromProject = LoadBoth(m_dir.File("project.xml"));
    // Without this check, two loads that both fail would count as a match further down.
    ASSERT_NE(fromProject, "(not loaded)");

    // Written by the container writer of the player.
    std::string document = WriteGameFile(project);
    // The virtual path names an entry of the main container, so the container has to be registered
    // before the path can be loaded.
    ASSERT_TRUE(Containers().InitMainContainer(m_dir.File("game.qvg"), kGameKeyString));
    EXPECT_EQ(LoadBoth(document), fromProject);

    // The independent script reads the same document out of it, and writes a game file of
    // its own that gives the same database.
    std::vector<ContainerFixtures::TEntry> entries;
    ASSERT_TRUE(ContainerFixtures::OracleRead(m_dir.File("game.qvg"), std::string(kGameKeyString),
                                              m_dir.Path(), entries));
    ASSERT_EQ(entries.size(), 2u);
    // The script has unpacked the entry with index 1 into this file. Comparing with == keeps a
    // failure from printing both whole documents.
    EXPECT_TRUE(m_dir.Read("1.bin") == project);
    // The entries go in with the same order and flags as in WriteGameFile, so the document has
    // index 1 again and the same kind of path finds it.
    ASSERT_TRUE(ContainerFixtures::OraclePack(
        m_dir.File("other.qvg"), std::string(kGameKeyString),
        {{0, m_dir.File("title.png")},
         {eEntryCompressed | eEntryEnciphered, m_dir.File("project.xml")}}));
    // Registers the script's file as the main container in place of the first one; otherwise the
    // next load would not test it.
    ASSERT_TRUE(Containers().InitMainContainer(m_dir.File("other.qvg"), kGameKeyString));
    EXPECT_EQ(LoadBoth(MakeVirtualPath(m_dir.File("other.qvg"), eContainerMain, -1, 1)),
              fromProject);
}

// The whole document of a new game, byte for byte. When a change of the schema or of the
// game object's defaults changes it on purpose, the test leaves what it wrote in
// fresh_game_v145.actual.xml in its working directory, to be reviewed and copied over the
// fixture.
TEST_F(DatabaseFilesTest, FreshGameSavedAtTheProgramVersion) {
    TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
    std::string text = SaveText(db);
    std::string golden = Fixture("fresh_game_v145.xml");
    if (text != golden) {
        // Written in binary mode so that the line ends stay as they are and the file can replace
        // the fixture byte for byte.
        std::ofstream("fresh_game_v145.actual.xml", std::ios::binary) << text;
        ADD_FAILURE()
            << "the first difference is near offset "
            << std::mismatch(text.begin(), text.end(), golden.begin(), golden.end()).first -
                   text.begin();
    }
    TQuorvellanGame copy(TQuorvellanGame::eKeepRandomSequence);
    // Starts from the fixture and not from the text just saved, so it also gives a result when the
    // comparison above has failed, which does not end the test.
    ASSERT_TRUE(ReadText(copy, golden));
    EXPECT_EQ(SaveText(copy), golden);
}

namespace {

// A project document of an older data version: the game object with the elements of that
// version (empty, but a window size and, where the version has it, a link to a 3D model),
// and every table the version holds, empty.
std::string OlderDocument(TQuorvellanGame& db, int version) {
    // The field definitions are static and so shared by the databases in the process. They are
    // switched to the older version here, so that the loops below see the fields and tables as
    // that version had them.
    TQuorvellanGame::BuildFieldDefinitions(version, db.GetProgramVersion());
    TXMLFileWriter writer;
    writer.OpenForWrite("old.xml");
    writer.WriteDeclaration();
    writer.BeginElementById(kRootElementNameId);
    // Attributes belong inside the start tag, so they have to be written before CloseStartTag.
    writer.WriteAttribute(eXMLNameVersion, TXMLValue(version));
    writer.CloseStartTag(true);
    writer.BeginElementById(kGameElementNameId);
    writer.WriteAttribute(eXMLNameName, TXMLValue("Old game"));
    writer.CloseStartTag(true);
    for (const TFieldDefinition& field : db.GetGameStructure().GetFields()) {
        // Leaves out fields that this version does not have in its files and those that are kept
        // only in savegames.
        if (!field.presentInFile || field.mode == eStoredInSaveGames)
            continue;
        // Only links, points, rectangles and link lists are written. A field of another kind, such
        // as a number or a string, gets nothing, and the loading test relies on this for its
        // expected values.
        if (field.kind == eValueLink) {
            TLink().Write(writer, field.id);
        } else if (field.kind == eValuePoint) {
            // Each point field gets this value, the window resolution among them, which is the one
            // the test looks at.
            writer.WritePoint(field.id, {640, 480});
        } else if (field.kind == eValueRect) {
            writer.WriteRect(field.id, {});
        } else if (field.kind == eValueLinkList) {
            std::vector<TLink> links;
            if (field.id == GameModelLinks)
                links.push_back(TLink::Set({0, eModels}, field.id, false));
            WriteLinkList(writer, field.id, links);
        }
    }
    writer.EndElementById(kGameElementNameId);
    for (TTable* table : db.GetTablesInOrder()) {
        if (!table->GetStructure().IsPresentInFile(false, version))
            continue;
        writer.OpenElementById(table->GetTagId());
        writer.EndElementById(table->GetTagId());
    }
    writer.EndElementById(kRootElementNameId);
    // Puts the shared definitions back to the program's version; without this, the load that
    // follows would begin with the older layout.
    TQuorvellanGame::BuildFieldDefinitions(db.GetProgramVersion(), db.GetProgramVersion());
    // Copied into a string, because the writer that holds the text ends with this function.
    return std::string(writer.GetText());
}

}  // namespace

TEST_F(DatabaseFilesTest, OlderVersionsLeaveTheFirstStepAtTheProgramVersion) {
    // The versions lie on different sides of two limits: 98 is below 99, the oldest that the
    // second step accepts, and 120 is just below 121, where GameGameComposedFiles changes its
    // expected value.
    for (int version : {98, 120, 142}) {
        SCOPED_TRACE(version);
        TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
        m_dir.Write("old.xml", OlderDocument(db, version));
        TXMLFileReader reader;
        ASSERT_TRUE(db.LoadGame(m_dir.File("old.xml"), reader));
        const TStructure& game = db.GetGameStructure();
        EXPECT_EQ(game.GetFileVersion(), 145);
        EXPECT_EQ(game.GetLegacyBlockSize(), 0);
        EXPECT_EQ(db.GetGameObject().GetPoint(GameWindowResolution), (TPoint{640, 480}));
        // Fields newer than the file hold the values of an emptied game object.
        EXPECT_EQ(db.GetGameObject().GetString(GameCompanyName), "");
        // For 98 and 120 the field is newer than the file and comes out as -1. At version 142 the
        // document writes no number for it, and it reads as 0.
        EXPECT_EQ(db.GetGameObject().GetInt(GameGameComposedFiles), version < 121 ? -1 : 0);
        // The legacy link to a 3D model of version 142 went with its block.
        EXPECT_TRUE(TModelInvariantChecker(db).Check());

        // Opened after the first step, so it holds only what the second step reports.
        TLogCapture log(eLogError);
        // Version 98 passes the first step and is refused only here, with exactly one error. Even
        // then the structure must stay at the program's version.
        EXPECT_EQ(db.LoadFromReader(reader, nullptr, {}), version >= 99);
        EXPECT_EQ(game.GetFileVersion(), 145);
        EXPECT_EQ(log.Lines().size(), version >= 99 ? 0u : 1u);
    }
}

// Refused in the first step, before the window opens, with one error that says why.
TEST_F(DatabaseFilesTest, FilesWithoutAVersionThisProgramReadsAreRefused) {
    // The first case is one above the highest version readable. The other two lead to the same
    // error: a version that is missing and one that is empty are treated alike.
    struct Case {
        const char* version;
        const char* error;
    } cases[] = {
        {" version=\"146\"",
         "Error: game.xml has the data version 146, but this program reads data versions up to "
         "145"},
        {"", "Error: game.xml has no data version: its root element \"QuorvellanAdventure\" "
             "has no valid \"version\""},
        {" version=\"\"", "Error: game.xml has no data version: its root element "
                          "\"QuorvellanAdventure\" has no valid \"version\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        m_dir.Write("game.xml", Replaced(Fixture("project_v145.xml"), " version=\"145\"", c.version));
        // The log is opened before the database is made, so an error from its construction would
        // also break the exact match below.
        TLogCapture log(eLogError);
        TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
        TXMLFileReader reader;
        EXPECT_FALSE(db.LoadGame(m_dir.File("game.xml"), reader));
        EXPECT_THAT(log.Lines(), ElementsAre(c.error));
    }
}

// A number too large for its field keeps the nearest value the field holds, and says so.
TEST_F(DatabaseFilesTest, ANumberBeyondItsFieldIsSaturatedWithAWarning) {
    // Twenty digits exceed even 64 bits, so the conversion itself must notice the overflow and not
    // just the narrowing to the field. The result is 2^31 - 1 = 2147483647.
    std::string text = Replaced(Fixture("project_v145.xml"), "GameFadeDelay=\"500\"",
                                "GameFadeDelay=\"99999999999999999999\"");
    // The largest float is about 3.4e38, so -1e39 has no finite value and is read as minus
    // infinity.
    text = Replaced(text, "OutfitLightPosY=\"-2.250000\"", "OutfitLightPosY=\"-1e39\"");
    m_dir.Write("game.xml", text);
    TLogCapture log(eLogWarning);
    TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
    TXMLFileReader reader;
    ASSERT_TRUE(db.LoadGame(m_dir.File("game.xml"), reader));
    EXPECT_EQ(db.GetGameObject().GetInt(GameFadeDelay), 2147483647);
    // The first step reads the game object but not the outfits, so only one of the two numbers has
    // been met so far.
    EXPECT_THAT(log.Lines(),
                ElementsAre("Warning: The number of field GameFadeDelay of Game \"The Fixture\" "
                            "(id 1) does not fit the field; it is read as 2147483647"));
    // The second step reads the game object again and warns again. Clearing the log shows that the
    // later warnings belong to that step.
    log.Clear();
    ASSERT_TRUE(db.LoadFromReader(reader, nullptr, {}));
    EXPECT_EQ(db.GetGameObject().GetInt(GameFadeDelay), 2147483647);
    EXPECT_EQ(Object(db, eOutfits, 0).GetFloat(OutfitLightPosY),
              -std::numeric_limits<float>::infinity());
    EXPECT_THAT(log.Lines(), Contains(HasSubstr("field GameFadeDelay of Game")));
    EXPECT_THAT(log.Lines(), Contains(HasSubstr("field OutfitLightPosY of Outfit")));
}

TEST_F(DatabaseFilesTest, AMissingInterfaceListOfTheGameIsPassedOver) {
    std::string text = Fixture("project_v145.xml");
    size_t from = text.find("    <GameInterfaces>");
    // The closing tag has 17 characters and the line break one more, so the cut ends at the start
    // of the next line. If the opening line were not found, erase would throw.
    size_t to = text.find("</GameInterfaces>\n") + 18;
    text.erase(from, to - from);
    TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
    ASSERT_TRUE(ReadText(db, text));
    EXPECT_EQ(db.GetGameObject().GetListCount(GameInterfaces), 0u);
    // The gap must cost only the missing list: the font links and the resolution still have to
    // arrive.
    EXPECT_EQ(db.GetGameObject().GetListCount(GameFontLinks), 1u);
    EXPECT_EQ(db.GetGameObject().GetPoint(GameWindowResolution), (TPoint{800, 600}));
}

TEST_F(DatabaseFilesTest, OldestSpriteFormTakesItsTransparencyFromAPoint) {
    // The lookup is set for the class, so it also serves the reader used inside ReadText. It
    // stands in for the image files and knows two pixels; elsewhere it returns nullopt, meaning
    // that no color is known.
    TXMLFileReader::SetPixelLookup(
        [](const std::string& path, int32_t x, int32_t y) -> std::optional<int32_t> {
            if (path == "gfx/keyed.bmp" && x == 3 && y == 4)
                return 0x123456;
            if (path == "gfx/walk/f1.bmp" && x == 0 && y == 0)
                return 0x00FF00;
            return std::nullopt;
        });
    TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
    ASSERT_TRUE(ReadText(db, Fixture("legacy_sprites_v145.xml")));
    // Removed before the sprites are examined, so the colors checked below must have been stored
    // during the reading.
    TXMLFileReader::SetPixelLookup(nullptr);

    struct TExpected {
        int id;
        int32_t mode;
        int32_t color;
        TPoint position;
    };
    // The color 0x123456 of sprite 2 can be traced to the lookup at (3, 4) in gfx/keyed.bmp, just
    // as 0x00FF00 of the first frame comes from (0, 0) in its own file.
    const TExpected expected[] = {
        {0, eTransparencyNone, 0, {1, 2}},
        {1, eTransparencyAlpha, 0, {3, 4}},
        {2, eTransparencyColorKey, 0x123456, {5, 6}},
        {3, eTransparencyUndefined, 0, {7, 8}},
        {4, eTransparencyAlpha, 0, {0, 0}},
    };
    for (const TExpected& e : expected) {
        SCOPED_TRACE(e.id);
        const TSprite& sprite = Object(db, eSprites, e.id).GetSprite(SpriteSprite);
        EXPECT_EQ(sprite.GetTransparency(), e.mode);
        EXPECT_EQ(sprite.GetTransparencyColor(), e.color);
        EXPECT_EQ(sprite.GetPosition(), e.position);
    }
    std::vector<TSprite> frames;
    Object(db, eAnimations, 0).GetSprites(AnimationSprites, frames);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].GetPath(), "gfx/walk/f1.bmp");
    EXPECT_EQ(frames[0].GetTransparency(), eTransparencyColorKey);
    EXPECT_EQ(frames[0].GetTransparencyColor(), 0x00FF00);
    EXPECT_EQ(frames[0].GetPause(), 100);
    EXPECT_EQ(frames[1].GetTransparency(), eTransparencyAlpha);

    // Written back in today's form, the sprites read the same.
    std::string text = SaveText(db);
    // The old element must be gone from the output. The copy read below has no lookup to ask, so
    // it depends on the colors being written out.
    EXPECT_THAT(text, Not(HasSubstr("<transparent ")));
    TQuorvellanGame copy(TQuorvellanGame::eKeepRandomSequence);
    ASSERT_TRUE(ReadText(copy, text));
    EXPECT_EQ(SaveText(copy), text);
}

TEST_F(DatabaseFilesTest, SavegameRestoresTheStateOfTheRunningGame) {
    m_dir.Write("project.xml", Fixture("project_v145.xml"));
    TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
    TXMLFileReader reader;
    ASSERT_TRUE(db.LoadGame(m_dir.File("project.xml"), reader));
    ASSERT_TRUE(db.LoadFromReader(reader, nullptr, {}));
    TQuorvellanObject game = db.GetGameObject();
    TQuorvellanObject office = Object(db, eScenes, 0);
    game.SetLink(GameCurrentScene, office, false);
    TQuorvellanObject running;
    // This object exists only as state of the running game. Together with the changed part index
    // and the current scene it gives the savegame something to restore.
    db.CreateSaveGameObject(running, eActiveActions, Object(db, eActions, 0));
    running.SetInt(ActionActionPartIndex, 1, eWriteSet);
    TXMLFileWriter writer;
    ASSERT_TRUE(db.SaveGame(writer, m_dir.File("save.xml")));
    m_dir.Write("save.xml", std::string(writer.GetText()));
    // The first third of the same document, which breaks off before its elements are closed and so
    // cannot be read to the end.
    m_dir.Write("broken.xml", std::string(writer.GetText()).substr(0, writer.GetText().size() / 3));
    // The two texts joined serve as a snapshot of the database. The same pair is taken again after
    // each load, so a difference in either part shows.
    std::string saved = SaveText(db) + SaveText(db, true);

    // The game runs on.
    game.ClearLink(GameCurrentScene, false);
    // The changes made from here on are of several kinds: a cleared link, a deleted object, a new
    // object and a new name. Each has to be undone by the load.
    db.DeleteObject(running);
    TQuorvellanObject other;
    db.CreateSaveGameObject(other, eActiveActions, Object(db, eActions, 1));
    office.SetName("Renamed office");
    TQuorvellanObject found;
    // The new name can be found now, and the same lookup has to fail once the savegame is
    // restored.
    ASSERT_TRUE(db.FindObjectByName("Renamed office", eScenes, found));
    std::string playedOn = SaveText(db) + SaveText(db, true);

    TLogCapture log(eLogWarning);
    EXPECT_FALSE(db.LoadSaveGame(m_dir.File("broken.xml"), m_dir.Path()));
    // A load that fails partway must change nothing: the state is compared with the one just
    // before it, not with the saved one.
    EXPECT_EQ(SaveText(db) + SaveText(db, true), playedOn);
    EXPECT_FALSE(log.Lines().empty());

    // Starts at a value that no file version has, so the 145 below must come from the load.
    int32_t version = -1;
    ASSERT_TRUE(db.LoadSaveGame(m_dir.File("save.xml"), m_dir.Path(), &version));
    EXPECT_EQ(version, 145);
    EXPECT_EQ(SaveText(db) + SaveText(db, true), saved);
    EXPECT_TRUE(db.FindObjectByName("Office", eScenes, found));
    // The handle was taken before saving and still denotes the same scene, although its name has
    // been changed and restored in between.
    EXPECT_EQ(found, office);
    EXPECT_FALSE(db.FindObjectByName("Renamed office", eScenes, found));
    EXPECT_TRUE(TModelInvariantChecker(db).Check());
    // Loads over a state that already matches. The text stays the same only if the active actions
    // are replaced and not added to those present.
    ASSERT_TRUE(db.LoadSaveGame(m_dir.File("save.xml"), ""));
    EXPECT_EQ(SaveText(db) + SaveText(db, true), saved);

    // As the savegame file holds it: the enciphered first entry of a savegame container.
    TComposedFile container;
    container.Setup(-1, eContainerSaveGame, true);
    std::string virtualPath;
    // The path is filled in here, before the container is written, and is used only after the file
    // has been registered as the savegame container.
    ASSERT_TRUE(container.AddMemoryBuffer(writer.GetBuffer(), "zrm_savedata.xml", eEntryEnciphered,
                                          virtualPath));
    ASSERT_TRUE(container.Write(m_dir.File("savegame01.dat"), kSaveGameKeyString));
    ASSERT_TRUE(
        Containers().InitSaveGameContainer(m_dir.File("savegame01.dat"), kSaveGameKeyString));
    // Changes the state once more, as the comparison below would otherwise hold even if the load
    // did nothing.
    game.ClearLink(GameCurrentScene, false);
    ASSERT_TRUE(db.LoadSaveGame(virtualPath, m_dir.Path()));
    EXPECT_EQ(SaveText(db) + SaveText(db, true), saved);
}
