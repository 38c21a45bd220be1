/*
 * Copies, resets, compares and prints the description of a picture. The transparency colour has
 * meaning only in colour-key mode, so comparison and SetTransparency treat it apart from the other
 * values.
 */
#include "model/core/sprite.h"

#include <fmt/printf.h>

#include "base/path.h"

void TSprite::Assign(const TSprite& other) {
    m_position = other.m_position;
    m_scale = other.m_scale;
    m_path = other.m_path;
    m_transparencyColor = other.m_transparencyColor;
    m_transparencyMode = other.m_transparencyMode;
    m_mirrored = other.m_mirrored;
    m_pause = other.m_pause;
    m_hasAlpha = other.m_hasAlpha;
    m_name = other.m_name;
}

// Leaves m_rect alone, as Assign does, so a reset sprite keeps the size it had.
void TSprite::Reset() {
    m_position = TPoint{};
    m_scale = 100;
    m_path.clear();
    m_transparencyMode = eTransparencyUndefined;
    m_transparencyColor = 0;
    m_pause = -1;
    m_mirrored = false;
    m_hasAlpha = false;
    m_name.clear();
}

bool TSprite::operator==(const TSprite& other) const {
    if (m_transparencyMode != other.m_transparencyMode) return false;
    // With mode eTransparencyNone on both sides, stored colours 5 and 9 still compare equal; in
    // colour-key mode they differ.
    if (m_transparencyMode == eTransparencyColorKey &&
        m_transparencyColor != other.m_transparencyColor) {
        return false;
    }
    return m_pause == other.m_pause && Paths::Equal(m_path, other.m_path) &&
           m_position == other.m_position && m_mirrored == other.m_mirrored &&
           m_name == other.m_name;
}

// Leaves out the name, scale, mirroring and alpha flag, so unequal sprites can give the same text.
std::string TSprite::ToString() const {
    return fmt::sprintf("{path='%s',position={x=%d,y=%d},transparency=%s,transpcolor=%d,pause=%d}",
                        m_path, m_position.x, m_position.y,
                        TransparencyModeName(m_transparencyMode), m_transparencyColor, m_pause);
}

void TSprite::SetPosition(const TPoint& position, int16_t scale) {
    m_position = position;
    // A caller can pass 0 to move the sprite only: a scale of 50 then stays 50.
    if (scale > 0) m_scale = scale;
}

void TSprite::SetTransparency(int32_t mode, int32_t color) {
    m_transparencyMode = mode;
    // Leaving colour-key mode keeps the old colour, which ToString still prints.
    if (mode == eTransparencyColorKey) m_transparencyColor = color;
}

const char* TransparencyModeName(int32_t mode) {
    switch (mode) {
        case eTransparencyNone:
            return "eTransparencyNone";
        case eTransparencyColorKey:
            return "eTransparencyColorKey";
        case eTransparencyAlpha:
            return "eTransparencyAlpha";
        default:
            return "eTransparencyUndefined";
    }
}
