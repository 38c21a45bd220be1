// Making graphics for 1,000, 5,000 and 20,000 pictures through the renderer (tiles placed on
// shared texture pages, pixels copied into them) against creating one texture per picture
// with bare OpenGL. Pictures become graphics on the main thread while the game runs, so the
// cost of one must not grow with the number already made: the ratio must stay within 1.3 at
// every size, which the benchmark checks. Each iteration runs both sides, in turn first, and
// both end with glFinish. The pictures are all of one size (the second argument 0), as an
// animation's frames are, or of a mix of sizes (1), whose small pictures fill the gaps of
// pages made long before, whose earlier tiles must survive.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "support/bench_check.h"
#include "support/bench_display.h"

namespace {

using TClockType = std::chrono::steady_clock;

struct TSize {
    int width;
    int height;
};

// Animation frames and objects of a few recurring sizes, and one wider than a page.
constexpr TSize kSizes[] = {{64, 48}, {32, 32}, {100, 100}, {48, 64}, {300, 80}, {20, 120}};
constexpr size_t kSizeCount = sizeof(kSizes) / sizeof(kSizes[0]);
constexpr double kBound = 1.3;

TSize SizeOf(int picture, bool mixed) {
    return kSizes[mixed ? size_t(picture) % kSizeCount : 0];
}

double Seconds(TClockType::time_point start) {
    return std::chrono::duration<double>(TClockType::now() - start).count();
}

// The renderer's side; false when a picture got no graphics.
bool CreateThroughRenderer(TGraphicsOGL& renderer, int count, bool mixed,
                           const std::vector<uint8_t>& pixels, double& seconds) {
    std::vector<std::unique_ptr<TSpriteGraphics>> pictures(static_cast<size_t>(count));
    bool made = true;
    const TClockType::time_point start = TClockType::now();
    for (int i = 0; i < count; ++i) {
        const TSize size = SizeOf(i, mixed);
        made = renderer.CreateGraphics(pictures[size_t(i)], pixels.data(), size.width, size.height,
                                       4, size.width * 4, false) &&
               made;
    }
    glFinish();
    seconds = Seconds(start);
    for (auto& picture : pictures) {
        made = made && picture && !picture->Tiles().empty();
        renderer.FreeGraphics(std::move(picture));
    }
    return made && renderer.GetTexturePageCount() > 0;
}

// The bare side: one texture per picture; false on an OpenGL error.
bool CreateBare(int count, bool mixed, const std::vector<uint8_t>& pixels, double& seconds) {
    std::vector<GLuint> textures(static_cast<size_t>(count));
    const TClockType::time_point start = TClockType::now();
    glGenTextures(count, textures.data());
    for (int i = 0; i < count; ++i) {
        const TSize size = SizeOf(i, mixed);
        glBindTexture(GL_TEXTURE_2D, textures[size_t(i)]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.width, size.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels.data());
    }
    glFinish();
    seconds = Seconds(start);
    const bool made = glGetError() == GL_NO_ERROR;
    glDeleteTextures(count, textures.data());
    return made;
}

void BM_CreatePictures(benchmark::State& state) {
    TBenchDisplay& display = TBenchDisplay::Get();
    if (!BenchCheck(state, display.ready, "needs a display with OpenGL (run under xvfb-run)")) {
        return;
    }
    const int count = int(state.range(0));
    const bool mixed = state.range(1) != 0;
    std::vector<uint8_t> pixels(300 * 120 * 4, 0x5A);
    double ours = 0.0;
    double bare = 0.0;
    bool bareFirst = false;
    for (auto _ : state) {
        double oursSeconds = 0.0;
        double bareSeconds = 0.0;
        auto runOurs = [&] {
            return BenchCheck(
                state, CreateThroughRenderer(*display.renderer, count, mixed, pixels, oursSeconds),
                "the renderer failed to make a picture's graphics");
        };
        auto runBare = [&] {
            return BenchCheck(state, CreateBare(count, mixed, pixels, bareSeconds),
                              "bare OpenGL failed to create a texture");
        };
        const bool ran = bareFirst ? runBare() && runOurs() : runOurs() && runBare();
        if (!ran) break;
        bareFirst = !bareFirst;
        ours += oursSeconds;
        bare += bareSeconds;
        state.SetIterationTime(oursSeconds);
    }
    if (state.iterations() == 0)
        return;
    const double iterations = double(state.iterations());
    state.counters["ours_ms"] = ours * 1000.0 / iterations;
    state.counters["bare_ms"] = bare * 1000.0 / iterations;
    state.counters["ratio_vs_bare"] = bare > 0.0 ? ours / bare : 0.0;
    BenchCheck(state, ours <= kBound * bare,
               "the renderer took " + std::to_string(ours / bare) + " times bare OpenGL");
}
BENCHMARK(BM_CreatePictures)
    ->ArgsProduct({{1000, 5000, 20000}, {0, 1}})
    ->UseManualTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
