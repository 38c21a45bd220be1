#include <gtest/gtest.h>

#include <string>

#include "graphics/fake_renderer.h"
#include "model/files/composed_file.h"
#include "model/files/container_registry.h"
#include "model/files/key_strings.h"
#include "model/files/memory_buffer.h"
#include "model/files/virtual_path.h"
#include "model/schema/game_schema_names.h"
#include "model/xml/xml_file_writer.h"
#include "scene/scene/m_savegame.h"
#include "scene/scene/savegame_description.h"
#include "scene/scene_fixture.h"
#include "support/temp_directory.h"

namespace {

// Savegame slots writing into a directory of the test, with the fake renderer's screenshot
// (red above, blue below) as the thumbnail's source.
class SavegameFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_fixture.Control().savegameDirectory = m_dir.File("Savegames");
        m_renderer->CaptureScreenshot();
    }

    // The database's savegame document, as the game control hands it over.
    bool Save(TMSavegame& slot) {
        TXMLFileWriter writer;
        const std::string name = "zrm_savedata" + std::to_string(slot.GetIndex()) + ".xml";
        return m_fixture.Db().SaveGame(writer, name) &&
               slot.SaveGame(writer, m_fixture.Db().GetGameObject().GetString(GameSaveGameName));
    }
    static int EntryCount(const TMSavegame& slot) {
        TComposedFile file;
        return file.Init(slot.GetFileName(), kSaveGameKeyString, -1) ? file.GetEntryCount() : -1;
    }

    TTempDirectory m_dir;
    TInstalledRenderer m_renderer;
    TSceneFixture m_fixture;
};

TEST_F(SavegameFileTest, FileNamesHaveAtLeastTwoDigits) {
    const struct {
        bool bookmark;
        int slot;
        const char* name;
    } cases[] = {{false, 3, "savegame03.dat"},   {false, 9, "savegame09.dat"},
                 {false, 10, "savegame10.dat"},  {false, 12, "savegame12.dat"},
                 {false, 100, "savegame100.dat"}, {true, 0, "bookmark00.dat"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TMSavegame(c.bookmark, c.slot, 0, 0).GetFileName(),
                  m_dir.File("Savegames") + "/" + c.name);
    }
}

TEST(SavegameDescription, TheSceneNameIsFollowedByTheDateAndTime) {
    std::tm morning{};
    morning.tm_mday = 5;
    morning.tm_mon = 2;
    morning.tm_year = 110;
    morning.tm_hour = 9;
    morning.tm_min = 7;
    std::tm afternoon = morning;
    afternoon.tm_hour = 14;
    afternoon.tm_min = 30;
    EXPECT_EQ(FormatSavegameDescription("Cellar", &morning), "Cellar 5.3.2010, 9:07h");
    EXPECT_EQ(FormatSavegameDescription("Cellar", &afternoon), "Cellar 5.3.2010, 14:30h");
    EXPECT_EQ(FormatSavegameDescription("Cellar", nullptr), "Cellar");
}

// A savegame holds the state and its thumbnail, a bookmark the state alone; the thumbnail
// is the screenshot scaled, the top of the screen at its top.
TEST_F(SavegameFileTest, ASavegameHoldsItsThumbnailTheRightWayUp) {
    TMSavegame savegame(false, 3, 32, 24);
    TMSavegame bookmark(true, 0, 0, 0);
    ASSERT_TRUE(Save(savegame));
    ASSERT_TRUE(Save(bookmark));
    EXPECT_EQ(EntryCount(savegame), 2);
    EXPECT_EQ(EntryCount(bookmark), 1);

    ASSERT_TRUE(Containers().InitSaveGameContainer(savegame.GetFileName(), kSaveGameKeyString));
    TSprite sprite;
    sprite.SetPath("zrm_savepic3.png#g#-01#00001#");
    TPictureIO thumbnail;
    ASSERT_TRUE(thumbnail.Load(sprite, TPictureIO::eLoadPixelsOnly));
    EXPECT_EQ(thumbnail.GetPixelWidth(), 32);
    EXPECT_EQ(thumbnail.GetPixelHeight(), 24);
    EXPECT_EQ(thumbnail.GetPixelColor({16, 2}, 1.0f), 0x0000FF) << "red on top";
    EXPECT_EQ(thumbnail.GetPixelColor({16, 21}, 1.0f), 0xFF0000) << "blue below";
}

// Without a screenshot the savegame is still written, without a thumbnail.
TEST_F(SavegameFileTest, WithoutAScreenshotTheSavegameHasNoThumbnail) {
    m_renderer->ReleaseScreenshot();
    TMSavegame savegame(false, 4, 32, 24);
    ASSERT_TRUE(Save(savegame));
    EXPECT_EQ(EntryCount(savegame), 1);
}

// A thumbnail that cannot be read is tried once; a new save of the slot shows its new one.
TEST_F(SavegameFileTest, AFailedThumbnailIsTriedAgainOnlyAfterANewSave) {
    TMSavegame bookmark(true, 1, 0, 0);
    ASSERT_TRUE(Save(bookmark));
    bookmark.Draw();
    EXPECT_TRUE(bookmark.HasThumbnailFailed());
    EXPECT_EQ(bookmark.GetThumbnail().GetGraphics(), nullptr);

    TMSavegame slot(false, 5, 32, 24);
    slot.Draw();
    EXPECT_TRUE(slot.HasThumbnailFailed()) << "no file yet";
    ASSERT_TRUE(Save(slot));
    EXPECT_FALSE(slot.HasThumbnailFailed());
    slot.Draw();
    EXPECT_NE(slot.GetThumbnail().GetGraphics(), nullptr);
}

// Files written without the savegame key still show their thumbnail.
TEST_F(SavegameFileTest, AThumbnailWrittenWithoutTheKeyIsShown) {
    TMSavegame written(false, 6, 32, 24);
    ASSERT_TRUE(Save(written));
    ASSERT_TRUE(Containers().InitSaveGameContainer(written.GetFileName(), kSaveGameKeyString));
    std::string thumbnailPath;
    ASSERT_TRUE(Containers().ExtractToTempFile("zrm_savepic6.png#g#-01#00001#", "thumb.png",
                                               thumbnailPath));
    TComposedFile unkeyed;
    unkeyed.Setup(-1, eContainerSaveGame, true);
    TMemoryBuffer state;
    state.AppendUtf8("<SaveGame/>");
    std::string virtualPath;
    ASSERT_TRUE(unkeyed.AddMemoryBuffer(state, "zrm_savedata7.xml", 0, virtualPath));
    ASSERT_TRUE(unkeyed.AddFile(thumbnailPath, 0, false, virtualPath));
    TMSavegame slot(false, 7, 32, 24);
    ASSERT_TRUE(unkeyed.Write(slot.GetFileName(), ""));
    slot.Draw();
    EXPECT_FALSE(slot.HasThumbnailFailed());
    EXPECT_NE(slot.GetThumbnail().GetGraphics(), nullptr);
}

}  // namespace
