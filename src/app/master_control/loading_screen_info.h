#pragma once

#include <string>

#include "base/geometry.h"
#include "model/core/sprite.h"

// What the loading screen shows, taken from the game's first Loadings object: the
// background, the status picture with its position, whether the bar grows (or a cover slides
// away), and the music that plays meanwhile.
struct TLoadingScreenInfo {
    TSprite background;
    TSprite status;
    bool growingBar = true;
    std::string musicPath;
    TPoint statusPosition;
    TPoint gameSize;
};
