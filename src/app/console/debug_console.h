#pragma once

// The in-game debug console. Only what the game control calls is here so far: it never
// opens yet, so it draws nothing.
class TDebugConsole {
public:
    void Draw() {}
    // Fits the console to the game's size.
    void SetGameSize(int, int) {}
    // True when the console took the key; it never opens yet, so it takes none.
    bool OnKey(int, int, int) { return false; }
};
