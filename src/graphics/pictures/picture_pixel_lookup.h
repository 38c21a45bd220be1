#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The 0xBBGGRR colour of the pixel (x, y) of the picture file at the path, or nothing when
// the picture cannot be loaded or the pixel lies outside it.
std::optional<int32_t> PicturePixelColor(const std::string& path, int32_t x, int32_t y);

// Lets the XML reader take a sprite's colour key from a pixel of its picture, as the oldest
// sprite form asks. Start-up installs it before the game's files are read.
void InstallPicturePixelLookup();
