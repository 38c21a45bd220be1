#pragma once

#include <GL/glew.h>

#include "graphics/renderer/graphics_ogl.h"

// The OpenGL side of a texture page: its texture and the staging record that mirrors it.
struct TGraphicsOGL::TGLTexturePage : TTexturePageHandle {
    // The staging record that last mirrored the page; it may mirror another page since.
    TStagingRecord* staging = nullptr;
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    int bytesPerTexel = 0;
    // Whether the texture has storage: the page's first upload defines it whole.
    bool defined = false;

    bool IsMirroredBy(const TStagingRecord* record) const {
        return record && staging == record && record->page == this;
    }
    GLenum Format() const { return bytesPerTexel == 4 ? GL_RGBA : GL_RGB; }
};
