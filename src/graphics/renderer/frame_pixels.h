#pragma once

#include <cstdint>
#include <memory>

// A frame read back from the renderer: RGBA, rows bottom row first, every pixel opaque.
struct TFramePixels {
    std::unique_ptr<uint8_t[]> pixels;
    int width = 0;
    int height = 0;

    bool IsEmpty() const { return pixels == nullptr; }
};
