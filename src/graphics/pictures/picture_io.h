#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "graphics/pictures/picture_mem.h"
#include "graphics/texture_pages/sprite_graphics_ref.h"

class TFile;
class TGraphicsInterface;
class TPictureFormat;
class TPicturePreloader;

// A picture of the game's files: a sprite that loads its file through the picture formats,
// shares renderer graphics through the sprite cache, may be decoded by the background
// loaders, and draws itself relative to the current paint control with scroll factors.
//
// Everything belongs to the main thread except the load state, which is read and written
// under the picture's own lock, and the pixels, size and load result while a loader thread
// has taken the picture (load state 2): the main thread reads those only once the picture
// has been handed back to it (state 4 and later).
class TPictureIO : public TPictureMEM {
public:
    // Load modes: 0 graphics, 1 graphics keeping the pixels, 2 pixels only (no cache, no
    // graphics; what a loader thread does).
    enum TLoadMode : int {
        eLoadGraphics = 0,
        eLoadKeepPixels = 1,
        eLoadPixelsOnly = 2,
    };
    // Background loading (see TPreloadQueue).
    enum TLoadState : int {
        eLoadIdle = 0,
        eLoadQueued = 1,
        eLoadDecoding = 2,
        eLoadDecoded = 3,
        eLoadTaken = 4,
        eLoadDone = 5,
    };

    TPictureIO() = default;
    TPictureIO(const TSprite& sprite, bool wantsHitMask);
    ~TPictureIO() override;

    // A different sprite releases everything first.
    void Assign(const TSprite& other) override;

    void SetScrollFactor(int x, int y) {
        m_scrollFactorX = x;
        m_scrollFactorY = y;
    }
    int GetScrollFactorX() const { return m_scrollFactorX; }
    int GetScrollFactorY() const { return m_scrollFactorY; }
    bool WantsHitMask() const { return m_wantsHitMask; }
    bool HasLoadFailed() const { return m_loadFailed; }
    bool HasOwnTexture() const { return m_ownTexture; }

    // The reader for the name's format, by the last three letters of the file name (of the
    // entry's name for a virtual path): png, jpg, gif, pcx; none for anything else.
    static std::unique_ptr<TPictureFormat> CreateFormatReader(const std::string& fileName);
    // Opens the file, reads its header and takes its size and alpha flag.
    bool ReadHeader(TFile& file, std::unique_ptr<TPictureFormat>& reader);
    bool ReadImage();

    bool Load(const TSprite& sprite, int mode);
    void LoadOwnTexture(const TSprite& sprite);
    bool FindInCache();
    bool CreateGraphics(bool keepPixels);
    // True when graphics exist afterwards.
    bool EnsureLoaded(bool keepPixels);
    // "%s-%d-%d-%d-%d": path, mirrored, transparency mode, key colour (mode 1 only), own
    // texture.
    std::string GetCacheKey() const;

    void Draw(float alpha, int colour);
    void DrawPart(const TRect& part, float alpha, int colour);
    void DrawToRect(const TRect& destination, float alpha, int colour);
    void GetDrawRects(TRect& source, TRect& destination);
    const TRect& GetLastDrawRect() const { return m_lastDrawRect; }
    // Whether the point (in picture pixels) lies on a transparent cell. False without
    // graphics or mask; points outside the picture count as transparent.
    bool HitTest(TPoint point) const;

    // An empty texture of that size for drawing into; its texture name, or -1.
    int64_t CreateRenderTarget(int width, int height, bool mipmaps);
    // Shows the other picture's graphics at their size, with a place of its own: each of
    // several users of one render target keeps where it last drew.
    void ShareGraphicsOf(const TPictureIO& other);

    void ReleaseGraphics();
    void Release();
    bool SavePNG(const std::string& fileName);
    // The PNG file SavePNG writes, into memory.
    bool EncodePNG(std::string& encoded) const;
    bool WriteWithFormat(TPictureFormat& writer, const std::string& fileName);

    TSpriteGraphics* GetGraphics() const { return m_graphics.Get(); }
    int64_t GetGraphicsMemorySize() const { return m_graphics ? m_graphics->Size() : 0; }

    void SetLoadState(int state);
    int GetLoadState() const;
    void SetPreloader(TPicturePreloader* preloader) { m_preloader = preloader; }
    TPicturePreloader* GetPreloader() const { return m_preloader; }
    // Lets the loader thread that decoded this picture go on, and marks the picture done.
    void ReleasePreloader();
    // A withdrawn picture's pixels lie in the buffer its loader reuses: they are dropped.
    void ForgetDecodedPixels() { DropPixels(); }

private:
    bool NeedsHitMask() const;
    // Gives graphics made without a mask the one this picture's pixels make.
    void AddHitMask(TSpriteGraphics& graphics) const;
    void TakeGraphics(TSpriteGraphicsRef graphics);
    // New graphics from the pixels, entered into the sprite cache.
    bool MakeGraphics(TGraphicsInterface& renderer);

    TSpriteGraphicsRef m_graphics;
    bool m_loadFailed = false;
    TRect m_lastDrawRect;
    bool m_wantsHitMask = false;
    int m_scrollFactorX = 0;
    int m_scrollFactorY = 0;
    mutable std::mutex m_stateLock;
    int m_loadState = eLoadIdle;
    TPicturePreloader* m_preloader = nullptr;
    bool m_ownTexture = false;
};
