/*
 * Reads OpenGL state into members on construction and writes it back on destruction, so a guard
 * brackets the rendering done in its scope. Both ends need the same context to be current. Texture
 * bindings and switches belong to a unit, so both ends make each of the two units active in turn
 * and then return to the unit that was active before.
 */
#include "graphics/models/gl_state_guard.h"

namespace {

// Only these two units are saved. A render that touches another one needs it added here, in the
// loops and in the per-unit arrays.
constexpr GLenum kUnits[2] = {GL_TEXTURE0, GL_TEXTURE1};

void SetEnabled(GLenum capability, GLboolean enabled) {
    if (enabled) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

}  // namespace

TGLStateGuard::TGLStateGuard() {
    glGetIntegerv(GL_VIEWPORT, m_viewport);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING_EXT, &m_drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING_EXT, &m_readFramebuffer);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, m_clearColour);
    // Each flag has the index of its capability, and the destructor relies on that pairing.
    for (size_t i = 0; i < kCapabilities.size(); ++i) m_enabled[i] = glIsEnabled(kCapabilities[i]);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &m_activeTexture);
    for (int unit = 0; unit < 2; ++unit) {
        glActiveTexture(kUnits[unit]);
        glGetIntegerv(GL_TEXTURE_BINDING_1D, &m_texture1D[unit]);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_texture2D[unit]);
        m_texture1DEnabled[unit] = glIsEnabled(GL_TEXTURE_1D);
        m_texture2DEnabled[unit] = glIsEnabled(GL_TEXTURE_2D);
    }
    // The loop ends on the second unit; without this the guard itself would change the state it
    // protects.
    glActiveTexture(GLenum(m_activeTexture));
    glGetIntegerv(GL_CURRENT_PROGRAM, &m_program);
    glGetIntegerv(GL_DEPTH_FUNC, &m_depthFunction);
    glGetIntegerv(GL_CULL_FACE_MODE, &m_cullFace);
    glGetIntegerv(GL_FRONT_FACE, &m_frontFace);
    glGetIntegerv(GL_POLYGON_MODE, m_polygonMode);
    glGetFloatv(GL_LINE_WIDTH, &m_lineWidth);
    glGetIntegerv(GL_BLEND_SRC_RGB, &m_blend[0]);
    glGetIntegerv(GL_BLEND_DST_RGB, &m_blend[1]);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &m_blend[2]);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &m_blend[3]);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_unpackAlignment);
}

TGLStateGuard::~TGLStateGuard() {
    // Draw and read bindings are restored separately because they may name different framebuffers.
    glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, GLuint(m_drawFramebuffer));
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, GLuint(m_readFramebuffer));
    glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
    glClearColor(m_clearColour[0], m_clearColour[1], m_clearColour[2], m_clearColour[3]);
    for (size_t i = 0; i < kCapabilities.size(); ++i) SetEnabled(kCapabilities[i], m_enabled[i]);
    for (int unit = 0; unit < 2; ++unit) {
        glActiveTexture(kUnits[unit]);
        glBindTexture(GL_TEXTURE_1D, GLuint(m_texture1D[unit]));
        glBindTexture(GL_TEXTURE_2D, GLuint(m_texture2D[unit]));
        SetEnabled(GL_TEXTURE_1D, m_texture1DEnabled[unit]);
        SetEnabled(GL_TEXTURE_2D, m_texture2DEnabled[unit]);
    }
    // Last: the unit the 2D drawing works on.
    glActiveTexture(GLenum(m_activeTexture));
    glUseProgram(GLuint(m_program));
    glDepthFunc(GLenum(m_depthFunction));
    glCullFace(GLenum(m_cullFace));
    glFrontFace(GLenum(m_frontFace));
    // The query gave two modes, front first, hence a call for each face.
    glPolygonMode(GL_FRONT, GLenum(m_polygonMode[0]));
    glPolygonMode(GL_BACK, GLenum(m_polygonMode[1]));
    glLineWidth(m_lineWidth);
    glBlendFuncSeparate(GLenum(m_blend[0]), GLenum(m_blend[1]), GLenum(m_blend[2]),
                        GLenum(m_blend[3]));
    glPixelStorei(GL_UNPACK_ALIGNMENT, m_unpackAlignment);
}
