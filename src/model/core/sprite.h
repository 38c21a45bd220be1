#pragma once

#include <cstdint>
#include <string>

#include "base/geometry.h"
#include "base/saturated_int.h"

// Transparency modes of a sprite (also script constants).
enum TTransparencyMode : int32_t {
    eTransparencyUndefined = -1,
    eTransparencyNone = 0,
    eTransparencyColorKey = 1,
    eTransparencyAlpha = 2,
};

// Names one picture and how to show it: the value of sprite fields and the base of the
// loaded pictures, which fill in the size and the alpha flag.
class TSprite {
public:
    TSprite() { Reset(); }
    // A copy takes everything but the shown part of the picture: a copy of a loaded
    // picture's sprite is not loaded itself.
    TSprite(const TSprite& other) { Assign(other); }
    TSprite& operator=(const TSprite& other) {
        Assign(other);
        return *this;
    }
    // Virtual because loaded pictures derive from sprites and may be deleted through them.
    virtual ~TSprite() = default;

    // Everything but the shown part of the picture.
    virtual void Assign(const TSprite& other);
    void Reset();

    // Same mode, colour (in colour-key mode only), pause, file, position, mirroring and
    // name; the shown part, scale and alpha flag are not compared.
    bool operator==(const TSprite& other) const;
    std::string ToString() const;

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }

    const TRect& GetRect() const { return m_rect; }
    void SetRect(const TRect& rect) { m_rect = rect; }
    void SetSize(int32_t width, int32_t height) { m_rect = TRect{0, 0, width, height}; }
    int32_t GetWidth() const { return m_rect.width; }
    int32_t GetHeight() const { return m_rect.height; }
    int32_t GetScaledWidth() const { return ScaledLength(m_rect.width); }
    int32_t GetScaledHeight() const { return ScaledLength(m_rect.height); }

    bool IsEmpty() const { return m_path.empty(); }

    TPoint GetPosition() const { return m_position; }
    // The scale changes only when the given one is above 0.
    void SetPosition(const TPoint& position, int16_t scale);
    int16_t GetScale() const { return m_scale; }

    // The colour changes only in colour-key mode.
    void SetTransparency(int32_t mode, int32_t color);
    int32_t GetTransparency() const { return m_transparencyMode; }
    int32_t GetTransparencyColor() const { return m_transparencyColor; }

    const std::string& GetPath() const { return m_path; }
    void SetPath(const std::string& path) { m_path = path; }

    bool HasAlpha() const { return m_hasAlpha; }
    void SetHasAlpha(bool hasAlpha) { m_hasAlpha = hasAlpha; }
    bool IsMirrored() const { return m_mirrored; }
    void SetMirrored(bool mirrored) { m_mirrored = mirrored; }
    int32_t GetPause() const { return m_pause; }
    void SetPause(int32_t pause) { m_pause = pause; }

private:
    int32_t ScaledLength(int32_t length) const {
        return SaturateToInt32((int64_t{m_scale} * length + 50) / 100);
    }

    std::string m_name;
    TRect m_rect;
    TPoint m_position;
    int32_t m_transparencyColor = 0;
    int32_t m_transparencyMode = eTransparencyUndefined;
    std::string m_path;
    bool m_hasAlpha = false;
    bool m_mirrored = false;
    int16_t m_scale = 100;
    int32_t m_pause = -1;
};

// The name of a transparency mode: "eTransparencyNone", "eTransparencyColorKey",
// "eTransparencyAlpha", or "eTransparencyUndefined" for any other value.
const char* TransparencyModeName(int32_t mode);
