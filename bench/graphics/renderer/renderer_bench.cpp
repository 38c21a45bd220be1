// A frame of 500 pictures drawn through the renderer against bare OpenGL doing the same
// work: the same pictures from the same texture pages at the same places, drawn into a
// framebuffer of the same size and letterboxed into the window by the same textured quad.
// The bare side binds a page only when it changes and draws each run of one page in one
// batch, as the simplest correct loop would. The empty frame (clear, letterbox, finish) is
// reported separately, against a bare clear and finish of the window and against a bare
// clear of the framebuffer with the letterbox pass.
//
// Each iteration draws one bare frame and one renderer frame, so both see the same machine
// load; the time reported is the renderer's, the counters give both and their ratio.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "graphics/renderer/gl_quad.h"
#include "support/bench_check.h"
#include "support/bench_display.h"

namespace {

using TClockType = std::chrono::steady_clock;

constexpr int kPictures = 500;
constexpr int kPictureSize = 32;

double Seconds(TClockType::time_point start) {
    return std::chrono::duration<double>(TClockType::now() - start).count();
}

int NextPowerOfTwo(int value) {
    int power = 1;
    while (power < value) power *= 2;
    return power;
}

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
        textureWidth = NextPowerOfTwo(TBenchDisplay::kRenderWidth);
        textureHeight = NextPowerOfTwo(TBenchDisplay::kRenderHeight);
        glGenTextures(1, &frameTexture);
        glBindTexture(GL_TEXTURE_2D, frameTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, textureWidth, textureHeight, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffersEXT(1, &framebuffer);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                                  frameTexture, 0);
        const bool complete =
            glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        // The renderer's frame uploads what its pages still hold in staging.
        DrawThroughRenderer();
        ready = complete && glGetError() == GL_NO_ERROR;
    }
    ~TScene() {
        TBenchDisplay& display = TBenchDisplay::Get();
        for (auto& picture : pictures) display.renderer->FreeGraphics(std::move(picture));
        if (framebuffer)
            glDeleteFramebuffersEXT(1, &framebuffer);
        if (frameTexture)
            glDeleteTextures(1, &frameTexture);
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
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
        Project(TBenchDisplay::kRenderWidth, TBenchDisplay::kRenderHeight);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glClear(GL_COLOR_BUFFER_BIT);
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
        Present();
    }

    // The frame letterboxed into the window, as the renderer's last pass does it.
    void Present() {
        const TRect& box = TBenchDisplay::Get().viewport;
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        Project(TBenchDisplay::kWindowWidth, TBenchDisplay::kWindowHeight);
        glBindTexture(GL_TEXTURE_2D, frameTexture);
        glBlendFunc(GL_ONE, GL_ZERO);
        const float right = float(TBenchDisplay::kRenderWidth) / float(textureWidth);
        const float top = float(TBenchDisplay::kRenderHeight) / float(textureHeight);
        DrawTexturedQuad(float(box.x), float(box.y), float(box.x + box.width),
                         float(box.y + box.height), 0.0f, top, right, 0.0f);
        glFinish();
    }

    static void Project(int width, int height) {
        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, double(width), double(height), 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
    }

    std::vector<std::unique_ptr<TSpriteGraphics>> pictures;
    GLuint framebuffer = 0;
    GLuint frameTexture = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    bool ready = false;
};

// Runs a bare and a renderer frame per iteration and reports both.
template <typename Bare, typename Ours>
void RunPaired(benchmark::State& state, Bare bare, Ours ours) {
    double bareSeconds = 0.0;
    double oursSeconds = 0.0;
    for (auto _ : state) {
        TClockType::time_point start = TClockType::now();
        bare();
        bareSeconds += Seconds(start);
        start = TClockType::now();
        ours();
        const double seconds = Seconds(start);
        oursSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    if (!BenchCheck(state, glGetError() == GL_NO_ERROR, "OpenGL reported an error"))
        return;
    const double iterations = double(state.iterations());
    state.counters["ours_ms"] = oursSeconds * 1000.0 / iterations;
    state.counters["bare_ms"] = bareSeconds * 1000.0 / iterations;
    state.counters["ratio_vs_bare"] = bareSeconds > 0.0 ? oursSeconds / bareSeconds : 0.0;
}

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
}
BENCHMARK(BM_Frame500Pictures)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EmptyFrame(benchmark::State& state) {
    if (!Ready(state))
        return;
    TGraphicsOGL& renderer = *TBenchDisplay::Get().renderer;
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
}
BENCHMARK(BM_EmptyFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same empty frame against a bare clear of the framebuffer and the letterbox pass.
void BM_EmptyFrameLetterboxed(benchmark::State& state) {
    if (!Ready(state))
        return;
    TScene& scene = TScene::Get();
    TGraphicsOGL& renderer = *TBenchDisplay::Get().renderer;
    RunPaired(
        state,
        [&] {
            glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, scene.framebuffer);
            glClear(GL_COLOR_BUFFER_BIT);
            scene.Present();
        },
        [&] {
            renderer.BeginFrame();
            renderer.EndFrame();
        });
}
BENCHMARK(BM_EmptyFrameLetterboxed)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
