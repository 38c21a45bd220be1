// A frame of 500 pictures drawn through the renderer against bare OpenGL doing the same
// work: the same pictures from the same texture pages at the same places, drawn into a
// framebuffer of the same size and letterboxed into the window by the same textured quad.
// The bare side binds a page only when it changes and draws each run of one page in one
// batch, as the simplest correct loop would. The empty frame is reported separately, against
// a bare clear and finish of the window, and so is a frame of one pixel, against a bare
// clear of the framebuffer, the pixel and the letterbox pass. The frame of 500 pictures must
// stay within 1.2 times the bare loop's CPU time (the median of the frames), the empty frame
// within 1.5 times the bare clear's wall time, which the benchmark checks, with that the
// empty frame was presented each time and shows the clear colour in the whole window.
//
// Each iteration draws one bare frame and one renderer frame, so both see the same machine
// load; the time reported is the renderer's, the counters give both and their ratio.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/bare_framebuffer.h"
#include "support/bench_check.h"
#include "support/bench_display.h"
#include "support/paired_run.h"

namespace {

constexpr int kPictures = 500;
constexpr int kPictureSize = 32;
// How much longer than the bare loop a frame of the pictures may take.
constexpr double kBound = 1.2;
// How much longer than a bare clear of the window the renderer's empty frame may take.
constexpr double kEmptyFrameBound = 1.5;

TPoint Position(int i) {
    const int width = TBenchDisplay::kRenderWidth - kPictureSize;
    const int height = TBenchDisplay::kRenderHeight - kPictureSize;
    return {(i * 37) % width, (i * 53) % height};
}

// The pictures, on the renderer's shared pages, and the bare side's framebuffer.
struct TScene {
    TScene() {
        TBenchDisplay& display = TBenchDisplay::Get();
        if (!display.ready)
            return;
        for (int i = 0; i < kPictures; ++i) {
            std::vector<uint8_t> pixels(kPictureSize * kPictureSize * 4, uint8_t(i));
            std::unique_ptr<TSpriteGraphics> graphics;
            if (!display.renderer->CreateGraphics(graphics, pixels.data(), kPictureSize,
                                                  kPictureSize, 4, kPictureSize * 4, false)) {
                return;
            }
            pictures.push_back(std::move(graphics));
        }
        // The renderer's frame uploads what its pages still hold in staging.
        DrawThroughRenderer();
        ready = bare.Ready() && glGetError() == GL_NO_ERROR;
    }
    ~TScene() {
        TBenchDisplay& display = TBenchDisplay::Get();
        for (auto& picture : pictures) display.renderer->FreeGraphics(std::move(picture));
    }

    static TScene& Get() {
        static TScene scene;
        return scene;
    }

    void DrawThroughRenderer() {
        TGraphicsOGL& renderer = *TBenchDisplay::Get().renderer;
        const TRect source{0, 0, kPictureSize, kPictureSize};
        renderer.BeginFrame();
        for (int i = 0; i < int(pictures.size()); ++i) {
            const TPoint at = Position(i);
            renderer.DrawGraphics(pictures[size_t(i)].get(), source,
                                  {at.x, at.y, kPictureSize, kPictureSize}, 1.0f, -1);
        }
        renderer.EndFrame();
    }

    void DrawBare() {
        TGraphicsOGL& renderer = *TBenchDisplay::Get().renderer;
        bare.Begin();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4ub(255, 255, 255, 255);
        int64_t bound = -1;
        for (int i = 0; i < int(pictures.size()); ++i) {
            const TSpriteGraphics& picture = *pictures[size_t(i)];
            const TTile& tile = picture.Tiles().front();
            const int64_t texture = renderer.GetTextureId(&picture);
            if (texture != bound) {
                if (bound >= 0)
                    glEnd();
                glBindTexture(GL_TEXTURE_2D, GLuint(texture));
                glBegin(GL_QUADS);
                bound = texture;
            }
            const TTexturePage& page = renderer.GetTexturePage(tile.page);
            const float u0 = (tile.u + 1.0f) / page.width;
            const float v0 = (tile.v + 1.0f) / page.height;
            const float u1 = u0 + float(kPictureSize) / page.width;
            const float v1 = v0 + float(kPictureSize) / page.height;
            const TPoint at = Position(i);
            AddTexturedQuad(float(at.x), float(at.y), float(at.x + kPictureSize),
                            float(at.y + kPictureSize), u0, v0, u1, v1);
        }
        if (bound >= 0)
            glEnd();
        bare.Present();
    }

    std::vector<std::unique_ptr<TSpriteGraphics>> pictures;
    TBareFramebuffer bare;
    bool ready = false;
};

bool Ready(benchmark::State& state) {
    return BenchCheck(state, TBenchDisplay::Get().ready && TScene::Get().ready,
                      "needs a display with OpenGL (run under xvfb-run)");
}

// The pictures share the pages: far fewer pages than pictures, or the comparison would
// not be of shared pages.
void BM_Frame500Pictures(benchmark::State& state) {
    if (!Ready(state))
        return;
    TScene& scene = TScene::Get();
    const int pages = TBenchDisplay::Get().renderer->GetTexturePageCount();
    if (!BenchCheck(state, pages > 0 && pages * 10 < kPictures, "pictures do not share pages")) {
        return;
    }
    RunPaired(
        state, [&] { scene.DrawBare(); }, [&] { scene.DrawThroughRenderer(); });
    // The bound holds for the frames' CPU time, which a busy machine does not stretch.
    const double ratio = state.counters["cpu_ratio_vs_bare"];
    if (!state.error_occurred()) {
        BenchCheck(state, ratio <= kBound,
                   "the renderer took " + std::to_string(ratio) +
                       " times the bare loop's CPU "
                       "time (wall " +
                       std::to_string(state.counters["ours_ms"].value) + " ms against " +
                       std::to_string(state.counters["bare_ms"].value) + " ms)");
    }
}
BENCHMARK(BM_Frame500Pictures)->UseManualTime()->Unit(benchmark::kMillisecond);

// Whether the renderer's empty frame covers the whole window with the clear colour: the
// window is filled with another colour first, then one empty frame is presented, and the
// window's corners and centre are read back.
bool PresentsTheClearColour(TGraphicsOGL& renderer) {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.SetClearColor(0x804020);
    renderer.BeginFrame();
    renderer.EndFrame();
    bool covered = true;
    glReadBuffer(GL_BACK);
    for (auto [x, y] : {std::pair{0, 0},
                        {TBenchDisplay::kWindowWidth - 1, 0},
                        {0, TBenchDisplay::kWindowHeight - 1},
                        {TBenchDisplay::kWindowWidth / 2, TBenchDisplay::kWindowHeight / 2},
                        {TBenchDisplay::kWindowWidth - 1, TBenchDisplay::kWindowHeight - 1}}) {
        uint8_t pixel[3] = {};
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
        covered = covered && pixel[0] == 0x20 && pixel[1] == 0x40 && pixel[2] == 0x80;
    }
    renderer.SetClearColor(0);
    return covered;
}

void BM_EmptyFrame(benchmark::State& state) {
    if (!Ready(state))
        return;
    TGraphicsOGL& renderer = *TBenchDisplay::Get().renderer;
    const uint64_t framesBefore = renderer.GetPresentedFrames();
    RunPaired(
        state,
        [] {
            glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            glFinish();
        },
        [&] {
            renderer.BeginFrame();
            renderer.EndFrame();
        });
    if (state.error_occurred())
        return;
    if (!BenchCheck(state,
                    renderer.GetPresentedFrames() - framesBefore == uint64_t(state.iterations()),
                    "the renderer did not present a frame in every iteration") ||
        !BenchCheck(state, PresentsTheClearColour(renderer),
                    "the renderer's empty frame did not show the clear colour in the whole "
                    "window")) {
        return;
    }
    const double ratio = state.counters["ratio_vs_bare"];
    BenchCheck(state, ratio <= kEmptyFrameBound,
               "the empty frame took " + std::to_string(ratio) + " times the bare clear (" +
                   std::to_string(state.counters["ours_ms"].value) + " ms against " +
                   std::to_string(state.counters["bare_ms"].value) + " ms)");
}
BENCHMARK(BM_EmptyFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// The frame's fixed cost when anything at all is drawn: one pixel, which takes the frame
// through the off-screen frame and the letterbox pass, against a bare clear of the
// framebuffer, the same pixel and the letterbox pass.
void BM_EmptyFrameLetterboxed(benchmark::State& state) {
    if (!Ready(state))
        return;
    TScene& scene = TScene::Get();
    TGraphicsOGL& renderer = *TBenchDisplay::Get().renderer;
    RunPaired(
        state,
        [&] {
            scene.bare.Begin();
            glDisable(GL_TEXTURE_2D);
            glColor4ub(255, 255, 255, 255);
            glBegin(GL_QUADS);
            glVertex2f(0.0f, 0.0f);
            glVertex2f(1.0f, 0.0f);
            glVertex2f(1.0f, 1.0f);
            glVertex2f(0.0f, 1.0f);
            glEnd();
            glEnable(GL_TEXTURE_2D);
            scene.bare.Present();
        },
        [&] {
            renderer.BeginFrame();
            renderer.FillRect({0, 0, 1, 1}, 0xFFFFFF, 1.0f);
            renderer.EndFrame();
        });
}
BENCHMARK(BM_EmptyFrameLetterboxed)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
