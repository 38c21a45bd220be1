/*
 * Moves and shares a raw pointer whose count lives in the graphics themselves. Share is the one
 * place that raises the count and Reset the one that lowers it; moving passes the pointer on and
 * leaves the count alone.
 */
#include "graphics/texture_pages/sprite_graphics_ref.h"

#include <utility>

#include "graphics/renderer/graphics_interface.h"

TSpriteGraphicsRef::TSpriteGraphicsRef(TGraphicsInterface& renderer,
                                       std::unique_ptr<TSpriteGraphics> graphics)
    : m_renderer(&renderer), m_graphics(graphics.release()) {}

TSpriteGraphicsRef::TSpriteGraphicsRef(TSpriteGraphicsRef&& other) noexcept
    : m_renderer(other.m_renderer), m_graphics(std::exchange(other.m_graphics, nullptr)) {}

TSpriteGraphicsRef& TSpriteGraphicsRef::operator=(TSpriteGraphicsRef&& other) noexcept {
    // Without this test, assigning a reference to itself would give up its own graphics.
    if (this != &other) {
        Reset();
        m_renderer = other.m_renderer;
        m_graphics = std::exchange(other.m_graphics, nullptr);
    }
    return *this;
}

TSpriteGraphicsRef TSpriteGraphicsRef::Share() const {
    TSpriteGraphicsRef copy;
    if (m_graphics) {
        m_graphics->AddRef();
        copy.m_renderer = m_renderer;
        copy.m_graphics = m_graphics;
    }
    return copy;
}

void TSpriteGraphicsRef::Reset() {
    // The pointer is cleared first, so a second Reset, or the destructor after it, does not count
    // down again.
    TSpriteGraphics* graphics = std::exchange(m_graphics, nullptr);
    if (!graphics) return;
    graphics->DecRef();
    if (graphics->GetRefCount() <= 0) {
        m_renderer->FreeGraphics(std::unique_ptr<TSpriteGraphics>(graphics));
    }
}
