#include "graphics/renderer/graphics_interface.h"

#include <algorithm>
#include <atomic>

#include <fmt/printf.h>

#include "graphics/transitions/scene_transition.h"

namespace {

// The picture loaders' threads read it too, while the renderer is set or taken away.
std::atomic<TGraphicsInterface*> s_instance = nullptr;

// Bytes a used page takes, and the part of them its tiles fill.
struct TPageBytes {
    double needed = 0.0;
    double used = 0.0;
};

TPageBytes BytesOf(const TTexturePage& page) {
    TPageBytes bytes;
    bytes.needed = double(page.width) * page.height * page.bytesPerTexel;
    bytes.used = page.Area() > 0.0f ? bytes.needed * (page.usedArea / page.Area()) : 0.0;
    return bytes;
}

}  // namespace

TGraphicsInterface::TGraphicsInterface()
    : m_loadBuffer(new uint8_t[kLoadBufferSize]),
      m_preloadQueue(std::make_unique<TPreloadQueue>()) {}

// The members go in reverse order: page records, loader queue, load buffer, sprite cache.
// The loaders, the cached graphics and the page textures are gone by now
// (ReleaseLoadersAndPages): the implementation that made them does not exist any more at
// this point.
TGraphicsInterface::~TGraphicsInterface() = default;

TGraphicsInterface* TGraphicsInterface::Instance() { return s_instance; }

void TGraphicsInterface::BeginFrameWithin(const TRect&) { BeginFrame(); }

void TGraphicsInterface::SetInstance(TGraphicsInterface* renderer) { s_instance = renderer; }

void TGraphicsInterface::ReleaseLoadersAndPages() {
    // The loaders go first: nothing may be handed to the renderer while it comes down.
    // The cached graphics go back to their pages while those still exist.
    m_preloadQueue.reset();
    m_spriteCache.Clear();
    for (std::unique_ptr<TTexturePage>& page : m_pages) {
        if (page->texture) DeleteTexturePage(std::move(page->texture));
    }
    m_pages.clear();
    m_pageIndex.Clear();
}

void TGraphicsInterface::SetTextureFilter(int minification, int magnification) {
    m_minFilterNearest = minification;
    m_magFilterNearest = magnification;
}

void TGraphicsInterface::PlayTransition(int kind, int duration,
                                        std::unique_ptr<TSpriteGraphics> oldScreen,
                                        std::unique_ptr<TSpriteGraphics> newScreen,
                                        TSignalSlot* sound, TSignalSlot& masterControl) {
    TSceneTransition(*this, sound, masterControl)
        .Play(kind, duration, std::move(oldScreen), std::move(newScreen));
}

void TGraphicsInterface::GetPixelLayout(bool& rgbOrder, bool& bottomUp) const {
    rgbOrder = m_rgbOrder;
    bottomUp = m_bottomUp;
}

int TGraphicsInterface::ClampSampleCount(int requested) const {
    return std::clamp(requested, 0, m_maxSamples);
}

void TGraphicsInterface::DumpTextureStatistics(std::vector<std::string>& lines) const {
    int used = 0;
    int unused = 0;
    int threeBytes = 0;
    int fourBytes = 0;
    TPageBytes total;
    for (const std::unique_ptr<TTexturePage>& page : m_pages) {
        if (page->IsFree()) {
            ++unused;
            continue;
        }
        ++used;
        if (page->bytesPerTexel == 3) ++threeBytes;
        if (page->bytesPerTexel == 4) ++fourBytes;
        TPageBytes bytes = BytesOf(*page);
        total.needed += bytes.needed;
        total.used += bytes.used;
    }
    // Without any used page there is nothing to fill: the ratio is 0, not a division by 0.
    int fillRatio = total.needed > 0.0 ? int(total.used / total.needed * 100.0) : 0;
    lines.push_back(fmt::sprintf("Total Number Of Used Textures: %d (Unused: %d)", used, unused));
    lines.push_back(fmt::sprintf("Textures With 3 Byte/Texel: %d, Textures With 4 Byte/Texel: %d",
                                 threeBytes, fourBytes));
    lines.push_back(fmt::sprintf("Total Needed Texture Size: %d KB", int64_t(total.needed) >> 10));
    lines.push_back(fmt::sprintf("Total Used Texture Size: %d KB", int64_t(total.used) >> 10));
    lines.push_back(fmt::sprintf("Average Fill Ratio: %d %%", fillRatio));
}

bool TGraphicsInterface::DrawTexturePage(int page, TPoint& position, int frameColour,
                                         float frameAlpha, std::string& text) {
    if (page < 0 || page >= GetTexturePageCount() || m_pages[page]->IsFree()) return false;
    const TTexturePage& record = *m_pages[page];
    const int width = int(record.width);
    const int height = int(record.height);
    TTile whole;
    whole.srcX1 = width;
    whole.srcY1 = height;
    whole.pageX1 = width;
    whole.pageY1 = height;
    whole.page = page;
    auto view = std::make_unique<TSpriteGraphics>(width, height);
    view->AddTile(whole);

    FillRect({position.x - 1, position.y - 1, width + 2, height + 2}, frameColour, frameAlpha);
    DrawGraphics(view.get(), {0, 0, width, height}, {position.x, position.y, width, height}, 1.0f,
                 0xFFFFFF);
    position.y += height;

    TPageBytes bytes = BytesOf(record);
    text += fmt::sprintf("Ratio: %d%%, Memory Size: %d/%d KB, Byte/Texel: %d",
                         int(record.usedArea / record.Area() * 100.0f), int64_t(bytes.used) >> 10,
                         int64_t(bytes.needed) >> 10, record.bytesPerTexel);
    // The view only borrows the page: its tile must not go back to the packer.
    DeleteGraphics(view);
    return true;
}
