#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "graphics/pictures/picture_io.h"
#include "graphics/renderer/frame_pixels.h"
#include "graphics/renderer/gl_colour.h"
#include "graphics/renderer/graphics_interface.h"
#include "graphics/renderer/letterbox.h"
#include "graphics/renderer/particle_renderer_ogl.h"

// The renderer on OpenGL 1.x with GLEW's extensions. It draws the game at its render size
// into a framebuffer and letterboxes that into the window's surface at the end of each
// frame; a frame that fills the window goes straight into it when a frame source can draw
// the game again for a capture. A picture's tiles go to their texture pages as they are
// made, each as the rectangle it takes there: a page keeps what it holds, and nothing of it
// is read back or sent again. Emptied shared pages keep their textures for new pages.
// Every operation needs the OpenGL context current, and the renderer must be deleted while
// the context still exists.
class TGraphicsOGL : public TGraphicsInterface {
public:
    // `swapBuffers` presents a finished frame; `useTextureForWidescreen` letterboxes through
    // a framebuffer texture instead of a renderbuffer and a blit.
    TGraphicsOGL(std::function<void()> swapBuffers, bool useTextureForWidescreen);
    ~TGraphicsOGL() override;

    bool Initialize(TRenderSize surface, TRenderSize render, TRect& viewport) override;
    void SetClearColor(int colour) override;
    void SetupViewport(TRenderSize surface, TRenderSize render, TRect& viewport) override;
    void BeginFrame() override;
    void BeginFrameWithin(const TRect& changed) override;
    void EndFrame() override;

    bool CreateGraphics(std::unique_ptr<TSpriteGraphics>& out, const uint8_t* pixels, int width,
                        int height, int bytesPerPixel, int rowBytes, bool ownTexture) override;
    void FreeGraphics(std::unique_ptr<TSpriteGraphics> graphics) override;
    bool DeleteGraphics(std::unique_ptr<TSpriteGraphics>& graphics) override;
    void DrawGraphics(const TSpriteGraphics* graphics, const TRect& source,
                      const TRect& destination, float alpha, int colour) override;
    bool DrawParticleSystem(TParticleSystem& system) override;
    bool DrawParticleEmitter(const TParticleEmitter& emitter, const TSpriteGraphics* graphics,
                             float cameraX, float cameraY) override;

    bool CreateTexturePage(int width, int height, int bytesPerTexel,
                           std::unique_ptr<TTexturePageHandle>& page) override;
    void DeleteTexturePage(std::unique_ptr<TTexturePageHandle> page) override;
    int64_t GetTextureId(const TSpriteGraphics* graphics) override;
    void BindTextureWithMipmaps(int64_t texture) override;
    void AllocateTextureStorage(int width, int height, int64_t texture) override;

    bool CaptureScreen(std::unique_ptr<TSpriteGraphics>& out) override;

    void SetLineStyle(bool stipple, bool smooth, float width, int stippleFactor,
                      uint16_t stipplePattern) override;
    void FillRect(const TRect& rect, int colour, float alpha) override;
    void DrawRect(const TRect& rect, int colour, float alpha) override;
    void DrawLine(TPoint from, TPoint to, int colour, float alpha) override;
    void DrawPolylines(const std::vector<TPoint>& points, int colour, float alpha) override;
    void DrawPolygons(const std::vector<TPoint>& points, int colour, float alpha) override;

    bool CaptureScreenshot() override;
    TPictureIO& GetScreenshot() override { return m_screenshot; }
    void ReleaseScreenshot() override { m_screenshot.Release(); }

    void DrawMovieFrame(const uint8_t* pixels) override;
    void CreateMovieTexture(int width, int height, double pixelAspect, bool fit) override;
    void DeleteMovieTexture() override;
    int GetMaxMovieSize() const override { return m_maxTextureSize; }

    // Whether the renderer has its off-screen frame.
    bool UsesFramebuffer() const { return m_useFramebuffer; }
    // Whether frames are drawn straight into the window (the off-screen frame, if any, then
    // serves captures only).
    bool DrawsIntoWindow() const;

private:
    struct TGLTexturePage;

    struct TMovieFrame {
        int width = 0;
        int height = 0;
        TMovieLayout layout;
        unsigned int texture = 0;
    };

    void CreateFramebuffer();
    std::pair<int, int> FramebufferTextureSize() const;
    bool EnsureOffscreenFrame();
    void AttachFramebufferTexture();
    void DeleteFramebuffer();
    void SetCommonState();
    // The frame begun is bound and cleared, before the first thing is drawn into it.
    void StartPendingFrame();
    void PresentEmptyFrame();
    // The off-screen frame cleared if an empty frame left an older one in it.
    void ClearStaleOffscreenFrame();
    // Binds the framebuffer (0: the window) and projects the render size onto it.
    void BeginDrawing(unsigned int framebuffer);
    // The game drawn again into the off-screen frame, for a capture between frames that
    // went straight into the window, whose back buffer is undefined after a swap.
    void RedrawOffscreen();
    void PresentFramebuffer();
    bool FillsSurface() const;
    void BlitFramebuffer(bool smooth);
    // The frame as RGBA, bottom row first; empty when nothing could be read.
    TFramePixels ReadFrame();
    // The window's y of a rectangle given from the top, as OpenGL counts it from the bottom.
    int BottomUpY(const TRect& rect) const;

    static bool IsSharedPage(const TGLTexturePage& page);
    // The textures of emptied shared pages with the texel size, kept for new pages.
    std::vector<unsigned int>& SparePages(int bytesPerTexel);
    void DeleteSparePages();
    void UploadTile(const TTile& tile, const uint8_t* pixels, int bytesPerPixel, int rowBytes);
    // The tile's texels with its border texels, rows a tile width apart, in m_tileTexels.
    const uint8_t* BorderedTile(const TTile& tile, const uint8_t* pixels, int bytesPerPixel,
                                int rowBytes);
    void DrawTile(const TTile& tile, const TRect& source, const TRect& destination);
    void DrawPointList(const std::vector<TPoint>& points, int colour, float alpha,
                       unsigned int mode);

    TPictureIO m_screenshot;
    std::function<void()> m_swapBuffers;
    bool m_useTextureForWidescreen;
    int m_maxTextureSize = 0;
    // A tile with border texels is put together here before it is uploaded.
    std::vector<uint8_t> m_tileTexels;
    // Spare shared pages' textures, with storage: RGB, then RGBA.
    std::array<std::vector<unsigned int>, 2> m_sparePages;
    bool m_useFramebuffer = false;
    unsigned int m_framebuffer = 0;
    unsigned int m_renderbuffer = 0;
    unsigned int m_framebufferTexture = 0;
    int m_framebufferTextureWidth = 0;
    int m_framebufferTextureHeight = 0;
    float m_clearRed = 0.0f;
    float m_clearGreen = 0.0f;
    float m_clearBlue = 0.0f;
    bool m_inFrame = false;
    // The frame has begun but nothing is drawn into it yet.
    bool m_framePending = false;
    // An empty frame was presented after the frame the off-screen frame holds.
    bool m_offscreenFrameStale = false;
    // Whether the frame being drawn, or last presented, went straight into the window.
    bool m_frameInWindow = false;
    // The off-screen frame still holds the frame last presented, as the next one may start.
    bool m_framebufferHoldsLastFrame = false;
    // The frame being drawn is clipped to the rectangle that changed.
    bool m_frameClipped = false;
    TGLColour m_colour;
    std::unique_ptr<TMovieFrame> m_movieFrame;
    TParticleRendererOGL m_particleRenderer;
};
