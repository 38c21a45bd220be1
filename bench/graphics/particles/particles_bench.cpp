// 10,000 live particles stepped and drawn per frame through the particle system and the
// renderer, against a bare loop that moves the same particles under the same force, builds
// the same interleaved quads and draws them with one glDrawArrays. Both draw textured
// additive quads under the same projection into a framebuffer of the game's size.
//
// Each iteration draws one bare frame and one frame of ours, so both see the same machine
// load; the counters give both and their ratio.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/particles/particle_projection.h"
#include "graphics/particles/particle_system.h"
#include "graphics/pictures/picture_io.h"
#include "support/bare_framebuffer.h"
#include "support/bench_check.h"
#include "support/bench_display.h"
#include "support/paired_run.h"

namespace {

constexpr int kParticles = 10000;
constexpr int kTextureSize = 16;

// Long lives in a wide cone, every slot holding a live particle. Small quads of one to four
// pixels, so that the frame times the particles' work more than the filling of pixels.
TParticleSettings Settings() {
    TParticleSettings s;
    s.minSize = 0.005f;
    s.maxSize = 0.02f;
    s.materialMode = TParticleSettings::eMaterialAdditive;
    s.rate = float(kParticles);
    s.minSpeed = 0.001f;
    s.maxSpeed = 0.004f;
    s.minLife = s.maxLife = 1000000;
    s.minColor = 0x102040;
    s.maxColor = 0x204080;
    return s;
}

// What the bare loop keeps of a particle: where it is, how it moves, how it looks.
struct TBareParticle {
    float x, y, z, vx, vy, vz, size;
    uint8_t r, g, b;
};

struct TQuadVertex {
    float u, v;
    uint8_t r, g, b, a;
    float x, y, z;
};

struct TEffect {
    TEffect() {
        TBenchDisplay& display = TBenchDisplay::Get();
        if (!display.ready) return;
        // The texture's picture makes its graphics through the run's renderer.
        TGraphicsInterface::SetInstance(display.renderer.get());
        auto picture = std::make_unique<TPictureIO>();
        auto texels = std::make_unique<uint8_t[]>(kTextureSize * kTextureSize * 4);
        std::fill(texels.get(), texels.get() + kTextureSize * kTextureSize * 4, uint8_t(200));
        picture->SetPixels(std::move(texels), kTextureSize, kTextureSize, true, true, false);
        if (!picture->CreateGraphics(false)) return;
        texture = GLuint(display.renderer->GetTextureId(picture->GetGraphics()));
        auto emitter = std::make_unique<TParticleEmitter>(system.GetRandom());
        emitter->SetSettings(Settings());
        emitter->SetPointSource({}, {0, 1, 0}, 3.0f, 3.0f);
        emitter->Allocate(kParticles, TParticleEmitter::eRenderQuads);
        emitter->Update();
        TParticleEmitter& added = system.AddEmitter(std::move(emitter), std::move(picture));
        CopyToBare(added);
        DrawOurs();
        ready = bare.Ready() && added.GetLiveCount() == kParticles && glGetError() == GL_NO_ERROR;
    }

    ~TEffect() {
        system.Clear();
        TGraphicsInterface::SetInstance(nullptr);
    }

    static TEffect& Get() {
        static TEffect effect;
        return effect;
    }

    void CopyToBare(const TParticleEmitter& emitter) {
        const float* records = emitter.GetParticles();
        particles.clear();
        for (int i = 0; i < emitter.GetLiveCount(); ++i) {
            const float* p = records + size_t(i) * size_t(emitter.GetStride());
            const int colour = ParticleInt(p[TParticleEmitter::eColour]);
            particles.push_back({p[0], p[1], p[2], 0.0f, 0.002f * float(i % 3), 0.0f,
                                 p[TParticleEmitter::eSize], uint8_t(colour),
                                 uint8_t(colour >> 8), uint8_t(colour >> 16)});
        }
    }

    void DrawOurs() {
        TGraphicsOGL& renderer = *TBenchDisplay::Get().renderer;
        renderer.BeginFrame();
        system.Update();
        renderer.DrawParticleSystem(system);
        renderer.EndFrame();
    }

    void DrawBare() {
        const TParticleSettings s = Settings();
        const float keep = s.forceBlend;
        const float pull = (1.0f - keep) * s.force.y;
        quads.resize(particles.size() * 4);
        TQuadVertex* vertex = quads.data();
        for (TBareParticle& p : particles) {
            p.x += p.vx;
            p.y += p.vy;
            p.z += p.vz;
            p.vx *= keep;
            p.vy = p.vy * keep + pull;
            p.vz *= keep;
            *vertex++ = {0, 0, p.r, p.g, p.b, 255, p.x - p.size, p.y + p.size, p.z};
            *vertex++ = {1, 0, p.r, p.g, p.b, 255, p.x + p.size, p.y + p.size, p.z};
            *vertex++ = {1, 1, p.r, p.g, p.b, 255, p.x + p.size, p.y - p.size, p.z};
            *vertex++ = {0, 1, p.r, p.g, p.b, 255, p.x - p.size, p.y - p.size, p.z};
        }
        bare.Begin();
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadMatrixf(ParticleProjection(TBenchDisplay::kRenderWidth,
                                          TBenchDisplay::kRenderHeight).m.data());
        glBindTexture(GL_TEXTURE_2D, texture);
        glBlendFunc(GL_ONE, GL_ONE);
        glInterleavedArrays(GL_T2F_C4UB_V3F, 0, quads.data());
        glDrawArrays(GL_QUADS, 0, GLsizei(quads.size()));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        bare.Present();
    }

    TParticleSystem system;
    std::vector<TBareParticle> particles;
    std::vector<TQuadVertex> quads;
    GLuint texture = 0;
    TBareFramebuffer bare;
    bool ready = false;
};

void BM_Frame10000Particles(benchmark::State& state) {
    if (!BenchCheck(state, TBenchDisplay::Get().ready && TEffect::Get().ready,
                    "needs a display with OpenGL (run under xvfb-run)")) {
        return;
    }
    TEffect& effect = TEffect::Get();
    RunPaired(
        state, [&] { effect.DrawBare(); }, [&] { effect.DrawOurs(); });
    BenchCheck(state, effect.system.GetEmitter(0).GetLiveCount() == kParticles,
               "the particles did not all live");
}
BENCHMARK(BM_Frame10000Particles)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
