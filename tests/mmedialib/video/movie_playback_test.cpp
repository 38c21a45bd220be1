#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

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

// The pictures keep to their times: 20 frames at 10 a second take about two seconds, never
// less; the upper bound leaves a busy machine room and still tells a movie that stalls.
TEST_F(MovieTest, PicturesAreShownAtTheMoviesPace) {
    const std::string path = Write("colours.mkv", ColourMovie(kColours, 20, 2.0));
    const auto start = steady_clock::now();
    ASSERT_TRUE(Play(path));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - start);
    EXPECT_GE(took.count(), 1800);
    EXPECT_LE(took.count(), 6000);
}

// Once the sound has ended the pictures keep their own time: one second of sound under four
// of pictures takes four seconds, not the seven of pictures waiting for a sound that stands
// still (the upper bound leaves a busy machine what room that allows).
TEST_F(MovieTest, PicturesOutlastingTheSoundKeepTheirPace) {
    const std::string path = Write("short-sound.mkv", ColourMovie(kColours, 40, 1.0));
    const auto start = steady_clock::now();
    ASSERT_TRUE(Play(path));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - start);
    EXPECT_GE(took.count(), 3800);
    EXPECT_LE(took.count(), 6500);
    EXPECT_GE(LastMoviePlayback().picturesShown, 39);
    EXPECT_EQ(ColourRuns(m_renderer.frameColours, kColours), (std::vector<int>{0, 1, 2, 3}));
}

// The sound waits for the first picture to be on the screen, however long that takes: it
// once started with the movie, and the pictures stayed that far behind it.
TEST_F(MovieTest, TheSoundStartsWithTheFirstPictureShownHoweverLongThatTakes) {
    const std::string path = Write("colours.mkv", ColourMovie(kColours, 20, 2.0));
    m_renderer.firstFrameTakes = std::chrono::milliseconds(500);

    ASSERT_TRUE(Play(path));

    EXPECT_GE(LastMoviePlayback().picturesShown, 19);
    EXPECT_LT(LastMoviePlayback().largestOffset, 0.15);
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

// A file that shrinks under the player fails to read: what was read is shown, and the movie
// ends at once as not played, with the reason.
TEST_F(MovieTest, AMovieCutShortWhileItPlaysFailsWithTheReason) {
    MovieWriter::TMovie movie = ColourMovie(kColours, 40, 0);
    movie.frames = MovieWriter::ColourFrames(kColours, 40, 320, 240);
    movie.pattern = true;
    const std::string path = Write("shrinking.mkv", movie);
    std::thread cutter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    });
    const bool played = Play(path);
    cutter.join();

    EXPECT_FALSE(played);
    EXPECT_GT(m_renderer.frameColours.size(), 4u);
    EXPECT_LT(m_renderer.frameColours.size(), 30u);
    ASSERT_FALSE(m_log.Lines().empty());
    EXPECT_EQ(m_log.Lines().back(),
              "Warning: Could not read video file '" + path + "': Input/output error");
    EXPECT_EQ(LastEvents(m_renderer.events, 3),
              (std::vector<std::string>{"DeleteMovieTexture", "BeginFrame", "EndFrame"}));
}

// A movie of which no picture decodes has not been played.
TEST_F(MovieTest, AMovieWithoutADecodablePictureFails) {
    const std::string path = Write("garbled.mkv", ColourMovie(kColours, 20, 0));
    std::string bytes = m_dir.Read("garbled.mkv");
    // The header stays; from the first cluster's first picture on, the bytes are noise.
    const size_t cluster = bytes.find("\x1F\x43\xB6\x75");
    ASSERT_NE(cluster, std::string::npos);
    for (size_t i = cluster + 16; i < bytes.size(); ++i) bytes[i] = char(i * 37 + 11);
    m_dir.Write("garbled.mkv", bytes);

    EXPECT_FALSE(Play(path));
    EXPECT_TRUE(m_renderer.frameColours.empty());
    ASSERT_FALSE(m_log.Lines().empty());
    EXPECT_EQ(m_log.Lines().back(),
              "Warning: Could not decode any picture of video file '" + path + "'");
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

        // FFmpeg's own reasons come first.
        const std::vector<std::string> lines = m_log.Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "Warning: Could not open video file '" + path + "'");
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            EXPECT_NE(lines[i].find(": FFmpeg: "), std::string::npos) << lines[i];
        }
        EXPECT_EQ(m_renderer.events,
                  (std::vector<std::string>{"DeleteMovieTexture", "BeginFrame", "EndFrame"}));
    }
}

}  // namespace
