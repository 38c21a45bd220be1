#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "graphics/preloader/preload_queue.h"
#include "graphics/renderer/render_geometry.h"
#include "graphics/sprite_cache/sprite_cache.h"
#include "graphics/texture_pages/page_list_index.h"
#include "graphics/texture_pages/sprite_graphics.h"
#include "graphics/texture_pages/texture_page.h"

class TParticleEmitter;
class TParticleSystem;
class TPictureIO;
class TSignalSlot;

// The renderer through which everything draws; TGraphicsOGL is its one implementation.
// Besides the drawing operations it holds what does not depend on the drawing library: the
// sprite cache, the picture loader queue, the main thread's load buffer, the texture filter
// flags, the render and surface sizes with the letterbox rectangle, and the texture pages
// with their tiles.
// Rectangles are {x, y, width, height}, colours 0xBBGGRR (-1 draws a picture unchanged),
// alpha 0 to 1. Main thread only.
class TGraphicsInterface {
public:
    static constexpr size_t kLoadBufferSize = 40960000;
    // Texture pages shared by the tiles of many pictures are this many texels square.
    static constexpr int kPageSize = 256;

    // Starts the picture loader threads and allocates the load buffer.
    TGraphicsInterface();
    virtual ~TGraphicsInterface();
    TGraphicsInterface(const TGraphicsInterface&) = delete;
    TGraphicsInterface& operator=(const TGraphicsInterface&) = delete;

    // The one renderer of the run: start-up sets it after creating the renderer and
    // clears it before deleting it.
    static TGraphicsInterface* Instance();
    static void SetInstance(TGraphicsInterface* renderer);

    // Once per video mode, with the OpenGL context current; computes the letterbox
    // rectangle of the render size inside the surface into `viewport`.
    virtual bool Initialize(TRenderSize surface, TRenderSize render, TRect& viewport) = 0;
    virtual void SetClearColor(int colour) = 0;
    virtual void SetupViewport(TRenderSize surface, TRenderSize render, TRect& viewport) = 0;
    virtual void BeginFrame() = 0;
    // A frame of which the caller knows that only the pixels inside `changed` (render
    // pixels) differ from the last frame presented; it draws the whole frame as usual. A
    // renderer that keeps that frame off screen starts from it and lets only the rectangle
    // be drawn; any other begins a whole frame.
    virtual void BeginFrameWithin(const TRect& changed);
    // Presents the frame.
    virtual void EndFrame() = 0;
    // Frames presented so far: tells a caller of BeginFrameWithin whether another frame came
    // after its own.
    uint64_t GetPresentedFrames() const { return m_presentedFrames; }

    // Graphics of a picture: rows of `rowBytes`, 3 or 4 bytes per pixel in R, G, B(, A)
    // order, top row first. Null pixels make empty graphics of that size on a page of their
    // own (AllocateGraphics). `out` receives the graphics even when tiling failed.
    virtual bool CreateGraphics(std::unique_ptr<TSpriteGraphics>& out, const uint8_t* pixels,
                                int width, int height, int bytesPerPixel, int rowBytes,
                                bool ownTexture) = 0;
    // One tile on a new page of exactly that size, for textures drawn into directly.
    virtual bool AllocateGraphics(int width, int height, int bytesPerTexel,
                                  TSpriteGraphics& graphics);
    // Returns every tile to its page, then deletes the graphics; null does nothing.
    virtual void FreeGraphics(std::unique_ptr<TSpriteGraphics> graphics) = 0;
    // Deletes graphics that only borrow their tiles, without returning the tiles.
    virtual bool DeleteGraphics(std::unique_ptr<TSpriteGraphics>& graphics) = 0;
    virtual void DrawGraphics(const TSpriteGraphics* graphics, const TRect& source,
                              const TRect& destination, float alpha, int colour) = 0;
    // Every emitter of the effect with its own texture, in order, seen from the system's
    // camera; false as soon as one emitter could not be drawn.
    virtual bool DrawParticleSystem(TParticleSystem& system) = 0;
    // The emitter's live particles, textured with the graphics unless they are null, seen
    // from a camera standing at (cameraX, cameraY) of the particle space.
    virtual bool DrawParticleEmitter(const TParticleEmitter& emitter,
                                     const TSpriteGraphics* graphics, float cameraX,
                                     float cameraY) = 0;

    virtual bool CreateTexturePage(int width, int height, int bytesPerTexel,
                                   std::unique_ptr<TTexturePageHandle>& page) = 0;
    virtual void DeleteTexturePage(std::unique_ptr<TTexturePageHandle> page) = 0;
    // The texture name of the first tile's page; -1 without tiles.
    virtual int64_t GetTextureId(const TSpriteGraphics* graphics) = 0;
    virtual void BindTextureWithMipmaps(int64_t texture) = 0;
    // RGBA storage of that size without content.
    virtual void AllocateTextureStorage(int width, int height, int64_t texture) = 0;

    // The current frame as graphics, top row first.
    virtual bool CaptureScreen(std::unique_ptr<TSpriteGraphics>& out) = 0;

    virtual void SetLineStyle(bool stipple, bool smooth, float width, int stippleFactor,
                              uint16_t stipplePattern) = 0;
    virtual void FillRect(const TRect& rect, int colour, float alpha) = 0;
    virtual void DrawRect(const TRect& rect, int colour, float alpha) = 0;
    virtual void DrawLine(TPoint from, TPoint to, int colour, float alpha) = 0;
    // Point lists split at kPolygonSeparator.
    virtual void DrawPolylines(const std::vector<TPoint>& points, int colour, float alpha) = 0;
    virtual void DrawPolygons(const std::vector<TPoint>& points, int colour, float alpha) = 0;

    // What draws the game into a frame without beginning or ending it (eSignalDrawFrame), or
    // null. With one, a frame that fills the window is drawn straight into it, and a capture
    // taken between such frames has the game drawn again into the off-screen frame: only a
    // capture pays for that frame. The slot must outlive its use or be set back to null.
    void SetFrameSource(TSignalSlot* source) { m_frameSource = source; }
    TSignalSlot* GetFrameSource() const { return m_frameSource; }

    // The current frame into the renderer's own screenshot picture (RGBA, bottom row
    // first), kept for savegame thumbnails.
    virtual bool CaptureScreenshot() = 0;
    virtual TPictureIO& GetScreenshot() = 0;
    virtual void ReleaseScreenshot() = 0;

    // Uploads and draws one movie frame of RGB pixels, a whole frame of its own.
    virtual void DrawMovieFrame(const uint8_t* pixels) = 0;
    // With `fit` the movie fills the render size keeping its shape; else it is centred. Its
    // shape is that of its pixels, each `pixelAspect` times as wide as it is high.
    virtual void CreateMovieTexture(int width, int height, double pixelAspect, bool fit) = 0;
    virtual void DeleteMovieTexture() = 0;
    // The widest and tallest movie frame the movie texture can hold.
    virtual int GetMaxMovieSize() const = 0;

    // The main thread's buffer that pictures decode into. Pixels kept in it last only
    // until the next picture is loaded on the main thread.
    std::span<uint8_t> GetLoadBuffer() { return {m_loadBuffer.get(), kLoadBufferSize}; }
    // Null once the loaders are stopped at the renderer's end.
    TPreloadQueue* GetPreloadQueue() { return m_preloadQueue.get(); }

    // The sprite cache.
    TSpriteGraphicsRef FindCachedSprite(const std::string& key) const {
        return m_spriteCache.Find(key);
    }
    void AddCachedSprite(const std::string& key, const TSpriteGraphicsRef& graphics) {
        m_spriteCache.Add(key, graphics);
    }
    bool TrimSpriteCache() { return m_spriteCache.Trim(); }
    bool RemoveCachedSprite(const std::string& key) { return m_spriteCache.Remove(key); }
    void DumpSpriteCache(std::vector<std::string>& lines) const { m_spriteCache.Dump(lines); }
    void SetSpriteCacheSize(int megabytes) { m_spriteCache.SetSize(megabytes); }
    int GetSpriteCacheCount() const { return m_spriteCache.GetCount(); }
    void ClearSpriteCache() { m_spriteCache.Clear(); }
    // 0 selects linear filtering, anything else nearest.
    void SetTextureFilter(int minification, int magnification);
    void GetPixelLayout(bool& rgbOrder, bool& bottomUp) const;
    // The letterbox rectangle inside the surface.
    const TRect& GetViewport() const { return m_viewport; }
    // The size in which the game draws.
    TRenderSize GetRenderSize() const { return {m_renderWidth, m_renderHeight}; }

    // Runs one scene transition (TTransitionKind) as a loop of frames of its own for the
    // duration in ms, at least one step: `masterControl` updates and draws the game when the
    // transition asks it to, `sound` (may be null) advances its fades. The screens captured
    // before and after the scene changed (either may be null) are freed afterwards, whatever
    // the kind.
    void PlayTransition(int kind, int duration, std::unique_ptr<TSpriteGraphics> oldScreen,
                        std::unique_ptr<TSpriteGraphics> newScreen, TSignalSlot* sound,
                        TSignalSlot& masterControl);
    // The largest multisample count the drawing library allows for `requested`.
    int ClampSampleCount(int requested) const;

    // Number of page records, used and free.
    int GetTexturePageCount() const { return int(m_pages.size()); }
    const TTexturePage& GetTexturePage(int index) const { return *m_pages[index]; }
    static int64_t GetSpriteGraphicsSize(const TSpriteGraphics& graphics) {
        return graphics.Size();
    }
    // The debug console's texture statistics: five lines.
    void DumpTextureStatistics(std::vector<std::string>& lines) const;
    // Draws one page framed at `position`, moves the position below it and appends its
    // caption to `text`; false for a page number outside the list or a free record.
    bool DrawTexturePage(int page, TPoint& position, int frameColour, float frameAlpha,
                         std::string& text);

    // Room for one tile; page -1 in the result when it failed.
    TTile AllocateTile(int width, int height, int bytesPerTexel, bool ownTexture);
    // Cuts a picture into tiles of at most 256 x 256 with border texels and places them;
    // on failure no tile is left and the size is 0.
    bool CreateTiles(int width, int height, int bytesPerTexel, TSpriteGraphics& graphics,
                     bool ownTexture);
    void FreeTile(const TTile& tile);
    void FreeAllTiles(std::unique_ptr<TSpriteGraphics> graphics);

protected:
    // EndFrame's implementations count each frame they present.
    void CountPresentedFrame() { ++m_presentedFrames; }
    // The implementation calls this first in its destructor, while its drawing library is
    // still there: it stops the picture loaders, empties the sprite cache and deletes every
    // page's texture.
    void ReleaseLoadersAndPages();
    TTexturePage& Page(int index) { return *m_pages[index]; }

    int m_minFilterNearest = 0;
    int m_magFilterNearest = 0;
    int m_renderWidth = 0;
    int m_renderHeight = 0;
    float m_renderWidthF = 0.0f;
    float m_renderHeightF = 0.0f;
    TRect m_viewport;
    int m_surfaceWidth = 0;
    int m_surfaceHeight = 0;
    bool m_rgbOrder = false;
    bool m_bottomUp = false;
    int m_maxSamples = 0;

private:
    // The first free record made over for a page of that size, or a new one at the end.
    int TakeFreePage(int pageWidth, int pageHeight, int firstWidth, int firstHeight);
    bool MakePageTexture(int index, int pageWidth, int pageHeight, int bytesPerTexel);
    // The first shared page in list order with room for the block, or -1.
    int PlaceOnSharedPage(int width, int height, int bytesPerTexel, TPoint& at);

    TSpriteCache m_spriteCache;
    TSignalSlot* m_frameSource = nullptr;
    uint64_t m_presentedFrames = 0;
    std::unique_ptr<uint8_t[]> m_loadBuffer;
    std::unique_ptr<TPreloadQueue> m_preloadQueue;
    // Records are held by pointer: packer nodes point at their page's root.
    std::vector<std::unique_ptr<TTexturePage>> m_pages;
    TPageListIndex m_pageIndex;
};
