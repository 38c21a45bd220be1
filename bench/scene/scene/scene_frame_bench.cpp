// One frame of a scene with 50, 200 and 1000 objects (the draw order brought up to date,
// then the scene drawn through the OpenGL renderer) against a bare OpenGL loop drawing the
// same quads from one texture into a framebuffer of the renderer's size, letterboxed into
// the window by the same textured quad as the renderer's last pass. The empty scene is
// reported too, against the bare empty frame through the same framebuffer. Prints the ratio
// and the cost per object, which must not grow with the number of objects.
//
// Each iteration draws one bare frame and one scene frame, so both see the same machine
// load. Run it as bench/support/bench_display.h says.
#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "scene/scene_fixture.h"
#include "support/bare_framebuffer.h"
#include "support/bench_check.h"
#include "support/bench_display.h"
#include "support/paired_run.h"
#include "support/temp_directory.h"

namespace {

constexpr int kPictureSize = 32;
constexpr int kWidth = TBenchDisplay::kRenderWidth;
constexpr int kHeight = TBenchDisplay::kRenderHeight;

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

// The bare side: the objects' quads from one texture, in one batch.
class TBareScene {
public:
    explicit TBareScene(int objects) : m_objects(objects) {
        std::vector<uint8_t> pixels(kPictureSize * kPictureSize * 4, 128);
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPictureSize, kPictureSize, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels.data());
    }
    ~TBareScene() { glDeleteTextures(1, &m_texture); }
    TBareScene(const TBareScene&) = delete;
    TBareScene& operator=(const TBareScene&) = delete;

    bool Ready() const { return m_framebuffer.Ready(); }

    void Frame() {
        m_framebuffer.Begin();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glColor4ub(255, 255, 255, 255);
        glBegin(GL_QUADS);
        for (int i = 0; i < m_objects; ++i) {
            const TPoint at = Position(i);
            AddTexturedQuad(float(at.x), float(at.y), float(at.x + kPictureSize),
                            float(at.y + kPictureSize), 0.0f, 0.0f, 1.0f, 1.0f);
        }
        glEnd();
        m_framebuffer.Present();
    }

private:
    int m_objects;
    GLuint m_texture = 0;
    TBareFramebuffer m_framebuffer;
};

void BM_SceneFrame(benchmark::State& state) {
    TBenchDisplay& display = TBenchDisplay::Get();
    if (!BenchCheck(state, display.ready, "needs a display with OpenGL (run under xvfb-run)"))
        return;
    TGraphicsInterface::SetInstance(display.renderer.get());
    const int objects = int(state.range(0));
    TBenchScene scene(objects);
    TBareScene bare(objects);
    if (BenchCheck(state, bare.Ready(), "the bare framebuffer is not complete") &&
        BenchCheck(state, scene.DrawnObjects() == size_t(objects),
                   "the scene does not draw every object")) {
        RunPaired(
            state, [&] { bare.Frame(); }, [&] { scene.Frame(); });
        if (objects > 0)
            state.counters["us_per_object"] = state.counters["ours_ms"] * 1000.0 / objects;
    }
    TGraphicsInterface::SetInstance(nullptr);
}

}  // namespace

// The empty scene first: the fixed cost of a frame, apart from the cost per object.
BENCHMARK(BM_SceneFrame)
    ->Arg(0)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
