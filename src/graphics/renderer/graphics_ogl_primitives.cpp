// Rectangles, lines and polylines, drawn untextured; line coordinates sit on pixel centres.
#include <GL/glew.h>

#include "graphics/renderer/graphics_ogl.h"

namespace {

// The corners of a rectangle, clockwise from (x0, y0), as one primitive of that mode.
void DrawCorners(GLenum mode, float x0, float y0, float x1, float y1) {
    glBegin(mode);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

}  // namespace

// The settings are OpenGL state that stays until the next call, so they shape the lines of
// DrawRect, DrawLine and both point list draws, but not the filled quads of FillRect. The factor
// and pattern are set even when stippling is off, where they have no effect.
void TGraphicsOGL::SetLineStyle(bool stipple, bool smooth, float width, int stippleFactor,
                                uint16_t stipplePattern) {
    if (stipple) {
        glEnable(GL_LINE_STIPPLE);
    } else {
        glDisable(GL_LINE_STIPPLE);
    }
    if (smooth) {
        glEnable(GL_LINE_SMOOTH);
    } else {
        glDisable(GL_LINE_SMOOTH);
    }
    glLineWidth(width);
    glLineStipple(stippleFactor, stipplePattern);
}

void TGraphicsOGL::FillRect(const TRect& rect, int colour, float alpha) {
    StartPendingFrame();
    m_colour.Set(colour, alpha);
    glDisable(GL_TEXTURE_2D);
    const float x0 = float(rect.x);
    const float y0 = float(rect.y);
    // The far edges are exclusive: x 10 and width 5 give edges 10 and 15, which cover the centres
    // of pixels 10 to 14.
    const float x1 = float(rect.x + rect.width);
    const float y1 = float(rect.y + rect.height);
    DrawCorners(GL_QUADS, x0, y0, x1, y1);
    glEnable(GL_TEXTURE_2D);
}

void TGraphicsOGL::DrawRect(const TRect& rect, int colour, float alpha) {
    StartPendingFrame();
    m_colour.Set(colour, alpha);
    glDisable(GL_TEXTURE_2D);
    const float x0 = float(rect.x) + 0.5f;
    const float y0 = float(rect.y) + 0.5f;
    // The outline runs through the last pixel inside the rectangle: x 10 and width 5 give 10.5 to
    // 14.5, so it borders the same pixels that FillRect would fill.
    const float x1 = float(rect.x + rect.width - 1) + 0.5f;
    const float y1 = float(rect.y + rect.height - 1) + 0.5f;
    DrawCorners(GL_LINE_LOOP, x0, y0, x1, y1);
    glEnable(GL_TEXTURE_2D);
}

void TGraphicsOGL::DrawLine(TPoint from, TPoint to, int colour, float alpha) {
    StartPendingFrame();
    m_colour.Set(colour, alpha);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_LINES);
    glVertex2f(float(from.x) + 0.5f, float(from.y) + 0.5f);
    glVertex2f(float(to.x) + 0.5f, float(to.y) + 0.5f);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

void TGraphicsOGL::DrawPolylines(const std::vector<TPoint>& points, int colour, float alpha) {
    DrawPointList(points, colour, alpha, GL_LINE_STRIP);
}

void TGraphicsOGL::DrawPolygons(const std::vector<TPoint>& points, int colour, float alpha) {
    DrawPointList(points, colour, alpha, GL_LINE_LOOP);
}

// The separator ends the current strip or loop and starts the next one.
void TGraphicsOGL::DrawPointList(const std::vector<TPoint>& points, int colour, float alpha,
                                 unsigned int mode) {
    StartPendingFrame();
    m_colour.Set(colour, alpha);
    // Texturing has to change outside glBegin and glEnd, where OpenGL rejects glEnable and
    // glDisable.
    glDisable(GL_TEXTURE_2D);
    glBegin(mode);
    for (const TPoint& point : points) {
        // Points a, b, separator, c, d give two separate strips. A separator at either end, or two
        // in a row, leaves an empty primitive that draws nothing.
        if (point == kPolygonSeparator) {
            glEnd();
            glBegin(mode);
            continue;
        }
        glVertex2f(float(point.x) + 0.5f, float(point.y) + 0.5f);
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
}
