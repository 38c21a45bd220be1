#pragma once

#include <cstdint>
#include <vector>

#include "graphics/particles/particle_vector.h"

class TParticleEmitter;

// The texture page an emitter's particles are cut from; texture 0 draws them untextured.
struct TParticleTexture {
    unsigned int texture = 0;
    int width = 0;
    int height = 0;
};

// Draws one emitter's particles with OpenGL under the particle projection: textured quads,
// lines, or quads blending two tiles through the texture combiners. Whatever OpenGL state it
// changes it gives back as it found it.
class TParticleRendererOGL {
public:
    // False when the particles need multitexturing and OpenGL has none.
    bool Draw(const TParticleEmitter& emitter, const TParticleTexture& texture,
              TParticleOffset camera, float renderWidth, float renderHeight);

private:
    // The interleaved layouts GL_T2F_C4UB_V3F and GL_C4UB_V3F.
    struct TQuadVertex {
        float u, v;
        uint8_t r, g, b, a;
        float x, y, z;
    };
    struct TLineVertex {
        uint8_t r, g, b, a;
        float x, y, z;
    };

    void SetBlending(int materialMode) const;
    void DrawQuads(const TParticleEmitter& emitter, float tileAspect);
    void DrawLines(const TParticleEmitter& emitter);
    void DrawBlendedTiles(const TParticleEmitter& emitter, float tileAspect) const;
    void SetUpCombiners(unsigned int texture) const;
    // Record offsets in drawing order: far particles first under normal material.
    void CollectOrder(const TParticleEmitter& emitter);

    std::vector<TQuadVertex> m_quads;
    std::vector<TLineVertex> m_lines;
    std::vector<uint32_t> m_order;
};
