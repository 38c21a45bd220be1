#pragma once

#include <GL/glew.h>

// The four corners of a rectangle with texture coordinates (u0, v0) at its corner (x0, y0)
// and (u1, v1) at the opposite corner (x1, y1), inside a glBegin(GL_QUADS) that may hold more.
inline void AddTexturedQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                            float v1) {
    glTexCoord2f(u0, v0);
    glVertex2f(x0, y0);
    glTexCoord2f(u1, v0);
    glVertex2f(x1, y0);
    glTexCoord2f(u1, v1);
    glVertex2f(x1, y1);
    glTexCoord2f(u0, v1);
    glVertex2f(x0, y1);
}

// A rectangle drawn with texture coordinates (u0, v0) at its corner (x0, y0) and (u1, v1) at
// the opposite corner (x1, y1), interpolated between them.
inline void DrawTexturedQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                             float v1) {
    glBegin(GL_QUADS);
    AddTexturedQuad(x0, y0, x1, y1, u0, v0, u1, v1);
    glEnd();
}
