// Movie frames: one texture of the movie's own size that the video player's frames are
// uploaded into. A texture larger than the picture would cost its whole size to make at every
// start and size change (a square of the wide side's power of two for a wide movie), and its
// undefined padding would bleed into the picture's edges under linear filtering; the picture's
// own size, clamped to its edge, has neither.
#include <GL/glew.h>

#include "graphics/renderer/gl_quad.h"
#include "graphics/renderer/graphics_ogl.h"

void TGraphicsOGL::CreateMovieTexture(int width, int height, double pixelAspect, bool fit) {
    DeleteMovieTexture();
    auto movie = std::make_unique<TMovieFrame>();
    movie->width = width;
    movie->height = height;
    movie->layout =
        ComputeMovieLayout(width, height, pixelAspect, {m_renderWidth, m_renderHeight}, fit);
    glGenTextures(1, &movie->texture);
    glBindTexture(GL_TEXTURE_2D, movie->texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    m_movieFrame = std::move(movie);
}

void TGraphicsOGL::DeleteMovieTexture() {
    if (m_movieFrame) glDeleteTextures(1, &m_movieFrame->texture);
    m_movieFrame.reset();
}

void TGraphicsOGL::DrawMovieFrame(const uint8_t* pixels) {
    if (!m_movieFrame || !pixels) return;
    const TMovieFrame& movie = *m_movieFrame;
    const TMovieLayout& layout = movie.layout;
    BeginFrame();
    StartPendingFrame();
    glBindTexture(GL_TEXTURE_2D, movie.texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, movie.width, movie.height, GL_RGB, GL_UNSIGNED_BYTE,
                    pixels);
    m_colour.SetWhite();
    DrawTexturedQuad(layout.x0, layout.y0, layout.x1, layout.y1, 0.0f, 0.0f, 1.0f, 1.0f);
    EndFrame();
}
