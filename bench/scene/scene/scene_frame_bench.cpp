// One frame of a scene with 50, 200 and 1000 objects (the draw order brought up to date,
// then the scene drawn through the OpenGL renderer) against a bare OpenGL loop drawing the
// same quads from one texture. Prints the ratio and the cost per object, which must not
// grow with the number of objects.
//
// Needs a display with OpenGL. Under Xvfb with Mesa's software rendering:
//   xvfb-run -a -s "-screen 0 1920x1080x24" env LIBGL_ALWAYS_SOFTWARE=1
//       build/bench/qv_scene_bench --benchmark_filter=Frame
// Build without sanitizers (-DQV_SANITIZE=OFF -DCMAKE_BUILD_TYPE=Release) for real numbers.
// Both loops end each frame with glFinish instead of a buffer swap.
#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/renderer/graphics_ogl.h"
#include "platform/game_window.h"
#include "platform/sdl_system.h"
#include "scene/scene_fixture.h"
#include "support/temp_directory.h"

namespace {

constexpr int kPictureSize = 32;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

void AppendChunk(std::string& png, const char* kind, const std::string& body) {
    auto be32 = [&](uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(char(value >> shift));
    };
    be32(uint32_t(body.size()));
    const std::string typed = std::string(kind, 4) + body;
    png += typed;
    be32(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

// An opaque RGB picture of one colour.
std::string SolidPng(int size, uint8_t r, uint8_t g, uint8_t b) {
    std::string raw;
    for (int y = 0; y < size; ++y) {
        raw.push_back(0);
        for (int x = 0; x < size; ++x) raw += {char(r), char(g), char(b)};
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
             reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()));
    packed.resize(packedSize);
    std::string header;
    for (uint32_t value : {uint32_t(size), uint32_t(size)}) {
        for (int shift = 24; shift >= 0; shift -= 8) header.push_back(char(value >> shift));
    }
    header += {8, 2, 0, 0, 0};
    std::string png = "\x89PNG\r\n\x1a\n";
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", "");
    return png;
}

TPoint Position(int i) {
    return {(i * 37) % (kWidth - kPictureSize), (i * 53) % (kHeight - kPictureSize)};
}

// The window and the renderer, made once for every benchmark of the run.
struct TBenchDisplay {
    TBenchDisplay() {
        std::string error;
        if (!SdlSystem::Init(error))
            return;
        if (!window.Open("qvplayer benchmark", kWidth, kHeight, false))
            return;
        renderer = std::make_unique<TGraphicsOGL>([] { glFinish(); }, true);
        TRect viewport;
        if (!renderer->Initialize({kWidth, kHeight}, {kWidth, kHeight}, viewport))
            return;
        TGraphicsInterface::SetInstance(renderer.get());
        ready = true;
    }
    ~TBenchDisplay() {
        TGraphicsInterface::SetInstance(nullptr);
        renderer.reset();
        window.Close();
    }

    TGameWindow window;
    std::unique_ptr<TGraphicsOGL> renderer;
    bool ready = false;
};

TBenchDisplay& Display() {
    static TBenchDisplay display;
    return display;
}

// A scene of the objects, each showing the same picture at its own place.
class TBenchScene {
public:
    explicit TBenchScene(int objects) {
        m_dir.Write("crate.png", SolidPng(kPictureSize, 0xC0, 0x30, 0x30));
        m_fixture.Db().GetGameObject().SetPoint(GameWindowResolution, {kWidth, kHeight},
                                                eWriteQuiet);
        for (int i = 0; i < objects; ++i) {
            const TPoint at = Position(i);
            TQuorvellanObject object = m_fixture.AddObject("crate", at, kPictureSize, i);
            TQuorvellanObject sprite = m_fixture.Db().Create(eSprites, object, ObjectSprite);
            TSprite picture;
            picture.SetPath(m_dir.File("crate.png"));
            picture.SetPosition(at, 0);
            sprite.SetSprite(SpriteSprite, picture, eWriteQuiet);
        }
        TQuorvellanObject sceneData = m_fixture.SceneData();
        sceneData.SetRect(SceneScrollableArea, {0, 0, kWidth, kHeight}, eWriteQuiet);
        m_fixture.Show();
    }

    size_t DrawnObjects() const { return m_fixture.Scene().GetDrawList().size(); }

    void Frame() {
        TGScene& scene = m_fixture.Scene();
        scene.UpdateDrawOrder();
        TGraphicsInterface* renderer = TGraphicsInterface::Instance();
        renderer->BeginFrame();
        scene.Draw();
        renderer->EndFrame();
    }

private:
    TTempDirectory m_dir;
    mutable TSceneFixture m_fixture;
};

std::map<int, double> g_bareFrameSeconds;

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
    const int objects = int(state.range(0));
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
    const double seconds = TimeFrames(state, [&] {
        glClear(GL_COLOR_BUFFER_BIT);
        glBindTexture(GL_TEXTURE_2D, texture);
        glColor4ub(255, 255, 255, 255);
        glBegin(GL_QUADS);
        for (int i = 0; i < objects; ++i) {
            const TPoint at = Position(i);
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
    g_bareFrameSeconds[objects] = seconds;
    state.counters["frame_ms"] = seconds * 1000.0;
}

void BM_SceneFrame(benchmark::State& state) {
    if (!Display().ready) {
        state.SkipWithError("needs a display with OpenGL (run under xvfb-run)");
        return;
    }
    const int objects = int(state.range(0));
    TBenchScene scene(objects);
    if (scene.DrawnObjects() != size_t(objects)) {
        state.SkipWithError("the scene does not draw every object");
        return;
    }
    const double seconds = TimeFrames(state, [&] { scene.Frame(); });
    state.counters["frame_ms"] = seconds * 1000.0;
    state.counters["us_per_object"] = seconds * 1e6 / objects;
    const double bare = g_bareFrameSeconds[objects];
    if (bare > 0.0)
        state.counters["ratio_vs_bare"] = seconds / bare;
}

}  // namespace

// The bare loops run first: each scene's run divides by the bare frame of its size.
BENCHMARK(BM_BareOpenGLFrame)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneFrame)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
