#pragma once

#include <functional>
#include <memory>

#include "graphics/renderer/render_geometry.h"

class TGraphicsInterface;
class TSignalSlot;
class TSpriteGraphics;

// What a scene transition shows. Any other kind shows nothing.
enum TTransitionKind : int {
    // The game under black that clears, or that thickens.
    eTransitionFadeIn = 1,
    eTransitionFadeOut = 2,
    // The old screen fades away over the new one.
    eTransitionCrossFade = 4,
    // The old screen moves off to the left or right, the new one following it in.
    eTransitionSlideLeft = 5,
    eTransitionSlideRight = 6,
    // A disc of the game in black, shrinking from 1.2 render widths to nothing, or growing.
    eTransitionCircleClose = 8,
    eTransitionCircleOpen = 9,
};

// One run of a scene transition: a blocking loop of whole frames on the main thread, timed
// by a stopwatch. While it runs the main loop does not: the game moves on only through the
// update steps the transition asks the master control for (none while screens slide or
// cross-fade, as those stand still). It draws as fast as the buffer swap lets it.
class TSceneTransition {
public:
    TSceneTransition(TGraphicsInterface& renderer, TSignalSlot* sound, TSignalSlot& masterControl);

    void Play(int kind, int duration, std::unique_ptr<TSpriteGraphics> oldScreen,
              std::unique_ptr<TSpriteGraphics> newScreen);

private:
    // Frames with the part of the duration passed, 0 to 1, until the duration is over; the
    // first step is at 0, the last at 1 or later, and a duration of 0 or less has one step
    // at 1.
    void RunSteps(int duration, const std::function<void(float)>& step);
    void Fade(int kind, int duration);
    void CrossFade(int duration, const TSpriteGraphics* oldScreen,
                   const TSpriteGraphics* newScreen);
    void Slide(int kind, int duration, const TSpriteGraphics* oldScreen,
               const TSpriteGraphics* newScreen);
    void Circle(int kind, int duration);
    void FillCircleSurround(int x0, int y0, int side);

    void DrawScreen(const TSpriteGraphics* screen, const TRect& destination, float alpha);
    void DrawGame();
    void EmptyFrame();
    void Signal(TSignalSlot& receiver, int type, int value = -1);

    TGraphicsInterface& m_renderer;
    TSignalSlot* m_sound;
    TSignalSlot& m_master;
    TRenderSize m_size;
};
