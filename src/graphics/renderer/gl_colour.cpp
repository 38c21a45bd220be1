/*
 * Packs colour and opacity into one value and calls OpenGL only when it differs from the last one
 * sent or that is unknown.
 */
#include "graphics/renderer/gl_colour.h"

#include <GL/glew.h>

#include <algorithm>

void TGLColour::Set(int colour, float alpha) {
    const auto opacity = GLubyte(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    const uint32_t rgba = (uint32_t(colour) & 0xFFFFFFu) | (uint32_t(opacity) << 24);
    if (m_known && rgba == m_rgba) return;
    m_known = true;
    m_rgba = rgba;
    glColor4ub(GLubyte(colour & 0xFF), GLubyte((colour >> 8) & 0xFF),
               GLubyte((colour >> 16) & 0xFF), opacity);
}
