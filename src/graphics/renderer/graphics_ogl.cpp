#include "graphics/renderer/graphics_ogl.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/log.h"
#include "base/signal_slot.h"
#include "graphics/renderer/gl_quad.h"
#include "graphics/renderer/gl_swap_control.h"
#include "graphics/renderer/letterbox.h"

TGraphicsOGL::TGraphicsOGL(std::function<void()> swapBuffers, bool useTextureForWidescreen)
    : m_swapBuffers(std::move(swapBuffers)), m_useTextureForWidescreen(useTextureForWidescreen) {
    m_rgbOrder = true;
    m_bottomUp = false;
}

TGraphicsOGL::~TGraphicsOGL() {
    // While this object and the OpenGL context still exist: the base class cannot delete
    // the page textures any more once it alone is left.
    ReleaseLoadersAndPages();
    DeleteSparePages();
    ReleaseScreenshot();
    DeleteMovieTexture();
    DeleteFramebuffer();
}

bool TGraphicsOGL::Initialize(TRenderSize surface, TRenderSize render, TRect& viewport) {
    if (surface.width <= 0 || surface.height <= 0 || render.width <= 0 || render.height <= 0) {
        LogError("Invalid graphics size. Surface size: %dx%d, render size: %dx%d", surface.width,
                 surface.height, render.width, render.height);
        return false;
    }
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTextureSize);
    GLenum error = glewInit();
    if (error != GLEW_OK) {
        LogError("GLEW initialization error: %s",
                 reinterpret_cast<const char*>(glewGetErrorString(error)));
        return false;
    }
    EnableSwapControl();
    m_maxSamples = 0;
    if (GLEW_EXT_framebuffer_multisample) glGetIntegerv(GL_MAX_SAMPLES_EXT, &m_maxSamples);
    // Rows of pictures, pages and movie frames are packed tightly, whatever their length.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    LogInfo("Initializing graphics interface. Surface size: %dx%d, render size: %dx%d",
            surface.width, surface.height, render.width, render.height);
    SetClearColor(0);
    SetupViewport(surface, render, viewport);
    return true;
}

void TGraphicsOGL::SetClearColor(int colour) {
    m_clearRed = float(colour & 0xFF) / 255.0f;
    m_clearGreen = float((colour >> 8) & 0xFF) / 255.0f;
    m_clearBlue = float((colour >> 16) & 0xFF) / 255.0f;
    glClearColor(m_clearRed, m_clearGreen, m_clearBlue, 1.0f);
    // What the last frame left uncovered has the old colour.
    m_framebufferHoldsLastFrame = false;
}

void TGraphicsOGL::SetupViewport(TRenderSize surface, TRenderSize render, TRect& viewport) {
    viewport = ComputeLetterbox(surface, render);
    m_viewport = viewport;
    m_renderWidth = render.width;
    m_renderHeight = render.height;
    m_renderWidthF = float(render.width);
    m_renderHeightF = float(render.height);
    m_surfaceWidth = surface.width;
    m_surfaceHeight = surface.height;
    DeleteFramebuffer();
    CreateFramebuffer();
    if (!m_useFramebuffer) {
        glViewport(m_viewport.x, BottomUpY(m_viewport), m_viewport.width, m_viewport.height);
    }
    SetCommonState();
}

// The game is drawn into a framebuffer also when it fills the window exactly: a window's
// back buffer is undefined after a swap, and screenshots are taken between frames. Only the
// choice is made here: the off-screen frame itself is made when a frame or a capture first
// needs it. A frame that fills the window goes straight into it, and the driver clears the
// frame's memory as it makes it, which would hold up the game's first frame.
void TGraphicsOGL::CreateFramebuffer() {
    const bool letterboxed = m_renderWidth != m_surfaceWidth || m_renderHeight != m_surfaceHeight;
    if (!GLEW_EXT_framebuffer_object || !(m_useTextureForWidescreen || GLEW_EXT_framebuffer_blit)) {
        if (letterboxed) {
            LogWarning("Framebuffers not supported. Make sure your OpenGL driver is up-to-date.");
        }
        return;
    }
    const auto [textureWidth, textureHeight] = FramebufferTextureSize();
    if (m_maxTextureSize < textureWidth || m_maxTextureSize < textureHeight) {
        if (letterboxed) {
            LogWarning("Maximum texture size (%dx%d) is too low for widescreen support.",
                       m_maxTextureSize, m_maxTextureSize);
        }
        return;
    }
    m_useFramebuffer = true;
}

// A driver that takes textures of any size gets one of the frame's own: the next power of
// two can be four times the memory, which the driver clears as it makes it.
std::pair<int, int> TGraphicsOGL::FramebufferTextureSize() const {
    const bool anySize = GLEW_ARB_texture_non_power_of_two;
    return {anySize ? m_renderWidth : NextPowerOfTwo(m_renderWidth),
            anySize ? m_renderHeight : NextPowerOfTwo(m_renderHeight)};
}

// False without an off-screen frame: a driver that refuses the one chosen leaves the game
// drawn into the window, letterboxed by the viewport, as one without framebuffers does.
bool TGraphicsOGL::EnsureOffscreenFrame() {
    if (!m_useFramebuffer) return false;
    if (m_framebuffer) return true;
    glGenFramebuffersEXT(1, &m_framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_framebuffer);
    if (m_useTextureForWidescreen) {
        AttachFramebufferTexture();
    } else {
        glGenRenderbuffersEXT(1, &m_renderbuffer);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, m_renderbuffer);
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_RGB, m_renderWidth, m_renderHeight);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT,
                                     GL_RENDERBUFFER_EXT, m_renderbuffer);
        LogInfo("Using Framebuffer without texture.");
    }
    GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    if (status == GL_FRAMEBUFFER_COMPLETE_EXT) return true;
    if (status == GL_FRAMEBUFFER_UNSUPPORTED_EXT) {
        LogError("OpenGL init: Framebuffer unsupported.");
    } else {
        LogError("OpenGL init: invalid Framebuffer.");
    }
    DeleteFramebuffer();
    glViewport(m_viewport.x, BottomUpY(m_viewport), m_viewport.width, m_viewport.height);
    return false;
}

void TGraphicsOGL::AttachFramebufferTexture() {
    const auto [textureWidth, textureHeight] = FramebufferTextureSize();
    glGenTextures(1, &m_framebufferTexture);
    glBindTexture(GL_TEXTURE_2D, m_framebufferTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, textureWidth, textureHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                              m_framebufferTexture, 0);
    m_framebufferTextureWidth = textureWidth;
    m_framebufferTextureHeight = textureHeight;
    LogInfo("Using Framebuffer with texture.");
}

void TGraphicsOGL::DeleteFramebuffer() {
    if (m_framebuffer) glDeleteFramebuffersEXT(1, &m_framebuffer);
    if (m_renderbuffer) glDeleteRenderbuffersEXT(1, &m_renderbuffer);
    if (m_framebufferTexture) glDeleteTextures(1, &m_framebufferTexture);
    m_framebuffer = 0;
    m_renderbuffer = 0;
    m_framebufferTexture = 0;
    m_framebufferTextureWidth = 0;
    m_framebufferTextureHeight = 0;
    m_useFramebuffer = false;
    m_framebufferHoldsLastFrame = false;
    m_offscreenFrameStale = false;
}

void TGraphicsOGL::SetCommonState() {
    m_colour.Forget();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, m_renderWidthF, m_renderHeightF, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_FLAT);
    glDisable(GL_DEPTH_TEST);
    glClearColor(m_clearRed, m_clearGreen, m_clearBlue, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

int TGraphicsOGL::BottomUpY(const TRect& rect) const {
    return m_surfaceHeight - rect.y - rect.height;
}

bool TGraphicsOGL::DrawsIntoWindow() const {
    return !m_useFramebuffer || (GetFrameSource() && FillsSurface());
}

// A frame is bound and cleared when the first thing is drawn into it: a frame that draws
// nothing (a transition's empty frame, the one after a movie) is the clear colour from edge
// to edge, which one clear of the window shows, without clearing and copying the off-screen
// frame.
void TGraphicsOGL::BeginFrame() {
    if (!DrawsIntoWindow()) EnsureOffscreenFrame();
    m_inFrame = true;
    m_frameInWindow = DrawsIntoWindow();
    m_framePending = true;
}

// The off-screen frame is cleared whole, its texels beyond the frame too: a clear of the
// whole attachment is the drivers' fast path, where one clipped to the frame's part is drawn
// as a rectangle (with Mesa's software rendering it took three times as long).
void TGraphicsOGL::StartPendingFrame() {
    if (!m_framePending) return;
    m_framePending = false;
    if (m_useFramebuffer) BeginDrawing(m_frameInWindow ? 0 : m_framebuffer);
    glClear(GL_COLOR_BUFFER_BIT);
    if (m_useFramebuffer && !m_frameInWindow) m_offscreenFrameStale = false;
}

// Everything outside the rectangle is clipped away and stays as the last frame left it in
// the off-screen frame, so only the rectangle costs drawing. A window's back buffer is
// undefined after a swap: a frame that goes there is drawn whole.
void TGraphicsOGL::BeginFrameWithin(const TRect& changed) {
    if (!m_framebufferHoldsLastFrame || DrawsIntoWindow()) {
        BeginFrame();
        return;
    }
    m_inFrame = true;
    m_frameInWindow = false;
    m_framePending = false;
    m_frameClipped = true;
    BeginDrawing(m_framebuffer);
    const int64_t x0 = std::clamp<int64_t>(changed.x, 0, m_renderWidth);
    const int64_t y0 = std::clamp<int64_t>(changed.y, 0, m_renderHeight);
    const int64_t x1 = std::clamp<int64_t>(int64_t{changed.x} + changed.width, x0, m_renderWidth);
    const int64_t y1 = std::clamp<int64_t>(int64_t{changed.y} + changed.height, y0, m_renderHeight);
    glEnable(GL_SCISSOR_TEST);
    glScissor(GLint(x0), GLint(m_renderHeight - y1), GLsizei(x1 - x0), GLsizei(y1 - y0));
    glClear(GL_COLOR_BUFFER_BIT);
}

// A frame drawn into the window fills it: the render size is the window's.
void TGraphicsOGL::BeginDrawing(unsigned int framebuffer) {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glViewport(0, 0, m_renderWidth, m_renderHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, m_renderWidthF, m_renderHeightF, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void TGraphicsOGL::EndFrame() {
    m_inFrame = false;
    if (m_frameClipped) glDisable(GL_SCISSOR_TEST);
    m_frameClipped = false;
    const bool empty = m_framePending;
    if (empty) {
        PresentEmptyFrame();
    } else if (!m_frameInWindow) {
        PresentFramebuffer();
    }
    m_framebufferHoldsLastFrame = m_useFramebuffer && !m_frameInWindow && !empty;
    CountPresentedFrame();
    if (m_swapBuffers) m_swapBuffers();
}

// The window cleared whole, bars and all. The off-screen frame still holds an older frame,
// which a capture clears first.
void TGraphicsOGL::PresentEmptyFrame() {
    m_framePending = false;
    if (m_useFramebuffer) glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    if (m_useFramebuffer && !m_frameInWindow) m_offscreenFrameStale = true;
}

void TGraphicsOGL::ClearStaleOffscreenFrame() {
    if (!m_offscreenFrameStale) return;
    m_offscreenFrameStale = false;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_framebuffer);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

void TGraphicsOGL::RedrawOffscreen() {
    BeginDrawing(m_framebuffer);
    glClear(GL_COLOR_BUFFER_BIT);
    m_offscreenFrameStale = false;
    m_inFrame = true;
    TSignalMessage message;
    message.type = eSignalDrawFrame;
    TSignalMessage reply;
    GetFrameSource()->OnSignal(message, reply);
    m_inFrame = false;
}

// The letterbox rectangle's far edges are exclusive: the frame covers it exactly, at its
// own scale when render and surface sizes agree. A frame that fills the window is copied
// pixel for pixel, without clearing the window first; the window is cleared only when the
// letterbox leaves bars, which nothing else draws.
void TGraphicsOGL::PresentFramebuffer() {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    if (FillsSurface() && GLEW_EXT_framebuffer_blit) {
        BlitFramebuffer(false);
        return;
    }
    const bool bars = !(m_viewport == TRect{0, 0, m_surfaceWidth, m_surfaceHeight});
    if (bars) glClear(GL_COLOR_BUFFER_BIT);
    glViewport(0, 0, m_surfaceWidth, m_surfaceHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, double(m_surfaceWidth), double(m_surfaceHeight), 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    const TRect& box = m_viewport;
    if (m_framebufferTexture) {
        const float right = m_renderWidthF / float(m_framebufferTextureWidth);
        const float top = m_renderHeightF / float(m_framebufferTextureHeight);
        const float x0 = float(box.x);
        const float y0 = float(box.y);
        const float x1 = float(box.x + box.width);
        const float y1 = float(box.y + box.height);
        glBindTexture(GL_TEXTURE_2D, m_framebufferTexture);
        // Copied, not added to the cleared window: the frame already holds its own clear
        // colour.
        glBlendFunc(GL_ONE, GL_ZERO);
        m_colour.SetWhite();
        // OpenGL counts the texture's rows from the bottom: the frame's top row is at `top`.
        DrawTexturedQuad(x0, y0, x1, y1, 0.0f, top, right, 0.0f);
    } else {
        BlitFramebuffer(true);
    }
}

bool TGraphicsOGL::FillsSurface() const {
    return m_renderWidth == m_surfaceWidth && m_renderHeight == m_surfaceHeight &&
           m_viewport == TRect{0, 0, m_surfaceWidth, m_surfaceHeight};
}

void TGraphicsOGL::BlitFramebuffer(bool smooth) {
    const TRect& box = m_viewport;
    const int y = BottomUpY(box);
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, m_framebuffer);
    glBlitFramebufferEXT(0, 0, m_renderWidth, m_renderHeight, box.x, y, box.x + box.width,
                         y + box.height, GL_COLOR_BUFFER_BIT, smooth ? GL_LINEAR : GL_NEAREST);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

TFramePixels TGraphicsOGL::ReadFrame() {
    // What is read holds the frame's clear even when nothing is drawn into it yet.
    if (m_inFrame) StartPendingFrame();
    if (!(m_inFrame && m_frameInWindow)) EnsureOffscreenFrame();
    // A frame in the window is read from there while it is drawn, else from the
    // off-screen frame.
    const bool fromWindow = !m_useFramebuffer || (m_inFrame && m_frameInWindow);
    const bool redraw = !fromWindow && m_frameInWindow && GetFrameSource();
    if (redraw) RedrawOffscreen();
    if (!fromWindow && !redraw) ClearStaleOffscreenFrame();
    TFramePixels frame;
    frame.width = fromWindow ? m_viewport.width : m_renderWidth;
    frame.height = fromWindow ? m_viewport.height : m_renderHeight;
    if (frame.width <= 0 || frame.height <= 0) return {};
    const size_t rowBytes = size_t(frame.width) * 4;
    frame.pixels = std::make_unique<uint8_t[]>(rowBytes * frame.height);
    if (!fromWindow && m_framebufferTexture) {
        // The texture is wider and higher than the frame: read it whole, keep the frame.
        const size_t textureRowBytes = size_t(m_framebufferTextureWidth) * 4;
        auto texture = std::make_unique<uint8_t[]>(textureRowBytes * m_framebufferTextureHeight);
        glBindTexture(GL_TEXTURE_2D, m_framebufferTexture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.get());
        for (int row = 0; row < frame.height; ++row) {
            std::memcpy(frame.pixels.get() + row * rowBytes, texture.get() + row * textureRowBytes,
                        rowBytes);
        }
    } else if (!fromWindow) {
        glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, m_framebuffer);
        glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
        glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE,
                     frame.pixels.get());
        glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, m_inFrame ? m_framebuffer : 0);
    } else {
        glReadBuffer(GL_BACK);
        glReadPixels(m_viewport.x, BottomUpY(m_viewport), frame.width, frame.height, GL_RGBA,
                     GL_UNSIGNED_BYTE, frame.pixels.get());
    }
    if (redraw) glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    // A frame is opaque: translucent drawing lowers the stored alpha, which would make
    // screenshots drawn later, and thumbnails, partly transparent.
    for (size_t i = 3; i < rowBytes * frame.height; i += 4) frame.pixels[i] = 255;
    return frame;
}

bool TGraphicsOGL::CaptureScreen(std::unique_ptr<TSpriteGraphics>& out) {
    TFramePixels frame = ReadFrame();
    if (frame.IsEmpty()) return false;
    const size_t rowBytes = size_t(frame.width) * 4;
    uint8_t* pixels = frame.pixels.get();
    for (int top = 0, bottom = frame.height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels + top * rowBytes, pixels + (top + 1) * rowBytes,
                         pixels + bottom * rowBytes);
    }
    return CreateGraphics(out, pixels, frame.width, frame.height, 4, int(rowBytes), false);
}

bool TGraphicsOGL::CaptureScreenshot() {
    ReleaseScreenshot();
    TFramePixels frame = ReadFrame();
    if (frame.IsEmpty()) return false;
    m_screenshot.SetPixels(std::move(frame.pixels), frame.width, frame.height, true, true, true);
    return true;
}
