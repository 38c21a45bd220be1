#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "mmedialib/video/movie_test_fixture.h"
#include "support/wave_file.h"

namespace {

using std::chrono::steady_clock;

const std::vector<uint32_t> kColours = {kRed, kGreen, kBlue, kYellow};

std::vector<std::string> LastEvents(const std::vector<std::string>& events, size_t count) {
    return {events.end() - std::ptrdiff_t(std::min(count, events.size())), events.end()};
}

// Played to its end: one texture, every frame in order with the last colour last, then the
// texture goes and a cleared frame follows; no thread stays behind.
TEST_F(MovieTest, AMoviePlaysEveryFrameInOrderAndEndsWithAClearedFrame) {
    const std::string path = Write("colours.mkv", ColourMovie(kColours, 20, 2.0));
    const int threads = ThreadCount();

    ASSERT_TRUE(Play(path)) << ::testing::PrintToString(m_log.Lines());

    EXPECT_EQ(m_renderer.events.front(), "Texture 64x48 fit=1");
    EXPECT_GE(m_renderer.frameColours.size(), 19u);
    EXPECT_LE(m_renderer.frameColours.size(), 20u);
    EXPECT_EQ(ColourRuns(m_renderer.frameColours, kColours), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(NearColour(m_renderer.frameColours.back(), kYellow));
    EXPECT_EQ(LastEvents(m_renderer.events, 3),
              (std::vector<std::string>{"DeleteMovieTexture", "BeginFrame", "EndFrame"}));
    EXPECT_TRUE(ThreadCountReturnsTo(threads)) << ThreadCount() << " threads";
    EXPECT_TRUE(m_log.Lines().empty()) << ::testing::PrintToString(m_log.Lines());
}

// The pictures keep to their times: 20 frames at 10 a second take about two seconds.
TEST_F(MovieTest, PicturesAreShownAtTheMoviesPace) {
    const std::string path = Write("colours.mkv", ColourMovie(kColours, 20, 2.0));
    const auto start = steady_clock::now();
    ASSERT_TRUE(Play(path));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - start);
    EXPECT_GE(took.count(), 1800);
    EXPECT_LE(took.count(), 4000);
}

TEST_F(MovieTest, AMovieWithoutPicturesPlaysItsSoundAndShowsNothing) {
    MovieWriter::TMovie movie;
    movie.audioSeconds = 1.0;
    const std::string path = Write("tone.mkv", movie);

    ASSERT_TRUE(Play(path));

    EXPECT_EQ(m_renderer.events,
              (std::vector<std::string>{"DeleteMovieTexture", "BeginFrame", "EndFrame"}));
    EXPECT_GT(WaveFile::Peak(Samples()), 8000);
}

TEST_F(MovieTest, APictureSizeChangeMidwayGetsANewTexture) {
    MovieWriter::TMovie movie;
    movie.videoCodec = "mjpeg";
    movie.frames = MovieWriter::ColourFrames({kRed}, 10, 64, 48);
    for (const MovieWriter::TFrame& frame : MovieWriter::ColourFrames({kBlue}, 10, 32, 24)) {
        movie.frames.push_back(frame);
    }
    const std::string path = Write("sizes.mkv", movie);

    ASSERT_TRUE(Play(path));

    std::vector<std::string> textures;
    for (const std::string& event : m_renderer.events) {
        if (event.rfind("Texture", 0) == 0) textures.push_back(event);
    }
    EXPECT_EQ(textures, (std::vector<std::string>{"Texture 64x48 fit=1", "Texture 32x24 fit=1"}));
    EXPECT_EQ(ColourRuns(m_renderer.frameColours, {kRed, kBlue}), (std::vector<int>{0, 1}));
    EXPECT_NE(std::find(m_renderer.events.begin(), m_renderer.events.end(), "Frame 32x24"),
              m_renderer.events.end());
}

// A file cut short plays what it holds and ends, instead of waiting for more.
TEST_F(MovieTest, ATruncatedMoviePlaysWhatItHoldsAndEnds) {
    const std::string path = Write("cut.mkv", ColourMovie(kColours, 40, 4.0));
    std::filesystem::resize_file(path, std::filesystem::file_size(path) * 4 / 10);

    const auto start = steady_clock::now();
    Play(path);
    EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(4));

    EXPECT_GT(m_renderer.frameColours.size(), 4u);
    EXPECT_LT(m_renderer.frameColours.size(), 30u);
    EXPECT_EQ(LastEvents(m_renderer.events, 3),
              (std::vector<std::string>{"DeleteMovieTexture", "BeginFrame", "EndFrame"}));
}

struct TBrokenCase {
    const char* what;
    std::string content;  // empty: no file at all
};

// What cannot be played is a failure with a message, and the screen is cleared as after a
// movie.
TEST_F(MovieTest, WhatIsNoMovieFailsWithAMessage) {
    const TBrokenCase cases[] = {
        {"a missing file", ""},
        {"a file of text", std::string(4000, 'x')},
    };
    for (const TBrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.Clear();
        m_renderer.events.clear();
        const std::string path = m_dir.File("broken.mkv");
        std::filesystem::remove(path);
        if (!c.content.empty()) m_dir.Write("broken.mkv", c.content);

        EXPECT_FALSE(Play(path));

        EXPECT_EQ(m_log.Lines(),
                  (std::vector<std::string>{"Warning: Could not open video file '" + path + "'"}));
        EXPECT_EQ(m_renderer.events,
                  (std::vector<std::string>{"DeleteMovieTexture", "BeginFrame", "EndFrame"}));
    }
}

}  // namespace
