#include "graphics/pictures/picture_io.h"

#include <thread>
#include <utility>

#include <fmt/printf.h>

#include "base/log.h"
#include "base/text.h"
#include "graphics/picture_formats/picture_gif.h"
#include "graphics/picture_formats/picture_jpeg.h"
#include "graphics/picture_formats/picture_pcx.h"
#include "graphics/picture_formats/picture_png.h"
#include "graphics/preloader/picture_preloader.h"
#include "graphics/preloader/preload_queue.h"
#include "graphics/renderer/graphics_interface.h"
#include "model/files/container_registry.h"
#include "model/files/file.h"
#include "model/files/virtual_path.h"

TPictureIO::TPictureIO(const TSprite& sprite, bool wantsHitMask) : m_wantsHitMask(wantsHitMask) {
    Assign(sprite);
}

TPictureIO::~TPictureIO() { Release(); }

void TPictureIO::Assign(const TSprite& other) {
    if (other == *this) return;
    Release();
    TSprite::Assign(other);
}

std::unique_ptr<TPictureFormat> TPictureIO::CreateFormatReader(const std::string& fileName) {
    const std::string_view name = VirtualPathSource(fileName);
    if (name.size() < 3) return nullptr;
    const std::string ending = Text::ToLowerAscii(name.substr(name.size() - 3));
    if (ending == "png") return std::make_unique<TPicturePNG>();
    if (ending == "jpg") return std::make_unique<TPictureJPEG>();
    if (ending == "gif") return std::make_unique<TPictureGIF>();
    if (ending == "pcx") return std::make_unique<TPicturePCX>();
    return nullptr;
}

bool TPictureIO::ReadHeader(TFile& file, std::unique_ptr<TPictureFormat>& reader) {
    reader = CreateFormatReader(GetPath());
    int width = 0, height = 0;
    if (!reader || !Containers().OpenFileOrEntry(file, GetPath()) ||
        !reader->ReadHeader(file, width, height)) {
        return false;
    }
    const bool alpha = reader->HasAlpha();
    SetHasAlpha(alpha);
    if (GetTransparency() == eTransparencyUndefined) {
        SetTransparency(alpha ? eTransparencyAlpha : eTransparencyNone, 0);
    } else if (GetTransparency() == eTransparencyAlpha && !alpha) {
        SetTransparency(eTransparencyNone, 0);
    }
    SetSize(width, height);
    return true;
}

// Any failure but a failed allocation, which says so itself, is logged here: files that
// cannot be opened, headers a reader refuses and data it cannot decode.
bool TPictureIO::ReadImage() {
    TFile file;
    std::unique_ptr<TPictureFormat> reader;
    bool read = ReadHeader(file, reader);
    if (read) {
        if (!AllocatePixels(HasAlpha() || GetTransparency() == eTransparencyColorKey)) {
            reader->Finish();
            return false;
        }
        read = reader->Decode(file, *this);
    }
    if (reader) reader->Finish();
    if (!read) {
        FreePixels();
        LogWarning("Error reading data from image %s", GetPath());
    }
    return read;
}

bool TPictureIO::Load(const TSprite& sprite, int mode) {
    if (&sprite != this) Assign(sprite);
    if (m_loadFailed || IsEmpty()) return false;
    TGraphicsInterface* renderer = TGraphicsInterface::Instance();
    // Only pixels dropped as soon as their graphics exist may lie in the renderer's shared
    // buffer: the next picture loaded on the main thread overwrites it. Pixels that are kept
    // get memory of their own (a loader thread sets its own buffer before loading).
    if (renderer && mode != eLoadGraphics &&
        GetBuffer().data() == renderer->GetLoadBuffer().data()) {
        SetBuffer({});
    }
    if (GetBuffer().empty() && renderer && mode == eLoadGraphics) {
        SetBuffer(renderer->GetLoadBuffer());
    }
    bool loaded;
    if (mode == eLoadPixelsOnly) {
        loaded = ReadImage();
    } else {
        loaded = FindInCache() || (ReadImage() && CreateGraphics(mode == eLoadKeepPixels));
    }
    m_loadFailed = !loaded;
    return loaded;
}

void TPictureIO::LoadOwnTexture(const TSprite& sprite) {
    // Assigned first: assigning another sprite releases the picture, own texture flag too.
    if (&sprite != this) Assign(sprite);
    m_ownTexture = true;
    Load(*this, eLoadGraphics);
}

std::string TPictureIO::GetCacheKey() const {
    const int mode = GetTransparency();
    return fmt::sprintf("%s-%d-%d-%d-%d", GetPath(), IsMirrored() ? 1 : 0, mode,
                        mode == eTransparencyColorKey ? GetTransparencyColor() : 0,
                        m_ownTexture ? 1 : 0);
}

bool TPictureIO::NeedsHitMask() const {
    return m_wantsHitMask &&
           (GetTransparency() == eTransparencyColorKey || GetTransparency() == eTransparencyAlpha);
}

void TPictureIO::AddHitMask(TSpriteGraphics& graphics) const {
    std::unique_ptr<uint8_t[]> mask;
    int rowBytes = 0;
    if (BuildHitMask(GetTransparencyColor(), GetTransparency(), mask, rowBytes)) {
        graphics.SetHitMask(std::move(mask), rowBytes);
    }
}

void TPictureIO::TakeGraphics(TSpriteGraphicsRef graphics) { m_graphics = std::move(graphics); }

// The key does not say whether graphics have a hit mask: graphics first made for a picture
// that wanted none get the mask of the first one that does, from its pixels; without
// pixels such graphics do not serve it.
bool TPictureIO::FindInCache() {
    TGraphicsInterface* renderer = TGraphicsInterface::Instance();
    if (!renderer) return false;
    TSpriteGraphicsRef found = renderer->FindCachedSprite(GetCacheKey());
    if (!found) return false;
    if (NeedsHitMask() && !found->HitMask()) {
        if (!HasPixels()) return false;
        AddHitMask(*found);
    }
    DropPixels();
    m_loadFailed = false;
    SetSize(found->Width(), found->Height());
    TakeGraphics(std::move(found));
    return true;
}

bool TPictureIO::CreateGraphics(bool keepPixels) {
    bool created = false;
    TGraphicsInterface* renderer = TGraphicsInterface::Instance();
    if (HasPixels() && renderer) {
        if (IsMirrored()) MirrorHorizontally();
        created = (!keepPixels && FindInCache()) || MakeGraphics(*renderer);
    }
    // Pixels in a loader thread's buffer are lost once the thread goes on.
    if (!keepPixels || m_preloader) DropPixels();
    // On every way out, a cache hit and a failed load too: the loader thread that decoded a
    // picture handed over to the main thread waits until it is released. A picture still
    // queued or being decoded is no business of the main thread yet.
    if (GetLoadState() == eLoadTaken) ReleasePreloader();
    return created;
}

bool TPictureIO::MakeGraphics(TGraphicsInterface& renderer) {
    std::unique_ptr<TSpriteGraphics> made;
    if (!renderer.CreateGraphics(made, GetPixels(), GetPixelWidth(), GetPixelHeight(),
                                 GetBytesPerPixel(), GetRowBytes(), m_ownTexture)) {
        renderer.FreeGraphics(std::move(made));
        return false;
    }
    TSpriteGraphicsRef graphics(renderer, std::move(made));
    if (NeedsHitMask()) AddHitMask(*graphics);
    renderer.AddCachedSprite(GetCacheKey(), graphics);
    TakeGraphics(std::move(graphics));
    return true;
}

bool TPictureIO::EnsureLoaded(bool keepPixels) {
    if (m_graphics) return true;
    TGraphicsInterface* renderer = TGraphicsInterface::Instance();
    TPreloadQueue* queue = renderer ? renderer->GetPreloadQueue() : nullptr;
    // Needed now and no loader has taken it yet: decoded here at once. Every loader may be
    // holding a picture it decoded until the main thread takes it, so waiting could last
    // until the next frame.
    if (queue && GetLoadState() == eLoadQueued) {
        queue->Cancel(this);
    } else if (queue && GetLoadState() != eLoadIdle) {
        while (GetLoadState() != eLoadDone) {
            queue->CreateLoadedGraphics();
            if (GetLoadState() != eLoadDone) {
                std::this_thread::sleep_for(TPreloadQueue::kWaitStep);
            }
        }
        return bool(m_graphics);
    }
    if (m_loadFailed || IsEmpty()) return false;
    return Load(*this, keepPixels ? eLoadKeepPixels : eLoadGraphics);
}

void TPictureIO::ReleaseGraphics() {
    TGraphicsInterface* renderer = TGraphicsInterface::Instance();
    if (TPreloadQueue* queue = renderer ? renderer->GetPreloadQueue() : nullptr) {
        queue->Cancel(this);
    }
    m_graphics.Reset();
    SetLoadState(eLoadIdle);
}

void TPictureIO::Release() {
    ReleaseGraphics();
    m_loadFailed = false;
    m_ownTexture = false;
    DropPixels();
}

bool TPictureIO::SavePNG(const std::string& fileName) {
    TPicturePNG writer;
    const bool written = WriteWithFormat(writer, fileName);
    writer.Finish();
    return written;
}

bool TPictureIO::EncodePNG(std::string& encoded) const {
    return TPicturePNG::Encode(*this, GetPixelWidth(), GetPixelHeight(), GetBytesPerPixel(),
                               HasAlpha(), encoded);
}

bool TPictureIO::WriteWithFormat(TPictureFormat& writer, const std::string& fileName) {
    return writer.Write(fileName, *this, GetPixelWidth(), GetPixelHeight(), GetBytesPerPixel(),
                        HasAlpha());
}

void TPictureIO::SetLoadState(int state) {
    std::lock_guard lock(m_stateLock);
    m_loadState = state;
}

int TPictureIO::GetLoadState() const {
    std::lock_guard lock(m_stateLock);
    return m_loadState;
}

void TPictureIO::ReleasePreloader() {
    if (TPicturePreloader* preloader = std::exchange(m_preloader, nullptr)) {
        preloader->Continue();
    }
    SetLoadState(eLoadDone);
}
