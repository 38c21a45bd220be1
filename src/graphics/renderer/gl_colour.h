#pragma once

#include <GL/glew.h>

#include <algorithm>

// The current OpenGL colour from a 0xBBGGRR colour and an alpha of 0 to 1.
inline void SetGLColour(int colour, float alpha) {
    const float clamped = std::clamp(alpha, 0.0f, 1.0f);
    glColor4ub(GLubyte(colour & 0xFF), GLubyte((colour >> 8) & 0xFF),
               GLubyte((colour >> 16) & 0xFF), GLubyte(clamped * 255.0f));
}
