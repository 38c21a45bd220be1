#pragma once

#include <GL/glew.h>

#include <array>

// The OpenGL state a model render changes, taken when the guard is made and put back when
// it goes: the 2D drawing after a model sees the state it left.
class TGLStateGuard {
public:
    TGLStateGuard();
    ~TGLStateGuard();
    TGLStateGuard(const TGLStateGuard&) = delete;
    TGLStateGuard& operator=(const TGLStateGuard&) = delete;

private:
    static constexpr std::array<GLenum, 4> kCapabilities = {GL_CULL_FACE, GL_DEPTH_TEST,
                                                            GL_BLEND, GL_MULTISAMPLE};

    GLint m_viewport[4] = {};
    GLint m_drawFramebuffer = 0;
    GLint m_readFramebuffer = 0;
    GLfloat m_clearColour[4] = {};
    std::array<GLboolean, kCapabilities.size()> m_enabled{};
    GLint m_activeTexture = GL_TEXTURE0;
    // Per texture unit: texturing is switched on and off for the active unit only.
    GLint m_texture1D[2] = {};
    GLint m_texture2D[2] = {};
    GLboolean m_texture1DEnabled[2] = {};
    GLboolean m_texture2DEnabled[2] = {};
    GLint m_program = 0;
    GLint m_depthFunction = GL_LESS;
    GLint m_cullFace = GL_BACK;
    GLint m_frontFace = GL_CCW;
    GLint m_polygonMode[2] = {GL_FILL, GL_FILL};
    GLfloat m_lineWidth = 1.0f;
    GLint m_blend[4] = {GL_ONE, GL_ZERO, GL_ONE, GL_ZERO};
    GLint m_unpackAlignment = 4;
};
