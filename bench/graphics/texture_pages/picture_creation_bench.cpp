// Making graphics for 1,000, 5,000 and 20,000 pictures through the renderer (tiles placed on
// shared texture pages, each tile's rectangle uploaded there) against creating one texture
// per picture with bare OpenGL. Pictures become graphics on the main thread while the game
// runs, so the cost of one must not grow with the number already made: the ratio must stay
// within 1.3 at every size, which the benchmark checks, and the time per picture is printed
// for each size. Each iteration runs both sides, in turn first, and both end with glFinish;
// every size runs a fixed number of iterations, enough for a second or more of each side,
// after an untimed round of both.
// The pictures are all of one size (the second argument 0), as an animation's frames are, or
// of a mix of sizes (1), whose small pictures fill the gaps of pages made long before, whose
// earlier tiles must survive. After the timed part, pictures of both sides are read back
// from their textures and compared with the pixels they were made from.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/texture_pages/sprite_graphics.h"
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
constexpr int kLargest = 300 * 120;
constexpr double kBound = 1.3;
// Every this many pictures one is read back and compared.
constexpr int kCheckEvery = 97;

TSize SizeOf(int picture, bool mixed) {
    return kSizes[mixed ? size_t(picture) % kSizeCount : 0];
}

// The process's CPU time, all its threads (the driver's among them): on a busy machine the
// wall time also counts the time other programs had the processor.
double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Wall and CPU seconds of one side's work.
struct TTimes {
    double wall = 0.0;
    double cpu = 0.0;

    TTimes& operator+=(const TTimes& other) {
        wall += other.wall;
        cpu += other.cpu;
        return *this;
    }
};

class TTimer {
public:
    TTimes Stop() const {
        return {std::chrono::duration<double>(TClockType::now() - m_wall).count(),
                CpuSeconds() - m_cpu};
    }

private:
    TClockType::time_point m_wall = TClockType::now();
    double m_cpu = CpuSeconds();
};

// The pictures' pixels: no two neighbours alike, so that a texel out of place shows.
std::vector<uint8_t> PicturePixels() {
    std::vector<uint8_t> pixels(size_t(kLargest) * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 + i / 4 * 13);
    return pixels;
}

// Whether the texture's rectangle from (x, y) holds the picture's pixels (rows of `width`
// pixels); the texture is read whole, as only a check does.
bool TextureHolds(GLuint texture, int x, int y, TSize picture, const std::vector<uint8_t>& pixels) {
    GLint textureWidth = 0;
    GLint textureHeight = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &textureWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &textureHeight);
    if (textureWidth < x + picture.width || textureHeight < y + picture.height) return false;
    std::vector<uint8_t> texels(size_t(textureWidth) * textureHeight * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    const size_t rowBytes = size_t(picture.width) * 4;
    for (int row = 0; row < picture.height; ++row) {
        const uint8_t* got = &texels[(size_t(y + row) * textureWidth + x) * 4];
        if (std::memcmp(got, &pixels[row * rowBytes], rowBytes) != 0) return false;
    }
    return true;
}

// The first tile of the picture on its page: where its pixels start, without the borders.
bool TileHolds(TGraphicsOGL& renderer, const TSpriteGraphics& picture,
               const std::vector<uint8_t>& pixels) {
    const TTile& tile = picture.Tiles().front();
    const int x = tile.pageX0 + ((tile.borders & TTile::eBorderLeft) ? 1 : 0);
    const int y = tile.pageY0 + ((tile.borders & TTile::eBorderTop) ? 1 : 0);
    // Rows of the tile are rows of the picture: compare them as a picture of the tile's
    // width whose rows lie the picture's width apart.
    const int64_t texture = renderer.GetTextureId(&picture);
    if (texture < 0) return false;
    std::vector<uint8_t> tilePixels(size_t(tile.SourceWidth()) * tile.SourceHeight() * 4);
    for (int row = 0; row < tile.SourceHeight(); ++row) {
        std::memcpy(&tilePixels[size_t(row) * tile.SourceWidth() * 4],
                    &pixels[(size_t(row) * picture.Width()) * 4], size_t(tile.SourceWidth()) * 4);
    }
    return TextureHolds(GLuint(texture), x, y, {tile.SourceWidth(), tile.SourceHeight()},
                        tilePixels);
}

// The renderer's side; an empty message, or what went wrong.
std::string CreateThroughRenderer(TGraphicsOGL& renderer, int count, bool mixed,
                                  const std::vector<uint8_t>& pixels, TTimes& times) {
    std::vector<std::unique_ptr<TSpriteGraphics>> pictures(static_cast<size_t>(count));
    bool made = true;
    const TTimer timer;
    for (int i = 0; i < count; ++i) {
        const TSize size = SizeOf(i, mixed);
        made = renderer.CreateGraphics(pictures[size_t(i)], pixels.data(), size.width, size.height,
                                       4, size.width * 4, false) &&
               made;
    }
    glFinish();
    times = timer.Stop();
    std::string failure = made ? "" : "the renderer failed to make a picture's graphics";
    for (int i = 0; i < count && failure.empty(); i += kCheckEvery) {
        const TSpriteGraphics& picture = *pictures[size_t(i)];
        if (picture.Tiles().empty() || !TileHolds(renderer, picture, pixels)) {
            failure = "picture " + std::to_string(i) + " is not on its page as it was made";
        }
    }
    for (auto& picture : pictures) renderer.FreeGraphics(std::move(picture));
    if (failure.empty() && glGetError() != GL_NO_ERROR) failure = "OpenGL reported an error";
    return failure;
}

// The bare side: one texture per picture, as an engine without pages would make them.
std::string CreateBare(int count, bool mixed, const std::vector<uint8_t>& pixels,
                       TTimes& times) {
    std::vector<GLuint> textures(static_cast<size_t>(count));
    const TTimer timer;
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
    times = timer.Stop();
    std::string failure;
    for (int i = 0; i < count && failure.empty(); i += kCheckEvery) {
        if (!TextureHolds(textures[size_t(i)], 0, 0, SizeOf(i, mixed), pixels)) {
            failure = "bare texture " + std::to_string(i) + " does not hold its picture";
        }
    }
    if (failure.empty() && glGetError() != GL_NO_ERROR) failure = "bare OpenGL reported an error";
    glDeleteTextures(count, textures.data());
    return failure;
}

// Both sides find memory as a warm process has it. Left to itself, the C library gives the
// top of its heap back to the system whenever a deleted texture frees enough of it there,
// and the next texture then faults its memory in afresh: that measures the allocator's state,
// which the other side's frees decide (its large frees raise the limit for trimming), and
// would make the bare side many times slower or faster depending on the order of the sides.
void KeepTheHeap() {
    static const bool kept = mallopt(M_TRIM_THRESHOLD, 1 << 30) != 0;
    (void)kept;
}

void BM_CreatePictures(benchmark::State& state) {
    KeepTheHeap();
    TBenchDisplay& display = TBenchDisplay::Get();
    if (!BenchCheck(state, display.ready, "needs a display with OpenGL (run under xvfb-run)")) {
        return;
    }
    const int count = int(state.range(0));
    const bool mixed = state.range(1) != 0;
    const std::vector<uint8_t> pixels = PicturePixels();
    TTimes ours;
    TTimes bare;
    TTimes oursTimes;
    TTimes bareTimes;
    auto runOurs = [&] {
        const std::string failure =
            CreateThroughRenderer(*display.renderer, count, mixed, pixels, oursTimes);
        return BenchCheck(state, failure.empty(), failure);
    };
    auto runBare = [&] {
        const std::string failure = CreateBare(count, mixed, pixels, bareTimes);
        return BenchCheck(state, failure.empty(), failure);
    };
    // A round of each side first, untimed: the process is warm when the pictures are made,
    // as a game's is after its first scenes. The memory either side first takes from the
    // system costs more than the work measured (its pages are faulted in one by one).
    if (!runOurs() || !runBare()) return;
    bool bareFirst = false;
    for (auto _ : state) {
        const bool ran = bareFirst ? runBare() && runOurs() : runOurs() && runBare();
        if (!ran) break;
        bareFirst = !bareFirst;
        ours += oursTimes;
        bare += bareTimes;
        state.SetIterationTime(oursTimes.wall);
    }
    if (state.iterations() == 0 || bare.cpu <= 0.0 || bare.wall <= 0.0) return;
    const double perPicture = 1e6 / double(state.iterations()) / count;
    state.counters["ours_us_per_picture"] = ours.wall * perPicture;
    state.counters["bare_us_per_picture"] = bare.wall * perPicture;
    state.counters["ours_cpu_us_per_picture"] = ours.cpu * perPicture;
    state.counters["bare_cpu_us_per_picture"] = bare.cpu * perPicture;
    state.counters["ratio_vs_bare"] = ours.wall / bare.wall;
    state.counters["cpu_ratio_vs_bare"] = ours.cpu / bare.cpu;
    BenchCheck(state, ours.cpu <= kBound * bare.cpu,
               "the renderer took " + std::to_string(ours.cpu / bare.cpu) +
                   " times the CPU time of bare OpenGL (wall: " +
                   std::to_string(ours.wall / bare.wall) + " times; " +
                   std::to_string(ours.cpu * perPicture) + " against " +
                   std::to_string(bare.cpu * perPicture) + " us of CPU per picture)");
}
BENCHMARK(BM_CreatePictures)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Iterations(60)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreatePictures)
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Iterations(16)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreatePictures)
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Iterations(6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
