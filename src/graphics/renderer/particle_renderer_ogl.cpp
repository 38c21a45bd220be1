/*
 * Draws one emitter's live particles with fixed-function OpenGL, as lines, as quads or as quads
 * that mix two tiles. Draw saves the state, loads the matrices and sets the blending, then has
 * CollectOrder fill m_order with float offsets into the particle array; the drawing methods walk
 * those offsets, so it must run before them. Lines and plain quads are gathered in member arrays
 * and sent in one call, while mixed tiles go out one by one after SetUpCombiners has prepared two
 * texture units. The saved state is put back before Draw returns.
 */
#include "graphics/renderer/particle_renderer_ogl.h"

#include <GL/glew.h>

#include <array>

#include "graphics/particles/particle_emitter.h"
#include "graphics/particles/particle_projection.h"

namespace {

using TEmitter = TParticleEmitter;

struct TColourBytes {
    uint8_t r, g, b;
};

// Red sits in the lowest byte: 0x102030 gives r 0x30, g 0x20 and b 0x10.
TColourBytes ColourOf(const float* record) {
    const int colour = ParticleInt(record[TEmitter::eColour]);
    return {uint8_t(colour & 0xFF), uint8_t((colour >> 8) & 0xFF), uint8_t((colour >> 16) & 0xFF)};
}

// The first float of the record's tile column and row; -1 for records without tiles.
int TileFieldOf(int renderType) {
    if (renderType == TEmitter::eRenderQuads) return TEmitter::eTileColumn;
    if (renderType == TEmitter::eRenderTiles) return TEmitter::eFirstColumn;
    return -1;
}

// A tile's texture rectangle and the quad's corners around a particle.
struct TParticleQuad {
    float u0, v0, u1, v1;
    float left, top, right, bottom;
};

// The row is read from the float after the column. With 4 x 2 tiles, column 1 and row 1 give u
// 0.25 to 0.5 and v 0.5 to 1. A negative field selects the first tile. The size is half the quad's
// width, and the height follows from the aspect: size 10 and aspect 2 make a quad 20 wide and 10
// high. Top is the larger y.
TParticleQuad QuadOf(const float* record, int tileField, const TParticleSettings& settings,
                     float tileAspect) {
    const float column = tileField < 0 ? 0.0f : record[tileField];
    const float row = tileField < 0 ? 0.0f : record[tileField + 1];
    const float size = record[TEmitter::eSize];
    const float x = record[TEmitter::eX];
    const float y = record[TEmitter::eY];
    const float tilesX = float(settings.tilesX);
    const float tilesY = float(settings.tilesY);
    return {column / tilesX, row / tilesY, (column + 1.0f) / tilesX, (row + 1.0f) / tilesY,
            x - size, y + size / tileAspect, x + size, y - size / tileAspect};
}

// Replaces the matrix rather than multiplying it, and leaves the old one on that mode's stack, so
// each call needs a PopMatrix of the same mode.
void LoadMatrix(GLenum mode, const TParticleMatrix4& matrix) {
    glMatrixMode(mode);
    glPushMatrix();
    glLoadMatrixf(matrix.m.data());
}

void PopMatrix(GLenum mode) {
    glMatrixMode(mode);
    glPopMatrix();
}

// The page's filters and wrap, which the second texture unit changes while it blends tiles.
class TSavedTextureParameters {
public:
    // These parameters belong to the texture object, not to a unit, so a change made through unit
    // 1 also reaches unit 0 and later draws from the same page.
    explicit TSavedTextureParameters(GLuint texture) : m_texture(texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        for (size_t i = 0; i < kNames.size(); ++i) glGetTexParameteriv(GL_TEXTURE_2D, kNames[i], &m_values[i]);
    }
    ~TSavedTextureParameters() {
        glBindTexture(GL_TEXTURE_2D, m_texture);
        for (size_t i = 0; i < kNames.size(); ++i) glTexParameteri(GL_TEXTURE_2D, kNames[i], m_values[i]);
    }
    // A copy would write the saved values back a second time, at the end of its own life.
    TSavedTextureParameters(const TSavedTextureParameters&) = delete;
    TSavedTextureParameters& operator=(const TSavedTextureParameters&) = delete;

private:
    // m_values holds its entries in this same order.
    static constexpr std::array<GLenum, 4> kNames{GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER,
                                                  GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T};
    GLuint m_texture;
    std::array<GLint, 4> m_values{};
};

}  // namespace

bool TParticleRendererOGL::Draw(const TParticleEmitter& emitter, const TParticleTexture& texture,
                                TParticleOffset camera, float renderWidth, float renderHeight) {
    // Both early returns come before any state is pushed, so there is nothing to undo. An emitter
    // without particles counts as drawn; false is kept for a missing OpenGL 1.4.
    if (emitter.GetLiveCount() == 0) return true;
    const int type = emitter.GetRenderType();
    // Without a texture, particles of the tile type are drawn by DrawQuads as plain coloured
    // quads.
    const bool textured = texture.texture != 0 && type != TEmitter::eRenderLines;
    const bool blendsTiles = textured && type == TEmitter::eRenderTiles;
    // Blending tiles needs a second texture unit that the first one can read.
    if (blendsTiles && !GLEW_VERSION_1_4) return false;
    const TParticleSettings& settings = emitter.GetSettings();
    float tileAspect = 1.0f;
    if (textured && texture.height > 0) {
        // The shape of one tile, not of the page: 256 x 128 cut into 4 x 4 tiles gives 64 / 32 =
        // 2.
        tileAspect = (float(texture.width) / float(settings.tilesX)) /
                     (float(texture.height) / float(settings.tilesY));
    }
    // Written as a negation so that NaN is caught along with zero and negative values; QuadOf
    // divides by the aspect.
    if (!(tileAspect > 0.0f)) tileAspect = 1.0f;

    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    // glInterleavedArrays changes the client's vertex array state, which glPushAttrib does not
    // cover.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    LoadMatrix(GL_PROJECTION, ParticleProjection(renderWidth, renderHeight));
    LoadMatrix(GL_MODELVIEW, ParticleCamera(camera));
    SetBlending(settings.materialMode);
    if (textured) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture.texture);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    CollectOrder(emitter);
    if (type == TEmitter::eRenderLines) {
        DrawLines(emitter);
    } else if (blendsTiles) {
        // The destructor restores the page's parameters at the end of this branch, before the
        // attributes are popped. SetUpCombiners leaves unit 0 active, so the restoring bind
        // happens there.
        TSavedTextureParameters saved(texture.texture);
        SetUpCombiners(texture.texture);
        DrawBlendedTiles(emitter, tileAspect);
    } else {
        DrawQuads(emitter, tileAspect);
    }
    PopMatrix(GL_PROJECTION);
    // Modelview is popped last and so stays the current matrix mode, which the pushed attribute
    // groups do not include.
    PopMatrix(GL_MODELVIEW);
    glPopClientAttrib();
    glPopAttrib();
    return true;
}

void TParticleRendererOGL::SetBlending(int materialMode) const {
    glEnable(GL_BLEND);
    if (materialMode == TParticleSettings::eMaterialAdditive) {
        glBlendFunc(GL_ONE, GL_ONE);
    } else if (materialMode == TParticleSettings::eMaterialScreen) {
        // Source times (1 - destination) plus destination: 0.5 over 0.5 gives 0.75, and the result
        // never passes 1.
        glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE);
    } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

// Under normal material the particles are blended over each other, so the far ones go first.
void TParticleRendererOGL::CollectOrder(const TParticleEmitter& emitter) {
    const int live = emitter.GetLiveCount();
    const std::vector<uint32_t>& depth = emitter.GetDepthOrder();
    m_order.resize(size_t(live));
    if (emitter.GetSettings().materialMode == TParticleSettings::eMaterialNormal &&
        depth.size() == size_t(live)) {
        // The depth entries are used as they are, as float offsets like those computed below;
        // reversing them puts the far particles first.
        std::copy(depth.rbegin(), depth.rend(), m_order.begin());
        return;
    }
    // Storage order is enough for additive and screen blending, whose results do not depend on the
    // order. With a stride of 12, particle 2 starts at float 24.
    for (int i = 0; i < live; ++i) m_order[size_t(i)] = uint32_t(i * emitter.GetStride());
}

void TParticleRendererOGL::DrawQuads(const TParticleEmitter& emitter, float tileAspect) {
    const float* particles = emitter.GetParticles();
    const int tileField = TileFieldOf(emitter.GetRenderType());
    // Sized before the pointer is taken, since a later resize could move the storage.
    m_quads.resize(m_order.size() * 4);
    TQuadVertex* vertex = m_quads.data();
    for (uint32_t offset : m_order) {
        const float* record = particles + offset;
        const TColourBytes c = ColourOf(record);
        const TParticleQuad q = QuadOf(record, tileField, emitter.GetSettings(), tileAspect);
        const float z = record[TEmitter::eZ];
        *vertex++ = {q.u0, q.v0, c.r, c.g, c.b, 255, q.left, q.top, z};
        *vertex++ = {q.u1, q.v0, c.r, c.g, c.b, 255, q.right, q.top, z};
        *vertex++ = {q.u1, q.v1, c.r, c.g, c.b, 255, q.right, q.bottom, z};
        *vertex++ = {q.u0, q.v1, c.r, c.g, c.b, 255, q.left, q.bottom, z};
    }
    // The format fixes the layout of TQuadVertex: two floats, four colour bytes and three floats,
    // 24 bytes with no padding. OpenGL reads the member array itself during the draw call.
    glInterleavedArrays(GL_T2F_C4UB_V3F, 0, m_quads.data());
    glDrawArrays(GL_QUADS, 0, GLsizei(m_quads.size()));
}

void TParticleRendererOGL::DrawLines(const TParticleEmitter& emitter) {
    const float* particles = emitter.GetParticles();
    m_lines.resize(m_order.size() * 2);
    TLineVertex* vertex = m_lines.data();
    // Each line joins the particle's current position to its previous one, in one colour.
    for (uint32_t offset : m_order) {
        const float* record = particles + offset;
        const TColourBytes c = ColourOf(record);
        *vertex++ = {c.r, c.g, c.b, 255, record[TEmitter::eX], record[TEmitter::eY],
                     record[TEmitter::eZ]};
        *vertex++ = {c.r, c.g, c.b, 255, record[TEmitter::ePreviousX], record[TEmitter::ePreviousY],
                     record[TEmitter::ePreviousZ]};
    }
    glInterleavedArrays(GL_C4UB_V3F, 0, m_lines.data());
    glDrawArrays(GL_LINES, 0, GLsizei(m_lines.size()));
}

// Unit 0 mixes the first tile (its own texture) and the second (unit 1's) by the constant
// colour; unit 1 then tints the mix with the particle's colour.
void TParticleRendererOGL::SetUpCombiners(unsigned int texture) const {
    glActiveTexture(GL_TEXTURE1);
    // Unit 1 has to be enabled although its own combiner never reads its texture: a disabled unit
    // would skip the tint, and unit 0 samples the texture bound here.
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_PRIMARY_COLOR);
    glActiveTexture(GL_TEXTURE0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    // Interpolation gives source 0 times the constant plus source 1 times the rest, so a factor of
    // 1 shows only the second tile and 0 only the first.
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_INTERPOLATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE1);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE1);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_TEXTURE0);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_TEXTURE0);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, GL_CONSTANT);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_ALPHA, GL_CONSTANT);
}

// One quad at a time: the blend factor is texture environment state, set between quads.
void TParticleRendererOGL::DrawBlendedTiles(const TParticleEmitter& emitter,
                                            float tileAspect) const {
    const float* particles = emitter.GetParticles();
    const TParticleSettings& settings = emitter.GetSettings();
    for (uint32_t offset : m_order) {
        const float* record = particles + offset;
        // Only the low eight bits count: 51 gives 0.2, and 256 wraps to 0.
        const float factor = float(ParticleInt(record[TEmitter::eBlend]) & 0xFF) / 255.0f;
        // All four channels carry the factor, so colour and alpha mix alike, whichever channel the
        // combiner takes it from.
        const GLfloat constant[4] = {factor, factor, factor, factor};
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
        const TParticleQuad a = QuadOf(record, TEmitter::eFirstColumn, settings, tileAspect);
        const TParticleQuad b = QuadOf(record, TEmitter::eSecondColumn, settings, tileAspect);
        const TColourBytes c = ColourOf(record);
        const float z = record[TEmitter::eZ];
        glColor4ub(c.r, c.g, c.b, 255);
        glBegin(GL_QUADS);
        // The first two numbers choose the u and v edge, the last two are the position. Both tiles
        // share the corners of a, as their quads differ only in texture coordinates.
        const float corners[4][4] = {{0, 0, a.left, a.top}, {1, 0, a.right, a.top},
                                     {1, 1, a.right, a.bottom}, {0, 1, a.left, a.bottom}};
        for (const auto& corner : corners) {
            // Both coordinates must be set before glVertex3f, which emits the vertex with the
            // values current at that moment.
            glMultiTexCoord2f(GL_TEXTURE0, corner[0] ? a.u1 : a.u0, corner[1] ? a.v1 : a.v0);
            glMultiTexCoord2f(GL_TEXTURE1, corner[0] ? b.u1 : b.u0, corner[1] ? b.v1 : b.v0);
            glVertex3f(corner[2], corner[3], z);
        }
        glEnd();
    }
}
