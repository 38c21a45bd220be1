#pragma once

#include <cstdint>
#include <string>

#include "base/geometry.h"

// The members of a sprite that its XML element stores. Transparency modes: -1 unset,
// 0 none, 1 colour key (the colour is 0xBBGGRR), 2 alpha channel.
struct TXMLSprite {
    std::string name;
    int32_t pause = -1;
    std::string path;
    int32_t transparencyMode = -1;
    int32_t transparencyColor = 0;
    TPoint position;

    bool operator==(const TXMLSprite&) const = default;
};
