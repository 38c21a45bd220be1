#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "mmedialib/video/movie_test_fixture.h"
#include "model/files/cipher.h"
#include "model/files/composed_file.h"
#include "model/files/container_registry.h"
#include "model/files/key_strings.h"
#include "model/files/virtual_path.h"

namespace {

const std::vector<uint32_t> kColours = {kRed, kGreen, kBlue};

// A movie made three ways: a plain file, an entry of a game file, and an external movie
// file with its header enciphered, as a compiled game names them.
class MovieSourcesTest : public MovieTest {
protected:
    void SetUp() override {
        MovieTest::SetUp();
        m_plain = Write("film.mkv", ColourMovie(kColours, 15, 1.5));
        m_movieBytes = m_dir.Read("film.mkv");

        TComposedFile container;
        container.Setup(-1, eContainerMain, true);
        ASSERT_TRUE(container.AddFile(m_plain, 0, false, m_entryPath));
        ASSERT_TRUE(container.Write(m_dir.File("game.qvg"), kGameKeyString));
        ASSERT_TRUE(Containers().InitMainContainer(m_dir.File("game.qvg"), kGameKeyString));

        std::string enciphered = m_movieBytes;
        TCipher(kMovieKeyString)
            .ApplyToHeader(reinterpret_cast<uint8_t*>(enciphered.data()), enciphered.size(), 0);
        m_dir.Write("movies/film.qm000", enciphered);
        TContainerSetup setup;
        setup.movieCount = 1;
        setup.movieBasePath = m_dir.File("movies/film.qm");
        Containers().SetupContainers(setup, kGameKeyString);
    }
    void TearDown() override {
        Containers().SetupContainers({}, kGameKeyString);
        MovieTest::TearDown();
    }

    std::vector<int> PlayedRuns(const std::string& path, bool headersEnciphered) {
        m_renderer.frameColours.clear();
        EXPECT_TRUE(Play(path, headersEnciphered)) << path;
        return ColourRuns(m_renderer.frameColours, kColours);
    }

    std::string m_plain;
    std::string m_movieBytes;
    std::string m_entryPath;
};

TEST_F(MovieSourcesTest, AnEntryAnEncipheredFileAndAPlainFilePlayTheSameFrames) {
    const std::vector<int> expected = {0, 1, 2};
    EXPECT_EQ(PlayedRuns(m_plain, false), expected);
    EXPECT_EQ(PlayedRuns(m_entryPath, true), expected) << "the entry " << m_entryPath;
    EXPECT_EQ(PlayedRuns("film.mkv#m#000#00000#", true), expected) << "the enciphered file";
}

// Nothing is written: the enciphered file stays as it was, also when the movie in it cannot
// be played, and no temporary file is made.
TEST_F(MovieSourcesTest, TheMovieFilesStayAsTheyWere) {
    const std::string enciphered = m_dir.Read("movies/film.qm000");
    ASSERT_TRUE(Play("film.mkv#m#000#00000#", true));
    EXPECT_EQ(m_dir.Read("movies/film.qm000"), enciphered);

    // A movie cut within its enciphered header fails, and is left as it was too.
    m_dir.Write("movies/film.qm001", enciphered.substr(0, 250));
    EXPECT_FALSE(Play("cut.mkv#m#001#00000#", true));
    EXPECT_EQ(m_dir.Read("movies/film.qm001"), enciphered.substr(0, 250));
    EXPECT_EQ(m_dir.Read("movies/film.qm000"), enciphered);
    EXPECT_EQ(m_dir.Read("film.mkv"), m_movieBytes);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.Path())) {
        if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"audio.raw", "film.mkv", "film.qm000", "film.qm001",
                                                "game.qvg"}));
}

TEST_F(MovieSourcesTest, AMovieNumberWithoutAFileFailsWithAMessage) {
    EXPECT_FALSE(Play("other.mkv#m#007#00000#", true));
    EXPECT_EQ(m_log.Lines(), (std::vector<std::string>{"Warning: Could not open video file '" +
                                                       m_dir.File("movies/film.qm007") + "'"}));
}

}  // namespace
