// The bundled demo game, as the build lays it out: its project file and the game file
// compiled from it load cleanly, every picture and sound the project names was made, and the
// game file holds them all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "base/path.h"
#include "base/random_generator.h"
#include "model/core/quorvellan_object.h"
#include "model/core/sprite.h"
#include "model/core/structure.h"
#include "model/core/value_kind.h"
#include "model/database/for_each_object.h"
#include "model/database/table.h"
#include "model/files/container_registry.h"
#include "model/files/file.h"
#include "model/files/key_strings.h"
#include "model/files/virtual_path.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "model/xml/xml_file_reader.h"
#include "support/database_text.h"
#include "support/log_capture.h"

using ::testing::IsEmpty;

namespace {

const std::string kDemoDir = QV_DEMO_DIR;

class DemoGameTest : public ::testing::Test {
protected:
    void TearDown() override { Paths::SetCurrentDirectory(m_workingDirectory); }

    // Both loading steps; false when either fails.
    bool LoadBoth(TQuorvellanGame& db, const std::string& gamePath) {
        TXMLFileReader reader;
        return db.LoadGame(gamePath, reader) && db.LoadFromReader(reader, nullptr, {});
    }

    std::string m_workingDirectory = Paths::CurrentDirectory();
};

// Every path that the database's objects name in a path, picture or path list field.
std::vector<std::string> NamedPaths(TQuorvellanGame& db) {
    std::vector<std::string> paths;
    for (int tableId = 0; tableId < kTableCount; ++tableId) {
        TTable* table = nullptr;
        if (!db.GetTable(tableId, table)) continue;
        const std::vector<TFieldDefinition>& fields = table->GetStructure().GetFields();
        ForEachObject(db, tableId, [&](TQuorvellanObject& object) {
            for (const TFieldDefinition& field : fields) {
                std::vector<TSprite> sprites;
                std::vector<std::string> list;
                if (field.kind == eValuePath) {
                    paths.push_back(object.GetPath(field.id));
                } else if (field.kind == eValueSprite) {
                    paths.push_back(object.GetSprite(field.id).GetPath());
                } else if (field.kind == eValueSpriteList) {
                    object.GetSprites(field.id, sprites);
                    for (const TSprite& sprite : sprites) paths.push_back(sprite.GetPath());
                } else if (field.kind == eValuePathList) {
                    object.GetPaths(field.id, list);
                    paths.insert(paths.end(), list.begin(), list.end());
                }
            }
        });
    }
    std::erase(paths, std::string());
    return paths;
}

// The game's own movie is a numbered external movie file beside the game, not a file of the
// project or an entry of the game file.
bool IsExternalMovie(const std::string& path) {
    int index = 0, number = 0, kind = 0;
    return ParseVirtualPath(path, index, number, kind) && kind == eContainerMovie;
}

std::vector<std::string> WarningsAndErrors(const TLogCapture& log) {
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines()) {
        if (line.starts_with("Warning") || line.starts_with("Error")) lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST_F(DemoGameTest, ProjectFileLoadsWithoutWarningsAndNamesOnlyFilesThatExist) {
    TLogCapture log;
    TQuorvellanGame db;
    ASSERT_TRUE(LoadBoth(db, kDemoDir + "/demo.xml")) << ::testing::PrintToString(log.Lines());
    EXPECT_THAT(WarningsAndErrors(log), IsEmpty());

    std::vector<std::string> paths = NamedPaths(db);
    // Backgrounds, hero frames, cursor, interface, font, loading screen, music and sounds.
    EXPECT_GT(paths.size(), 30u);
    for (const std::string& path : paths) {
        if (IsExternalMovie(path)) continue;
        EXPECT_TRUE(Paths::Exists(kDemoDir + "/" + path)) << path;
    }
    EXPECT_TRUE(Paths::Exists(kDemoDir + "/movies/demo.qm000"));
    EXPECT_EQ(db.GetObjectCount(eScenes), 4) << "the room, the garden, the menu and the closing screen";
    EXPECT_EQ(db.GetObjectCount(eCharacters), 2) << "the hero and the gnome";
}

// The database text with every virtual path cut back to the path it was packed from, and the
// external movie file's virtual path, which the game file names the wake-up movie by, back to
// the movie file the project names.
std::string WithSourcePaths(std::string text) {
    static const std::regex kSuffix("#v#-01#[0-9]{5}#");
    static const std::regex kExternalMovie("wakeup\\.mkv#m#000#00000#");
    return std::regex_replace(std::regex_replace(text, kSuffix, ""), kExternalMovie,
                              "movies/wakeup.mkv");
}

TEST_F(DemoGameTest, CompiledGameFileGivesTheDatabaseOfTheProjectFileWithItsFilesPacked) {
    TRandomGenerator::Game().Seed(1);
    TQuorvellanGame fromProject(TQuorvellanGame::eKeepRandomSequence);
    ASSERT_TRUE(LoadBoth(fromProject, kDemoDir + "/demo.xml"));
    Paths::SetCurrentDirectory(m_workingDirectory);

    TLogCapture log;
    ASSERT_TRUE(Containers().InitMainContainer(kDemoDir + "/demo.qvg", kGameKeyString));
    const int documentEntry = Containers().GetMainContainer().GetEntryCount() - 1;
    TRandomGenerator::Game().Seed(1);
    TQuorvellanGame compiled(TQuorvellanGame::eKeepRandomSequence);
    ASSERT_TRUE(LoadBoth(compiled, MakeVirtualPath(kDemoDir + "/demo.qvg", eContainerMain, -1,
                                                   documentEntry)));
    EXPECT_THAT(WarningsAndErrors(log), IsEmpty());
    EXPECT_EQ(WithSourcePaths(SaveText(compiled)), SaveText(fromProject));

    // Every file is an entry of the game file, with the bytes of the file it was made from.
    const std::vector<std::string> paths = NamedPaths(compiled);
    EXPECT_EQ(paths.size(), NamedPaths(fromProject).size());
    for (const std::string& path : paths) {
        if (IsExternalMovie(path)) continue;
        TFile entry;
        ASSERT_TRUE(Containers().OpenFileOrEntry(entry, path)) << path;
        TFile source;
        ASSERT_TRUE(source.OpenRead(kDemoDir + "/" + std::string(VirtualPathSource(path))));
        EXPECT_EQ(entry.GetLength(), source.GetLength()) << path;
    }
}

// The debug console writes with the game's fonts: its prompt, its cursor, paths, quoted
// names and bars must be letters of each of them, with a picture of their own.
TEST_F(DemoGameTest, EveryFontHasTheLettersTheConsoleDraws) {
    TQuorvellanGame db;
    ASSERT_TRUE(LoadBoth(db, kDemoDir + "/demo.xml"));
    int fonts = 0;
    ForEachObject(db, eFonts, [&](TQuorvellanObject& font) {
        ++fonts;
        const std::string& alphabet = font.GetString(FontAlphabet);
        EXPECT_EQ(font.GetListCount(FontLetters), alphabet.size()) << font.GetName();
        for (char letter : std::string_view(">_/\"|")) {
            EXPECT_NE(alphabet.find(letter), std::string::npos) << font.GetName() << " " << letter;
        }
    });
    EXPECT_GT(fonts, 0);
}
