#include <gtest/gtest.h>

#include <algorithm>

#include "mmedialib/video/movie_test_fixture.h"

namespace {

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

struct TShapeCase {
    const char* codec;
    const char* format;
    int width;
    int height;
};

// Movies of everyday sizes, and a few odd ones, in the codecs and containers films come in:
// each is played whole, and every pixel of every picture is its colour, the rows' ends and
// the last row included. The converter's fast paths work in blocks of pixels, which once
// overran the picture of about half of all widths and left the last pixels of others out.
TEST_F(MovieTest, EveryPixelOfEveryPictureIsShownWhateverTheMoviesSize) {
    const TShapeCase cases[] = {
        {"libx264", "mp4", 426, 240},     {"libx264", "matroska", 360, 640},
        {"mpeg4", "avi", 120, 160},       {"mpeg4", "matroska", 200, 120},
        {"mpeg4", "mpegts", 600, 338},    {"libx264", "matroska", 1080, 608},
        {"mjpeg", "matroska", 854, 480},  {"libx264", "matroska", 1366, 768},
        {"ffv1", "matroska", 97, 61},     {"ffv1", "matroska", 2, 2},
        {"mjpeg", "avi", 202, 114},       {"mpeg4", "matroska", 64, 48},
        {"libx264", "matroska", 3840, 160},
    };
    const std::vector<uint32_t> colours = {kRed, kGreen, kBlue};
    for (const TShapeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.codec << " " << c.format << " " << c.width << "x"
                                        << c.height);
        m_renderer.events.clear();
        m_renderer.frameColours.clear();
        m_renderer.pixelsOffColour.clear();
        MovieWriter::TMovie movie;
        movie.videoCodec = c.codec;
        movie.format = c.format;
        // Slow enough that no picture comes late, however long a large one takes.
        movie.framesPerSecond = 2;
        movie.frames = MovieWriter::ColourFrames(colours, 3, c.width, c.height);
        const std::string path = Write("shape.movie", movie);

        ASSERT_TRUE(Play(path)) << ::testing::PrintToString(m_log.Lines());

        EXPECT_EQ(m_renderer.events.front(),
                  fmt::format("Texture {}x{} fit=1", c.width, c.height));
        EXPECT_EQ(ColourRuns(m_renderer.frameColours, colours), (std::vector<int>{0, 1, 2}))
            << LastMoviePlayback().picturesShown << " shown, " << LastMoviePlayback().picturesDropped
            << " dropped";
        EXPECT_EQ(m_renderer.pixelsOffColour, std::vector<size_t>(m_renderer.frameColours.size()));
    }
}

// A movie whose time starts late (a cut film, a transport stream) plays in step from its
// first picture: it is shown at once, and the pictures keep with the sound.
TEST_F(MovieTest, AMovieWhoseTimeStartsLateIsInStepFromItsFirstPicture) {
    const char* formats[] = {"matroska", "mpegts"};
    for (const char* format : formats) {
        SCOPED_TRACE(format);
        m_renderer.frameColours.clear();
        MovieWriter::TMovie movie = ColourMovie({kRed, kGreen, kBlue, kYellow}, 20, 2.0);
        movie.format = format;
        movie.startSeconds = 1.5;
        const std::string path = Write("late.movie", movie);

        ASSERT_TRUE(Play(path)) << ::testing::PrintToString(m_log.Lines());

        EXPECT_GE(LastMoviePlayback().picturesShown, 19);
        EXPECT_EQ(LastMoviePlayback().picturesDropped, 0);
        EXPECT_LT(LastMoviePlayback().largestOffset, 0.25);
        EXPECT_EQ(ColourRuns(m_renderer.frameColours, {kRed, kGreen, kBlue, kYellow}),
                  (std::vector<int>{0, 1, 2, 3}));
    }
}

struct TAspectCase {
    const char* format;
    int num;
    int den;
    double pixelAspect;
};

// Pixels need not be square: a 720 x 480 movie of pixels 32:27 wide is 16:9, not 3:2. The
// shape comes from the container where it tells it, else from the pictures.
TEST_F(MovieTest, AMovieOfPixelsThatAreNotSquareIsShownInItsOwnShape) {
    const TAspectCase cases[] = {
        {"matroska", 32, 27, 32.0 / 27.0},
        {"mp4", 32, 27, 32.0 / 27.0},
        {"mpegts", 8, 9, 8.0 / 9.0},
        {"matroska", 0, 0, 1.0},
    };
    for (const TAspectCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.num << ":" << c.den);
        m_renderer.pixelAspects.clear();
        MovieWriter::TMovie movie;
        movie.format = c.format;
        movie.frames = MovieWriter::ColourFrames({kRed}, 3, 720, 480);
        movie.pixelAspectNum = c.num;
        movie.pixelAspectDen = c.den;
        const std::string path = Write("aspect.movie", movie);

        ASSERT_TRUE(Play(path)) << ::testing::PrintToString(m_log.Lines());

        ASSERT_EQ(m_renderer.pixelAspects.size(), 1u);
        // Matroska keeps the shape as a display width in whole pixels.
        EXPECT_NEAR(m_renderer.pixelAspects[0], c.pixelAspect, 1e-3);
    }
}

// Pictures larger than the renderer's movie texture cannot be shown: the movie is refused
// with a message, before a picture of that size is made; a size change midway to such a
// size ends it the same way.
TEST_F(MovieTest, PicturesLargerThanTheRendererShowsAreRefusedWithAMessage) {
    m_renderer.SetMaxMovieSize(64);
    MovieWriter::TMovie movie = ColourMovie({kRed}, 10, 0);
    movie.frames = MovieWriter::ColourFrames({kRed}, 10, 96, 32);
    const std::string tooWide = Write("wide.mkv", movie);
    movie.videoCodec = "mjpeg";
    movie.frames = MovieWriter::ColourFrames({kRed}, 5, 64, 48);
    for (const MovieWriter::TFrame& frame : MovieWriter::ColourFrames({kBlue}, 5, 96, 32)) {
        movie.frames.push_back(frame);
    }
    const std::string growing = Write("growing.mkv", movie);

    EXPECT_FALSE(Play(tooWide));
    EXPECT_TRUE(Contains(m_log.Lines(), "Error: Video file '" + tooWide +
                                            "' has pictures of 96x32, larger than the 64x64 "
                                            "this renderer shows"))
        << ::testing::PrintToString(m_log.Lines());
    EXPECT_TRUE(m_renderer.frameColours.empty());

    m_log.Clear();
    EXPECT_FALSE(Play(growing));
    EXPECT_TRUE(Contains(m_log.Lines(), "Error: Video file '" + growing +
                                            "' has pictures of 96x32, larger than the 64x64 "
                                            "this renderer shows"))
        << ::testing::PrintToString(m_log.Lines());
    EXPECT_EQ(ColourRuns(m_renderer.frameColours, {kRed, kBlue}), (std::vector<int>{0}));
}

}  // namespace
