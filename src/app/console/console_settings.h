#pragma once

// What the console's own commands change: its colours (0x00BBGGRR), transparencies, font,
// line wrapping and viewer.
enum TConsoleViewer : int { eViewerOff = 0, eViewerTextures = 1, eViewerAnimations = 2 };

struct TConsoleSettings {
    float textAlpha = 1.0f;
    float backgroundAlpha = 0.6f;
    float commandBackgroundAlpha = 0.7f;
    int backgroundColor = 0xFF0000;
    int commandBackgroundColor = 0xA00000;
    bool textWrap = true;
    // Into the game's font list; the first font by default.
    int fontIndex = 0;
    int viewerMode = eViewerOff;
    int viewerIndex = 0;
};
