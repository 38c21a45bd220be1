#pragma once

#include <GL/glew.h>

#include "graphics/renderer/graphics_ogl.h"

// The OpenGL side of a texture page: its texture.
struct TGraphicsOGL::TGLTexturePage : TTexturePageHandle {
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    int bytesPerTexel = 0;
    // Whether the texture has storage: the page's first tile defines it.
    bool defined = false;

    GLenum Format() const { return bytesPerTexel == 4 ? GL_RGBA : GL_RGB; }
};
