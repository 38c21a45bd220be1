#pragma once

#include <GL/glew.h>

#include "graphics/renderer/gl_quad.h"
#include "support/bench_display.h"

// The bare side's framebuffer: of the renderer's size and texture size, letterboxed into the
// window by one textured quad as the renderer's last pass does it, so that a bare frame does
// the same work around its drawing as the renderer's frame.
class TBareFramebuffer {
public:
    TBareFramebuffer() {
        textureWidth = NextPowerOfTwo(TBenchDisplay::kRenderWidth);
        textureHeight = NextPowerOfTwo(TBenchDisplay::kRenderHeight);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, textureWidth, textureHeight, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffersEXT(1, &framebuffer);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                                  texture, 0);
        complete = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    }
    ~TBareFramebuffer() {
        if (framebuffer)
            glDeleteFramebuffersEXT(1, &framebuffer);
        if (texture)
            glDeleteTextures(1, &texture);
    }
    TBareFramebuffer(const TBareFramebuffer&) = delete;
    TBareFramebuffer& operator=(const TBareFramebuffer&) = delete;

    bool Ready() const { return complete; }

    // Binds the framebuffer, projected to the game's size, and clears it.
    void Begin() const {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
        Project(TBenchDisplay::kRenderWidth, TBenchDisplay::kRenderHeight);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The frame letterboxed into the window, then finished.
    void Present() const {
        const TRect& box = TBenchDisplay::Get().viewport;
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        Project(TBenchDisplay::kWindowWidth, TBenchDisplay::kWindowHeight);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBlendFunc(GL_ONE, GL_ZERO);
        const float right = float(TBenchDisplay::kRenderWidth) / float(textureWidth);
        const float top = float(TBenchDisplay::kRenderHeight) / float(textureHeight);
        DrawTexturedQuad(float(box.x), float(box.y), float(box.x + box.width),
                         float(box.y + box.height), 0.0f, top, right, 0.0f);
        glFinish();
    }

    static void Project(int width, int height) {
        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, double(width), double(height), 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
    }

private:
    static int NextPowerOfTwo(int value) {
        int power = 1;
        while (power < value) power *= 2;
        return power;
    }

    GLuint framebuffer = 0;
    GLuint texture = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    bool complete = false;
};
