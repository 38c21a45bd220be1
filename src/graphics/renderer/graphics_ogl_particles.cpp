// Particle effects: each emitter drawn from its texture's page.
#include "graphics/particles/particle_system.h"
#include "graphics/pictures/picture_io.h"
#include "graphics/renderer/graphics_ogl.h"
#include "graphics/renderer/graphics_ogl_page.h"

bool TGraphicsOGL::DrawParticleSystem(TParticleSystem& system) {
    const TParticleOffset camera = system.GetOffset();
    for (size_t i = 0; i < system.GetEmitterCount(); ++i) {
        const TPictureIO* picture = system.GetPicture(i);
        if (!DrawParticleEmitter(system.GetEmitter(i), picture ? picture->GetGraphics() : nullptr,
                                 camera.x, camera.y)) {
            return false;
        }
    }
    return true;
}

// A texture of its own lies on one page; a larger one is cut into pages and only the first
// is used.
bool TGraphicsOGL::DrawParticleEmitter(const TParticleEmitter& emitter,
                                       const TSpriteGraphics* graphics, float cameraX,
                                       float cameraY) {
    StartPendingFrame();
    TParticleTexture texture;
    if (graphics && !graphics->Tiles().empty()) {
        TTexturePage& record = Page(graphics->Tiles().front().page);
        if (!record.IsFree()) {
            const TGLTexturePage& page = static_cast<const TGLTexturePage&>(*record.texture);
            texture = {page.texture, page.width, page.height};
        }
    }
    return m_particleRenderer.Draw(emitter, texture, {cameraX, cameraY}, m_renderWidthF,
                                   m_renderHeightF);
}
