/*
 * Checks which files TModelFileSystem hands to a model's importer and which it refuses. Each test
 * builds one from the model's path, an optional game database and the game's directory, then asks
 * for names through Answer, which turns content or refusal into one string to compare. The fixture
 * lays out the directory tree afresh for each test, so a test may change or remove files in it.
 */
#include "graphics/models/model_file_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "model/files/composed_file.h"
#include "model/files/container_registry.h"
#include "model/files/file.h"
#include "model/files/key_strings.h"
#include "model/files/virtual_path.h"
#include "model/schema/game_schema_names.h"
#include "support/game_test_database.h"
#include "support/log_capture.h"
#include "support/temp_directory.h"

namespace {

// The whole file the importer would get for the name; "none" when it gets nothing.
std::string Answer(const TModelFileSystem& files, const std::string& name) {
    TFile file;
    if (!files.Open(name, file)) return "none";
    std::string data(size_t(file.GetLength()), '\0');
    file.ReadFully(data.data(), data.size());
    return data;
}

// A game in "game/" with a model in "game/models/", and files beside the game that are
// not the game's.
class ModelFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir.Write("game/models/a.obj", "model");
        m_dir.Write("game/models/a.mtl", "beside");
        // Asked for below as mixed.mtl, so the name has to be matched without regard to case even
        // where the disk tells cases apart.
        m_dir.Write("game/models/Mixed.MTL", "mixed case");
        m_dir.Write("game/mats/b.mtl", "up and down");
        m_dir.Write("secret.mtl", "not the game's");
        m_dir.Write("elsewhere/secret.mtl", "not the game's either");
        // Two links lead out of the game and a third stays inside it, so the place a link leads to
        // decides, not the place it lies in.
        std::filesystem::create_symlink(m_dir.File("secret.mtl"),
                                        m_dir.File("game/models/out.mtl"));
        std::filesystem::create_directory_symlink(m_dir.File("elsewhere"),
                                                  m_dir.File("game/models/away"));
        std::filesystem::create_directory_symlink(m_dir.File("game/mats"),
                                                  m_dir.File("game/models/mats"));
        // A plain blocking open of a pipe without a writer would wait forever, so the pipe has to
        // be refused without such an open.
        mkfifo(m_dir.File("game/models/fifo.mtl").c_str(), 0600);
    }

    TTempDirectory m_dir;
};

TEST_F(ModelFileSystemTest, AModelReachesOnlyItselfAndTheFilesInsideItsGame) {
    const std::string models = m_dir.File("game/models/");
    struct TCase {
        std::string name;
        std::string answer;
    };
    // Names are judged after their dots are resolved: "../mats/b.mtl" ends in game/mats and is
    // given, while "../../secret.mtl" ends beside the game and is not. The long climb reaches the
    // root, where further ".." stay put, and then names the file in full.
    const TCase cases[] = {
        {models + "a.obj", "model"},
        {models + "a.mtl", "beside"},
        {models + "mixed.mtl", "mixed case"},
        {models + "../mats/b.mtl", "up and down"},
        {models + "mats/b.mtl", "up and down"},
        {"models/a.mtl", "beside"},
        {models + "../../secret.mtl", "none"},
        {models + "../../../../../../../../" + m_dir.File("secret.mtl"), "none"},
        {m_dir.File("elsewhere/secret.mtl"), "none"},
        {models + "out.mtl", "none"},
        {models + "away/secret.mtl", "none"},
        {models + "fifo.mtl", "none"},
        {models + "missing.mtl", "none"},
        {models, "none"},
    };
    TLogCapture log(eLogInfo);
    TModelFileSystem files(models + "a.obj", nullptr, m_dir.File("game"));
    for (const TCase& c : cases) {
        EXPECT_EQ(Answer(files, c.name), c.answer) << c.name;
        // Exists has to agree with Open, or the importer would be told of a file it then cannot
        // read.
        EXPECT_EQ(files.Exists(c.name), c.answer != "none") << c.name;
    }
    // Five refused names, each asked through Open and Exists, leave four lines: both climbing
    // names end at the same secret.mtl, which is told once. The pipe, the missing file and the
    // directory add no line, as the match allows no extra ones.
    EXPECT_THAT(log.Lines(), ::testing::UnorderedElementsAre(
        "The model \"" + models + "a.obj\" may not read \"" + m_dir.File("secret.mtl") +
            "\": it is not one of the game's files.",
        "The model \"" + models + "a.obj\" may not read \"" + m_dir.File("elsewhere/secret.mtl") +
            "\": it is not one of the game's files.",
        "The model \"" + models + "a.obj\" may not read \"" + models + "out.mtl\" (it leads to \"" +
            m_dir.File("secret.mtl") + "\"): it is not one of the game's files.",
        "The model \"" + models + "a.obj\" may not read \"" + models +
            "away/secret.mtl\" (it leads to \"" + m_dir.File("elsewhere/secret.mtl") +
            "\"): it is not one of the game's files."));
}

// The model file itself is the game's, wherever the game names it.
TEST_F(ModelFileSystemTest, TheModelFileItselfIsGivenFromOutsideTheGame) {
    TModelFileSystem files(m_dir.File("elsewhere/secret.mtl"), nullptr, m_dir.File("game"));
    EXPECT_EQ(Answer(files, m_dir.File("elsewhere/secret.mtl")), "not the game's either");
    // Being the model opens the way to that one file only, not to others outside the game.
    EXPECT_EQ(Answer(files, m_dir.File("secret.mtl")), "none");
}

// A compiled game's entry is the file the game was made with; a file of the same path on
// disk is not, and a file the game does not name comes from disk inside the game only.
TEST_F(ModelFileSystemTest, TheGamesEntryComesBeforeAFileOfTheSamePathOnDisk) {
    TComposedFile packed;
    packed.Setup(-1, eContainerMain, true);
    std::string model, material;
    ASSERT_TRUE(packed.AddFile(m_dir.File("game/models/a.obj"), 0, true, model));
    ASSERT_TRUE(packed.AddFile(m_dir.File("game/models/a.mtl"), 0, true, material));
    ASSERT_TRUE(packed.Write(m_dir.File("game/game.qvg"), kGameKeyString));
    ASSERT_TRUE(Containers().InitMainContainer(m_dir.File("game/game.qvg"), kGameKeyString));
    // The disk copy changes only after packing, so the text shows the source: "beside" can come
    // only from the entry. With a.obj removed, its entry alone can answer.
    m_dir.Write("game/models/a.mtl", "changed on disk");
    std::filesystem::remove(m_dir.File("game/models/a.obj"));
    TGameTestDatabase game;
    // The database has to name the packed material, since that is how its entry is found from the
    // path asked for.
    game.Create(eActionParts, {}, -1).SetPath(ActionPartPath, material, eWriteQuiet);

    TModelFileSystem files(model, &game, m_dir.File("game"));
    EXPECT_EQ(Answer(files, m_dir.File("game/models/a.obj")), "model");
    EXPECT_EQ(Answer(files, m_dir.File("game/models/a.mtl")), "beside");
    // This file was never packed, so it is read from the game's directory on disk.
    EXPECT_EQ(Answer(files, m_dir.File("game/models/Mixed.MTL")), "mixed case");
    EXPECT_EQ(Answer(files, m_dir.File("secret.mtl")), "none");
}

}  // namespace
