#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "graphics/pictures/picture_io.h"
#include "model/core/sprite.h"
#include "support/temp_directory.h"

// Black, opaque pictures written as PNG files into a directory of the test's own, each file
// a new one, for sprites that the scene draws and hit-tests at their size and position.
class TPictureFiles {
public:
    TSprite Sprite(int width, int height, TPoint at) {
        const std::string path = m_directory.File(fmt::format("picture{}.png", ++m_count));
        TPictureIO picture;
        picture.SetPixels(std::make_unique<uint8_t[]>(size_t(width) * height * 3), width, height,
                          false, true, false);
        picture.SavePNG(path);
        TSprite sprite;
        sprite.SetPath(path);
        sprite.SetPosition(at, 100);
        sprite.SetTransparency(eTransparencyNone, 0);
        return sprite;
    }

private:
    TTempDirectory m_directory;
    int m_count = 0;
};
