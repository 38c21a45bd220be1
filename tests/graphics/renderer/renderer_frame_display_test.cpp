#include <algorithm>

#include "base/log.h"
#include "base/signal_slot.h"
#include "graphics/renderer/letterbox.h"
#include "graphics/renderer_display_fixture.h"
#include "support/temp_directory.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF;
// The same colours as the renderer takes them: 0xBBGGRR.
constexpr int kRedBgr = 0x0000FF;
constexpr int kGreenBgr = 0x00FF00;
constexpr int kBlueBgr = 0xFF0000;
constexpr int kWhiteBgr = 0xFFFFFF;

using RendererFrameTest = TRendererDisplayTest;

}  // namespace

TEST_F(RendererFrameTest, LetterboxPlacesTheGameInsideTheWindow) {
    struct Case {
        TRenderSize window;
        TRenderSize render;
        bool useTexture;
    } cases[] = {
        {{400, 200}, {200, 200}, true},  {{400, 200}, {200, 200}, false},
        {{200, 300}, {200, 200}, true},  {{200, 300}, {200, 200}, false},
        {{201, 100}, {100, 100}, true},  {{100, 201}, {100, 100}, false},
        {{100, 201}, {100, 100}, true},  {{320, 180}, {320, 240}, true},
        {{320, 180}, {320, 240}, false}, {{64, 48}, {64, 48}, true},
        {{64, 48}, {64, 48}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.window.width << "x" << c.window.height << " game " << c.render.width
                     << "x" << c.render.height << (c.useTexture ? " texture" : " renderbuffer"));
        Open(c.window, c.render, c.useTexture);
        ASSERT_EQ(m_viewport, ComputeLetterbox(c.window, c.render));
        EXPECT_EQ(m_renderer->GetViewport(), m_viewport);
        EXPECT_TRUE(m_renderer->UsesFramebuffer());
        m_renderer->BeginFrame();
        m_renderer->FillRect({0, 0, c.render.width, c.render.height}, kRedBgr, 1.0f);
        m_renderer->EndFrame();

        const TRect& box = m_viewport;
        const int right = box.x + box.width - 1;
        const int bottom = box.y + box.height - 1;
        for (auto [x, y] : {std::pair{box.x, box.y},
                            {right, box.y},
                            {box.x, bottom},
                            {right, bottom},
                            {box.x + box.width / 2, box.y + box.height / 2}}) {
            EXPECT_EQ(WindowPixel(x, y), kRed) << x << "," << y;
        }
        if (box.x > 0) {
            EXPECT_EQ(WindowPixel(box.x - 1, box.y), 0u);
            EXPECT_EQ(WindowPixel(right + 1, bottom), 0u);
        }
        if (box.y > 0) {
            EXPECT_EQ(WindowPixel(box.x, box.y - 1), 0u);
            EXPECT_EQ(WindowPixel(right, bottom + 1), 0u);
        }
        m_renderer.reset();
        m_window.Close();
        if (HasFailure()) return;
    }
}

TEST_F(RendererFrameTest, AFrameThatFillsTheWindowArrivesTheRightWayUp) {
    for (bool useTexture : {true, false}) {
        SCOPED_TRACE(useTexture ? "texture" : "renderbuffer");
        Open({64, 48}, {64, 48}, useTexture);
        m_renderer->BeginFrame();
        m_renderer->FillRect({0, 0, 32, 24}, kRedBgr, 1.0f);
        m_renderer->FillRect({32, 0, 32, 24}, kGreenBgr, 1.0f);
        m_renderer->FillRect({0, 24, 64, 24}, kBlueBgr, 1.0f);
        m_renderer->EndFrame();
        EXPECT_EQ(WindowPixel(0, 0), kRed);
        EXPECT_EQ(WindowPixel(31, 23), kRed);
        EXPECT_EQ(WindowPixel(32, 0), kGreen);
        EXPECT_EQ(WindowPixel(63, 23), kGreen);
        EXPECT_EQ(WindowPixel(0, 24), kBlue);
        EXPECT_EQ(WindowPixel(63, 47), kBlue);
        m_renderer.reset();
        m_window.Close();
    }
}

namespace {

// Draws the game as the master control does for a capture: red above blue.
class TRedOverBlue : public TSignalSlot {
public:
    explicit TRedOverBlue(TGraphicsOGL& renderer) : m_renderer(renderer) {}
    void OnSignal(const TSignalMessage& message, TSignalMessage&) override {
        if (message.type != eSignalDrawFrame) return;
        ++draws;
        const TRenderSize size = m_renderer.GetRenderSize();
        m_renderer.FillRect({0, 0, size.width, size.height / 2}, kRedBgr, 1.0f);
        m_renderer.FillRect({0, size.height / 2, size.width, size.height / 2}, kBlueBgr, 1.0f);
    }
    int draws = 0;

private:
    TGraphicsOGL& m_renderer;
};

}  // namespace

// With a frame source, a frame that fills the window skips the off-screen frame; a capture
// between frames has the source draw the game again, one taken while drawing reads the window.
TEST_F(RendererFrameTest, FramesThatFillTheWindowGoStraightIntoItAndCapturesDrawAgain) {
    for (bool useTexture : {true, false}) {
        SCOPED_TRACE(useTexture ? "texture" : "renderbuffer");
        Open({64, 48}, {64, 48}, useTexture);
        TRedOverBlue source(*m_renderer);
        m_renderer->SetFrameSource(&source);
        EXPECT_TRUE(m_renderer->DrawsIntoWindow());
        m_renderer->BeginFrame();
        m_renderer->FillRect({0, 0, 64, 48}, kGreenBgr, 1.0f);
        const TPictureIO& drawing = Screenshot();
        EXPECT_EQ(FramePixel(drawing, 10, 10), kGreen);
        m_renderer->EndFrame();
        EXPECT_EQ(WindowPixel(0, 0), kGreen);
        EXPECT_EQ(WindowPixel(63, 47), kGreen);
        EXPECT_EQ(source.draws, 0);

        const TPictureIO& between = Screenshot();
        EXPECT_EQ(source.draws, 1);
        ASSERT_EQ(between.GetPixelWidth(), 64);
        EXPECT_EQ(FramePixel(between, 32, 0), kRed);
        EXPECT_EQ(FramePixel(between, 32, 47), kBlue);
        std::unique_ptr<TSpriteGraphics> captured;
        ASSERT_TRUE(m_renderer->CaptureScreen(captured));
        EXPECT_EQ(source.draws, 2);

        // The capture leaves the next frame to the window, the picture the right way up.
        m_renderer->BeginFrame();
        m_renderer->DrawGraphics(captured.get(), {0, 0, 64, 48}, {0, 0, 64, 48}, 1.0f, -1);
        m_renderer->EndFrame();
        EXPECT_EQ(WindowPixel(32, 0), kRed);
        EXPECT_EQ(WindowPixel(32, 47), kBlue);
        m_renderer->FreeGraphics(std::move(captured));
        m_renderer->ReleaseScreenshot();
        m_renderer.reset();
        m_window.Close();
    }
}

TEST_F(RendererFrameTest, LetterboxedFramesKeepTheOffScreenFrameWithAFrameSource) {
    Open({80, 48}, {64, 48});
    TRedOverBlue source(*m_renderer);
    m_renderer->SetFrameSource(&source);
    EXPECT_FALSE(m_renderer->DrawsIntoWindow());
    m_renderer->BeginFrame();
    m_renderer->FillRect({0, 0, 64, 48}, kGreenBgr, 1.0f);
    m_renderer->EndFrame();
    EXPECT_EQ(WindowPixel(40, 24), kGreen);
    EXPECT_EQ(FramePixel(Screenshot(), 32, 24), kGreen);
    EXPECT_EQ(source.draws, 0);
}

// A frame that may differ from the last one only inside a rectangle, drawn whole by its
// caller, shows what a whole frame shows: the oracle is the same drawing begun as a whole
// frame. The bar is translucent, so a pixel drawn twice over would show.
TEST_F(RendererFrameTest, AFrameWithinTheChangedRectangleShowsWhatAWholeFrameShows) {
    for (bool useTexture : {true, false}) {
        SCOPED_TRACE(useTexture ? "texture" : "renderbuffer");
        Open({64, 48}, {64, 48}, useTexture);
        m_renderer->SetTextureFilter(1, 1);
        std::unique_ptr<TSpriteGraphics> background = Create(Pattern(60, 40, 4), 60, 40, 4);
        std::vector<uint8_t> translucent = Solid(40, 6, 4, 0x20C040);
        for (size_t i = 3; i < translucent.size(); i += 4) translucent[i] = 128;
        std::unique_ptr<TSpriteGraphics> bar = Create(translucent, 40, 6, 4);
        auto drawStep = [&](int step) {
            Draw(*background, 2, 4);
            if (step == 0) return;
            m_renderer->DrawGraphics(bar.get(), {0, 0, 10 * step, 6}, {8, 30, 10 * step, 6},
                                     1.0f, -1);
        };
        m_renderer->BeginFrame();
        drawStep(0);
        m_renderer->EndFrame();
        for (int step = 1; step <= 4; ++step) {
            SCOPED_TRACE(step);
            m_renderer->BeginFrameWithin({8, 30, 10 * step, 6});
            drawStep(step);
            m_renderer->EndFrame();
            const std::vector<uint8_t> kept = m_windowPixels;
            m_renderer->BeginFrame();
            drawStep(step);
            m_renderer->EndFrame();
            const auto differs = std::mismatch(kept.begin(), kept.end(), m_windowPixels.begin());
            ASSERT_TRUE(differs.first == kept.end())
                << "first differing pixel " << (differs.first - kept.begin()) / 4;
        }
        m_renderer->FreeGraphics(std::move(background));
        m_renderer->FreeGraphics(std::move(bar));
        m_renderer.reset();
        m_window.Close();
    }
}

// Outside the rectangle the last frame stays only where the renderer keeps it off screen; a
// frame that goes straight into the window, or one after the clear colour changed, is
// drawn whole, and the frame after a clipped one is whole again.
TEST_F(RendererFrameTest, OnlyAFrameKeptOffScreenIsDrawnWithinTheRectangle) {
    Open({64, 48}, {64, 48});
    auto frame = [&](const TRect& changed, int colour) {
        m_renderer->BeginFrameWithin(changed);
        m_renderer->FillRect({0, 0, 64, 48}, colour, 1.0f);
        m_renderer->EndFrame();
    };
    m_renderer->BeginFrame();
    m_renderer->FillRect({0, 0, 64, 48}, kRedBgr, 1.0f);
    m_renderer->EndFrame();
    frame({8, 8, 16, 8}, kBlueBgr);
    EXPECT_EQ(WindowPixel(8, 8), kBlue);
    EXPECT_EQ(WindowPixel(23, 15), kBlue);
    EXPECT_EQ(WindowPixel(7, 8), kRed);
    EXPECT_EQ(WindowPixel(24, 15), kRed);
    EXPECT_EQ(WindowPixel(8, 16), kRed);

    m_renderer->BeginFrame();
    m_renderer->FillRect({0, 0, 64, 48}, kWhiteBgr, 1.0f);
    m_renderer->EndFrame();
    EXPECT_EQ(WindowPixel(63, 47), kWhite) << "a clipped frame leaves no clipping behind";

    m_renderer->SetClearColor(0x804020);
    frame({0, 0, 1, 1}, kGreenBgr);
    EXPECT_EQ(WindowPixel(40, 40), kGreen) << "after a new clear colour";

    TRedOverBlue source(*m_renderer);
    m_renderer->SetFrameSource(&source);
    frame({0, 0, 1, 1}, kBlueBgr);
    EXPECT_EQ(WindowPixel(40, 40), kBlue) << "straight into the window";
    m_renderer->SetFrameSource(nullptr);
    frame({0, 0, 1, 1}, kRedBgr);
    EXPECT_EQ(WindowPixel(40, 40), kRed) << "the last frame is not off screen";
}

TEST_F(RendererFrameTest, TooSmallTextureLimitLetterboxesWithoutAFramebuffer) {
    TTempDirectory directory;
    const std::string log = directory.File("messages.log");
    TLog::SetFile(std::fopen(log.c_str(), "w"), log);
    Open({320, 240}, {20000, 100});
    TLog::CloseFile();
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    ASSERT_LT(maxTexture, 32768);
    EXPECT_NE(directory.Read("messages.log")
                  .find(fmt::sprintf("Warning: Maximum texture size (%dx%d) is too low for "
                                     "widescreen support.",
                                     maxTexture, maxTexture)),
              std::string::npos);
    EXPECT_FALSE(m_renderer->UsesFramebuffer());
    EXPECT_EQ(m_viewport, (TRect{0, 119, 320, 1}));

    m_renderer->BeginFrame();
    m_renderer->FillRect({0, 0, 20000, 100}, kRedBgr, 1.0f);
    const TPictureIO& frame = Screenshot();
    EXPECT_EQ(frame.GetPixelWidth(), 320);
    EXPECT_EQ(frame.GetPixelHeight(), 1);
    EXPECT_EQ(FramePixel(frame, 160, 0), kRed);
    m_renderer->EndFrame();
    EXPECT_EQ(WindowPixel(160, 119), kRed);
    EXPECT_EQ(WindowPixel(160, 118), 0u);
    EXPECT_EQ(WindowPixel(160, 120), 0u);
}

TEST_F(RendererFrameTest, InitializeRefusesEmptySizes) {
    ASSERT_TRUE(m_window.Open("qvplayer test", 64, 48, false));
    TGraphicsOGL renderer(nullptr, true);
    TRect viewport{1, 2, 3, 4};
    EXPECT_FALSE(renderer.Initialize({64, 48}, {0, 480}, viewport));
    EXPECT_FALSE(renderer.Initialize({64, -1}, {640, 480}, viewport));
}

TEST_F(RendererFrameTest, PrimitivesHitTheirPixels) {
    Open({64, 48}, {64, 48});
    m_renderer->BeginFrame();
    m_renderer->FillRect({4, 4, 10, 6}, kRedBgr, 1.0f);
    m_renderer->DrawRect({20, 4, 10, 8}, kGreenBgr, 1.0f);
    m_renderer->DrawLine({2, 30}, {20, 30}, kBlueBgr, 1.0f);
    m_renderer->DrawPolylines({{30, 20}, {40, 20}, kPolygonSeparator, {30, 30}, {40, 30}},
                              kWhiteBgr, 1.0f);
    m_renderer->DrawPolygons(
        {{45, 20}, {55, 20}, {55, 30}, kPolygonSeparator, {45, 35}, {55, 35}, {55, 45}}, kGreenBgr,
        1.0f);
    const TPictureIO& frame = Screenshot();
    struct Probe {
        int x;
        int y;
        uint32_t colour;
    } probes[] = {
        // The filled rectangle's corners and its outside.
        {4, 4, kRed},
        {13, 9, kRed},
        {14, 4, 0},
        {4, 10, 0},
        {3, 4, 0},
        // The outlined rectangle's sides, not its inside.
        {25, 4, kGreen},
        {25, 11, kGreen},
        {20, 8, kGreen},
        {29, 8, kGreen},
        {25, 8, 0},
        {25, 12, 0},
        {30, 8, 0},
        {10, 30, kBlue},
        {10, 31, 0},
        {10, 29, 0},
        // Two strips, with nothing joining the first one's end to the second one's start.
        {35, 20, kWhite},
        {35, 30, kWhite},
        {35, 25, 0},
        {38, 22, 0},
        // Two closed triangles: their closing edges are drawn.
        {50, 20, kGreen},
        {55, 25, kGreen},
        {50, 25, kGreen},
        {50, 40, kGreen},
        {53, 24, 0},
        {55, 32, 0},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(FramePixel(frame, probe.x, probe.y), probe.colour) << probe.x << "," << probe.y;
    }
}

TEST_F(RendererFrameTest, ScreenshotsAreTheRightWayUpAndOpaque) {
    for (bool useTexture : {true, false}) {
        SCOPED_TRACE(useTexture ? "texture" : "renderbuffer");
        Open({80, 48}, {64, 48}, useTexture);
        m_renderer->BeginFrame();
        m_renderer->FillRect({0, 0, 64, 24}, kRedBgr, 1.0f);
        m_renderer->FillRect({0, 24, 64, 24}, kBlueBgr, 1.0f);
        // Translucent drawing lowers the alpha stored in the frame.
        m_renderer->FillRect({0, 0, 8, 8}, kGreenBgr, 0.5f);
        m_renderer->EndFrame();

        // Read between frames, as scene changes do.
        const TPictureIO& frame = Screenshot();
        ASSERT_EQ(frame.GetPixelWidth(), 64);
        ASSERT_EQ(frame.GetPixelHeight(), 48);
        EXPECT_EQ(FramePixel(frame, 32, 0), kRed);
        EXPECT_EQ(FramePixel(frame, 32, 47), kBlue);
        EXPECT_EQ(frame.GetPixels()[(size_t(47) * 64 + 32) * 4], 0xFF)
            << "last row in memory is the top";
        EXPECT_EQ(FrameAlpha(frame, 2, 2), 0xFF);

        std::unique_ptr<TSpriteGraphics> captured;
        ASSERT_TRUE(m_renderer->CaptureScreen(captured));
        EXPECT_EQ(captured->Width(), 64);
        m_renderer->BeginFrame();
        m_renderer->DrawGraphics(captured.get(), {0, 0, 64, 48}, {0, 0, 64, 48}, 1.0f, -1);
        const TPictureIO& redrawn = Screenshot();
        EXPECT_EQ(FramePixel(redrawn, 32, 0), kRed);
        EXPECT_EQ(FramePixel(redrawn, 32, 47), kBlue);
        // Drawn as an opaque picture, the translucent corner does not let black through.
        EXPECT_EQ(FramePixel(redrawn, 2, 2), FramePixel(frame, 2, 2));
        m_renderer->EndFrame();
        m_renderer->FreeGraphics(std::move(captured));
        m_renderer->ReleaseScreenshot();
        EXPECT_FALSE(m_renderer->GetScreenshot().HasPixels());
        m_renderer.reset();
        m_window.Close();
    }
}

TEST_F(RendererFrameTest, MovieFramesWithOddRowLengthsArriveWhole) {
    Open({64, 48}, {64, 48});
    m_renderer->CreateMovieTexture(7, 5, 1.0, false);
    std::vector<uint8_t> pixels = Pattern(7, 5, 3);
    m_renderer->DrawMovieFrame(pixels.data());
    const TPictureIO& frame = Screenshot();
    // Centred: x from 32 - 3, y from 24 - 2.
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(FramePixel(frame, 29 + x, 22 + y), PatternPixel(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(FramePixel(frame, 28, 22), 0u);
    EXPECT_EQ(WindowPixel(29, 22), PatternPixel(0, 0));
    m_renderer->DeleteMovieTexture();
    m_renderer->DrawMovieFrame(pixels.data());
}

// The movie texture is the picture's own size: a square of the wide side's power of two
// (4096 x 4096 for a 3840 x 160 movie) cost its whole size at every start and size change.
TEST_F(RendererFrameTest, TheMovieTextureHoldsThePictureAlone) {
    Open({64, 48}, {64, 48});
    m_renderer->CreateMovieTexture(3840, 160, 1.0, true);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(width, 3840);
    EXPECT_EQ(height, 160);
    m_renderer->DeleteMovieTexture();
}

// A small movie fitted to the screen is magnified with linear filtering, which at the
// picture's edges reads half a texel beyond them: they keep their own colours, neither a
// ramp into the dark of padding nor a blend with the opposite edge.
TEST_F(RendererFrameTest, AMovieFittedToTheScreenKeepsTheColoursOfItsEdges) {
    Open({64, 48}, {64, 48});
    constexpr int kWidth = 17, kHeight = 9;
    const uint32_t quarters[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};
    std::vector<uint8_t> pixels;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t rgb = quarters[y < kHeight / 2 ? 0 : 1][x < kWidth / 2 ? 0 : 1];
            pixels.insert(pixels.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
        }
    }
    m_renderer->CreateMovieTexture(kWidth, kHeight, 1.0, true);
    m_renderer->DrawMovieFrame(pixels.data());
    const TPictureIO& frame = Screenshot();
    // 64 x 33.9 pixels from row 7.06 on.
    const int top = 8, bottom = 40;
    EXPECT_EQ(FramePixel(frame, 0, top), kRed);
    EXPECT_EQ(FramePixel(frame, 63, top), kGreen);
    EXPECT_EQ(FramePixel(frame, 0, bottom), kBlue);
    EXPECT_EQ(FramePixel(frame, 63, bottom), kWhite);
    EXPECT_EQ(FramePixel(frame, 16, top), kRed);
    EXPECT_EQ(FramePixel(frame, 48, bottom), kWhite);
    m_renderer->DeleteMovieTexture();
}

TEST_F(RendererFrameTest, MultisamplingIsClampedToTheDriversLimit) {
    Open({64, 48}, {64, 48});
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES_EXT, &maxSamples);
    ASSERT_GT(maxSamples, 0);
    EXPECT_EQ(m_renderer->ClampSampleCount(5), std::min(5, int(maxSamples)));
    EXPECT_EQ(m_renderer->ClampSampleCount(64), maxSamples);
}

// A frame that draws nothing is the clear colour from edge to edge, in the window and in
// what is read back after it or while it is drawn; the frame after it is drawn whole, even
// within a rectangle, since the off-screen frame did not keep it.
TEST_F(RendererFrameTest, AnEmptyFrameIsTheClearColourOnTheScreenAndInCaptures) {
    struct Case {
        TRenderSize window;
        TRenderSize render;
        bool useTexture;
    } cases[] = {
        {{80, 48}, {64, 48}, true},
        {{80, 48}, {64, 48}, false},
        {{64, 48}, {64, 48}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height
                                        << (c.useTexture ? " texture" : " renderbuffer"));
        Open(c.window, c.render, c.useTexture);
        const TRect frame{0, 0, c.render.width, c.render.height};
        m_renderer->BeginFrame();
        m_renderer->FillRect(frame, kRedBgr, 1.0f);
        m_renderer->EndFrame();
        m_renderer->SetClearColor(kBlueBgr);
        m_renderer->BeginFrame();
        m_renderer->EndFrame();
        EXPECT_EQ(WindowPixel(0, 0), kBlue);
        EXPECT_EQ(WindowPixel(c.window.width / 2, c.window.height / 2), kBlue);
        EXPECT_EQ(WindowPixel(c.window.width - 1, c.window.height - 1), kBlue);
        EXPECT_EQ(FramePixel(Screenshot(), 32, 24), kBlue);

        m_renderer->BeginFrame();
        EXPECT_EQ(FramePixel(Screenshot(), 32, 24), kBlue);
        m_renderer->FillRect({0, 0, 8, 8}, kGreenBgr, 1.0f);
        m_renderer->EndFrame();
        EXPECT_EQ(WindowPixel(c.window.width / 2, c.window.height / 2), kBlue);

        m_renderer->BeginFrame();
        m_renderer->EndFrame();
        m_renderer->BeginFrameWithin({0, 0, 8, 8});
        m_renderer->FillRect(frame, kRedBgr, 1.0f);
        m_renderer->EndFrame();
        EXPECT_EQ(WindowPixel(c.window.width / 2, c.window.height / 2), kRed);
        m_renderer->ReleaseScreenshot();
        m_renderer.reset();
        m_window.Close();
    }
}

TEST_F(RendererFrameTest, ClearColourFillsTheBars) {
    Open({100, 50}, {50, 50});
    m_renderer->SetClearColor(0x804020);
    m_renderer->BeginFrame();
    m_renderer->EndFrame();
    EXPECT_EQ(WindowPixel(5, 25), 0x204080u);
    EXPECT_EQ(WindowPixel(50, 25), 0x204080u);
}

// The renderer sets the current colour only when it changes. What sets it in between, a
// letterboxed frame copied into the window and a movie frame, must not leave the next
// picture of the same tint drawn untinted.
TEST_F(RendererFrameTest, ATintHoldsAfterWhatSetsTheColourInBetween) {
    Open({64, 48}, {32, 24});
    m_renderer->SetTextureFilter(1, 1);
    auto white = Create(Solid(4, 4, 4, kWhite), 4, 4, 4);
    auto tintedFrame = [&] {
        m_renderer->BeginFrame();
        m_renderer->DrawGraphics(white.get(), {0, 0, 4, 4}, {0, 0, 4, 4}, 1.0f, 0x0080FF);
    };
    const std::vector<uint8_t> moviePixels = Solid(4, 4, 3, kBlue);
    for (const bool movieBetween : {false, true}) {
        SCOPED_TRACE(movieBetween ? "a movie frame" : "the copy into the window");
        tintedFrame();
        m_renderer->EndFrame();
        if (movieBetween) {
            m_renderer->CreateMovieTexture(4, 4, 1.0, false);
            m_renderer->DrawMovieFrame(moviePixels.data());
            m_renderer->DeleteMovieTexture();
        }
        tintedFrame();
        const TPictureIO& frame = Screenshot();
        EXPECT_EQ(FramePixel(frame, 1, 1), 0xFF8000u);
        m_renderer->EndFrame();
    }
    m_renderer->FreeGraphics(std::move(white));
}
