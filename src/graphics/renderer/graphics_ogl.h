#pragma once

#include <array>
#include <functional>
#include <vector>

#include "graphics/pictures/picture_io.h"
#include "graphics/renderer/frame_pixels.h"
#include "graphics/renderer/graphics_interface.h"
#include "graphics/renderer/letterbox.h"
#include "graphics/renderer/particle_renderer_ogl.h"

// The renderer on OpenGL 1.x with GLEW's extensions. It draws the game at its render size
// into a framebuffer and letterboxes that into the window's surface at the end of each
// frame; picture tiles reach their texture pages through a ring of staging buffers, which
// define a page whole at its first upload and then add the rectangles of new tiles. Every operation needs the OpenGL context current,
// and the renderer must be deleted while the context still exists.
class TGraphicsOGL : public TGraphicsInterface {
public:
    static constexpr int kStagingRecords = 20;
    static constexpr size_t kStagingBytes = size_t(kPageSize) * kPageSize * 4;

    // `swapBuffers` presents a finished frame; `useTextureForWidescreen` letterboxes through
    // a framebuffer texture instead of a renderbuffer and a blit.
    TGraphicsOGL(std::function<void()> swapBuffers, bool useTextureForWidescreen);
    ~TGraphicsOGL() override;

    bool Initialize(TRenderSize surface, TRenderSize render, TRect& viewport) override;
    void SetClearColor(int colour) override;
    void SetupViewport(TRenderSize surface, TRenderSize render, TRect& viewport) override;
    void BeginFrame() override;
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
    void CreateMovieTexture(int width, int height, bool fit) override;
    void DeleteMovieTexture() override;

    bool UsesFramebuffer() const { return m_useFramebuffer; }

private:
    struct TGLTexturePage;

    // Where tiles wait in system memory until their page is uploaded. Only the rectangles
    // of the tiles copied in since the last upload hold the page's texels: the rest of the
    // buffer may be another page's, so only those rectangles are uploaded once the page has
    // storage.
    struct TStagingRecord {
        std::unique_ptr<uint8_t[]> buffer;
        std::vector<TRect> changed;
        unsigned int texture = 0;
        TGLTexturePage* page = nullptr;

        bool Dirty() const { return !changed.empty(); }
    };

    struct TMovieFrame {
        int width = 0;
        int height = 0;
        TMovieLayout layout;
        unsigned int texture = 0;
    };

    void CreateFramebuffer();
    void DeleteFramebuffer();
    void SetCommonState();
    void PresentFramebuffer();
    bool FillsSurface() const;
    void BlitFramebuffer(bool smooth);
    // The frame as RGBA, bottom row first; empty when nothing could be read.
    TFramePixels ReadFrame();
    // The window's y of a rectangle given from the top, as OpenGL counts it from the bottom.
    int BottomUpY(const TRect& rect) const;

    TStagingRecord& StagingFor(TGLTexturePage& page, const TTile& tile);
    void CopyTile(const TTile& tile, const uint8_t* pixels, int bytesPerPixel, int rowBytes);
    void UploadStagingBuffer(TStagingRecord& record);
    void UploadIfDirty(TGLTexturePage& page);
    void DrawTile(const TTile& tile, const TRect& source, const TRect& destination);
    void DrawPointList(const std::vector<TPoint>& points, int colour, float alpha,
                       unsigned int mode);

    TPictureIO m_screenshot;
    std::function<void()> m_swapBuffers;
    bool m_useTextureForWidescreen;
    int m_maxTextureSize = 0;
    std::array<TStagingRecord, kStagingRecords> m_stagingRing;
    int m_stagingNext = 0;
    // Tiles that cover a whole page bypass the ring and are uploaded at once.
    TStagingRecord m_fullTileStaging;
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
    std::unique_ptr<TMovieFrame> m_movieFrame;
    TParticleRendererOGL m_particleRenderer;
};
