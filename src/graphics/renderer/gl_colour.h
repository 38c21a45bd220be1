#pragma once

#include <cstdint>

// The current OpenGL colour, set only when it changes. Most pictures are drawn untinted, one
// after the other: a colour set again between quads the driver still holds makes Mesa give
// every vertex a colour of its own, and the first frame that draws so compiles its shaders
// anew, several milliseconds at the start of the game.
class TGLColour {
public:
    // A 0xBBGGRR colour and an alpha of 0 to 1.
    void Set(int colour, float alpha);
    void SetWhite() { Set(0xFFFFFF, 1.0f); }
    // The context's colour is unknown again, as in a new context.
    void Forget() { m_known = false; }

private:
    uint32_t m_rgba = 0;
    bool m_known = false;
};
