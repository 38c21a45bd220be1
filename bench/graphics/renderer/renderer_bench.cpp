// Frame time of drawing 500 textured pictures through the renderer, against a bare OpenGL
// loop drawing the same 500 quads from one texture; the renderer's run reports the ratio.
//
// Needs a display with OpenGL. Under Xvfb with Mesa's software rendering:
//   xvfb-run -a -s "-screen 0 1920x1080x24" env LIBGL_ALWAYS_SOFTWARE=1
//       build/bench/qv_graphics_bench
// Build without sanitizers (-DQV_SANITIZE=OFF -DCMAKE_BUILD_TYPE=Release) for real numbers.
// Both loops end each frame with glFinish instead of a buffer swap, so the drawing is timed
// and no vertical retrace is waited for.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "graphics/renderer/graphics_ogl.h"
#include "platform/game_window.h"
#include "platform/sdl_system.h"

namespace {

constexpr int kPictures = 500;
constexpr int kPictureSize = 32;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The window, the renderer and the pictures, made once for every benchmark of the run.
struct TBenchDisplay {
    TBenchDisplay() {
        std::string error;
        if (!SdlSystem::Init(error)) return;
        if (!window.Open("qvplayer benchmark", kWidth, kHeight, false)) return;
        renderer = std::make_unique<TGraphicsOGL>([] { glFinish(); }, true);
        TRect viewport;
        if (!renderer->Initialize({kWidth, kHeight}, {kWidth, kHeight}, viewport)) return;
        for (int i = 0; i < kPictures; ++i) {
            std::vector<uint8_t> pixels(kPictureSize * kPictureSize * 4, uint8_t(i));
            std::unique_ptr<TSpriteGraphics> graphics;
            if (!renderer->CreateGraphics(graphics, pixels.data(), kPictureSize, kPictureSize, 4,
                                          kPictureSize * 4, false)) {
                return;
            }
            pictures.push_back(std::move(graphics));
        }
        ready = true;
    }
    ~TBenchDisplay() {
        for (auto& picture : pictures) renderer->FreeGraphics(std::move(picture));
        renderer.reset();
        window.Close();
        // SDL itself ends with the process: quitting it unloads Mesa's driver, whose
        // allocations a sanitizer build would then report as leaks.
    }

    static TPoint Position(int i) {
        return {(i * 37) % (kWidth - kPictureSize), (i * 53) % (kHeight - kPictureSize)};
    }

    TGameWindow window;
    std::unique_ptr<TGraphicsOGL> renderer;
    std::vector<std::unique_ptr<TSpriteGraphics>> pictures;
    bool ready = false;
};

TBenchDisplay& Display() {
    static TBenchDisplay display;
    return display;
}

double g_bareFrameSeconds = 0.0;

template <typename Frame>
double TimeFrames(benchmark::State& state, Frame frame) {
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) frame();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return state.iterations() ? elapsed.count() / double(state.iterations()) : 0.0;
}

void BM_BareOpenGLFrame(benchmark::State& state) {
    TBenchDisplay& display = Display();
    if (!display.ready) {
        state.SkipWithError("needs a display with OpenGL (run under xvfb-run)");
        return;
    }
    std::vector<uint8_t> pixels(kPictureSize * kPictureSize * 4, 128);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPictureSize, kPictureSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glViewport(0, 0, kWidth, kHeight);
    g_bareFrameSeconds = TimeFrames(state, [&] {
        glClear(GL_COLOR_BUFFER_BIT);
        glBindTexture(GL_TEXTURE_2D, texture);
        glColor4ub(255, 255, 255, 255);
        glBegin(GL_QUADS);
        for (int i = 0; i < kPictures; ++i) {
            const TPoint at = TBenchDisplay::Position(i);
            const float x0 = float(at.x);
            const float y0 = float(at.y);
            const float x1 = x0 + kPictureSize;
            const float y1 = y0 + kPictureSize;
            glTexCoord2f(0.0f, 0.0f);
            glVertex2f(x0, y0);
            glTexCoord2f(1.0f, 0.0f);
            glVertex2f(x1, y0);
            glTexCoord2f(1.0f, 1.0f);
            glVertex2f(x1, y1);
            glTexCoord2f(0.0f, 1.0f);
            glVertex2f(x0, y1);
        }
        glEnd();
        glFinish();
    });
    glDeleteTextures(1, &texture);
    state.counters["frame_ms"] = g_bareFrameSeconds * 1000.0;
}

void BM_RendererFrame500Pictures(benchmark::State& state) {
    TBenchDisplay& display = Display();
    if (!display.ready) {
        state.SkipWithError("needs a display with OpenGL (run under xvfb-run)");
        return;
    }
    TGraphicsOGL& renderer = *display.renderer;
    const TRect source{0, 0, kPictureSize, kPictureSize};
    const double seconds = TimeFrames(state, [&] {
        renderer.BeginFrame();
        for (int i = 0; i < kPictures; ++i) {
            const TPoint at = TBenchDisplay::Position(i);
            renderer.DrawGraphics(display.pictures[i].get(), source,
                                  {at.x, at.y, kPictureSize, kPictureSize}, 1.0f, -1);
        }
        renderer.EndFrame();
    });
    state.counters["frame_ms"] = seconds * 1000.0;
    if (g_bareFrameSeconds > 0.0) state.counters["ratio_vs_bare"] = seconds / g_bareFrameSeconds;
}

// The renderer's own cost of a frame without pictures: clearing the framebuffer and
// letterboxing it into the window.
void BM_RendererEmptyFrame(benchmark::State& state) {
    TBenchDisplay& display = Display();
    if (!display.ready) {
        state.SkipWithError("needs a display with OpenGL (run under xvfb-run)");
        return;
    }
    const double seconds = TimeFrames(state, [&] {
        display.renderer->BeginFrame();
        display.renderer->EndFrame();
    });
    state.counters["frame_ms"] = seconds * 1000.0;
}

}  // namespace

// The bare loop runs first: the renderer's run divides by its frame time.
BENCHMARK(BM_BareOpenGLFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RendererFrame500Pictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RendererEmptyFrame)->Unit(benchmark::kMillisecond);
