#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "model/core/sprite.h"

// A sprite with the members that its XML element stores.
inline TSprite MakeXMLSprite(const std::string& name, int32_t pause, const std::string& path,
                             int32_t mode, int32_t color, TPoint position) {
    TSprite sprite;
    sprite.SetName(name);
    sprite.SetPause(pause);
    sprite.SetPath(path);
    sprite.SetTransparency(mode, color);
    sprite.SetPosition(position, 0);
    return sprite;
}

// Failures show sprites in their text form.
inline void PrintTo(const TSprite& sprite, std::ostream* out) {
    *out << sprite.ToString();
}
