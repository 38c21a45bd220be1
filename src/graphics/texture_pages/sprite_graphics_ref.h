#pragma once

#include <memory>

#include "graphics/texture_pages/sprite_graphics.h"

class TGraphicsInterface;

// One counted reference to graphics that pictures and the sprite cache share. The graphics
// carry the count; the reference that lowers it to 0 returns them to the renderer that made
// them. Main thread only, like the graphics themselves.
class TSpriteGraphicsRef {
public:
    TSpriteGraphicsRef() = default;
    // Takes graphics just made by the renderer; their count of 1 belongs to this reference.
    TSpriteGraphicsRef(TGraphicsInterface& renderer, std::unique_ptr<TSpriteGraphics> graphics);
    ~TSpriteGraphicsRef() { Reset(); }
    TSpriteGraphicsRef(TSpriteGraphicsRef&& other) noexcept;
    TSpriteGraphicsRef& operator=(TSpriteGraphicsRef&& other) noexcept;
    TSpriteGraphicsRef(const TSpriteGraphicsRef&) = delete;
    TSpriteGraphicsRef& operator=(const TSpriteGraphicsRef&) = delete;

    // A further reference to the same graphics: the count rises by one.
    TSpriteGraphicsRef Share() const;
    // Gives this reference up; the graphics are freed when no other is left.
    void Reset();

    TSpriteGraphics* Get() const { return m_graphics; }
    TSpriteGraphics* operator->() const { return m_graphics; }
    TSpriteGraphics& operator*() const { return *m_graphics; }
    explicit operator bool() const { return m_graphics != nullptr; }

private:
    TGraphicsInterface* m_renderer = nullptr;
    TSpriteGraphics* m_graphics = nullptr;
};
