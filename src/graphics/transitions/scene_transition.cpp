/*
 * Plays a transition as a loop of complete frames and returns only when it is over. Play chooses
 * the effect, and the effect hands RunSteps a function that draws one frame from the progress it
 * is given; RunSteps owns the clock and opens and closes the frame around it. The effects only
 * borrow the two screens, which Play frees afterwards whatever the kind. The render size is read
 * once, in the constructor, and serves the whole run. The game and the sound are reached by
 * signals alone.
 */
#include "graphics/transitions/scene_transition.h"

#include <algorithm>

#include "base/quit_request.h"
#include "base/signal_slot.h"
#include "base/sound_signals.h"
#include "graphics/renderer/graphics_interface.h"
#include "graphics/transitions/circle_mask.h"
#include "model/core/stop_watch.h"

namespace {

constexpr int kBlack = 0;
constexpr int kWhite = 0xFFFFFF;

}  // namespace

TSceneTransition::TSceneTransition(TGraphicsInterface& renderer, TSignalSlot* sound,
                                   TSignalSlot& masterControl)
    : m_renderer(renderer),
      m_sound(sound),
      m_master(masterControl),
      m_size(renderer.GetRenderSize()) {}

void TSceneTransition::Play(int kind, int duration, std::unique_ptr<TSpriteGraphics> oldScreen,
                            std::unique_ptr<TSpriteGraphics> newScreen) {
    switch (kind) {
        case eTransitionFadeIn:
        case eTransitionFadeOut:
            Fade(kind, duration);
            break;
        case eTransitionCrossFade:
            CrossFade(duration, oldScreen.get(), newScreen.get());
            break;
        case eTransitionSlideLeft:
        case eTransitionSlideRight:
            Slide(kind, duration, oldScreen.get(), newScreen.get());
            break;
        case eTransitionCircleClose:
        case eTransitionCircleOpen:
            Circle(kind, duration);
            break;
        default:
            break;
    }
    // Sent once after the effect with the value 1, where the frames of a cross-fade or slide send
    // 0. An unknown kind, or a circle whose mask failed, gets here too.
    if (m_sound)
        Signal(*m_sound, eSignalSoundUpdateFade, 1);
    m_renderer.FreeGraphics(std::move(oldScreen));
    m_renderer.FreeGraphics(std::move(newScreen));
}

// The progress is held at 1 once the duration is over, so the last step shows the end of
// the effect however late it comes, and a duration of 0 divides nothing. A quit request ends
// the transition: the game's duration can be any number.
void TSceneTransition::RunSteps(int duration, const std::function<void(float)>& step) {
    TStopWatch watch;
    int elapsed;
    do {
        // One reading serves both the progress and the loop's test. With a duration of 500 and
        // readings of 0, 240 and 510, the third frame is drawn at 1 and the loop then ends. A
        // second reading in the test could end it after a frame short of 1.
        elapsed = watch.GetElapsed();
        const float progress =
            duration > 0 ? std::clamp(float(elapsed) / float(duration), 0.0f, 1.0f) : 1.0f;
        m_renderer.BeginFrame();
        step(progress);
        // The frame is closed before a quit request is looked for, so leaving the loop never
        // leaves a frame open.
        m_renderer.EndFrame();
    } while (elapsed < duration && !QuitRequest::Poll());
}

void TSceneTransition::Fade(int kind, int duration) {
    const TRect screen{0, 0, m_size.width, m_size.height};
    if (kind == eTransitionFadeIn)
        EmptyFrame();
    RunSteps(duration, [&](float progress) {
        // The black goes over the finished game picture. At progress 0.25 its alpha is 0.75 when
        // fading in and 0.25 when fading out.
        DrawGame();
        m_renderer.FillRect(screen, kBlack, kind == eTransitionFadeIn ? 1.0f - progress : progress);
    });
    // This is reached after a quit request as well, so a fade-out ends on an empty frame at
    // whatever progress it stopped.
    if (kind == eTransitionFadeOut)
        EmptyFrame();
}

void TSceneTransition::CrossFade(int duration, const TSpriteGraphics* oldScreen,
                                 const TSpriteGraphics* newScreen) {
    const TRect screen{0, 0, m_size.width, m_size.height};
    RunSteps(duration, [&](float progress) {
        // The new screen has to be drawn first and opaque, as the old one is blended over it: at
        // progress 0.25 the old one has alpha 0.75, at 1 it has 0.
        DrawScreen(newScreen, screen, 1.0f);
        DrawScreen(oldScreen, screen, 1.0f - progress);
        // The main loop stands still meanwhile, so the sound fade is moved on from here. The sound
        // receiver may be null.
        if (m_sound)
            Signal(*m_sound, eSignalSoundUpdateFade, 0);
    });
}

void TSceneTransition::Slide(int kind, int duration, const TSpriteGraphics* oldScreen,
                             const TSpriteGraphics* newScreen) {
    const int width = m_size.width;
    const int direction = kind == eTransitionSlideLeft ? -1 : 1;
    RunSteps(duration, [&](float progress) {
        // Both screens are placed from this one rounded x, so they stay exactly one width apart.
        // With a width of 800, sliding left at progress 0.25 puts the old screen at -200 and the
        // new one at 600; sliding right gives 200 and -600.
        const int x = int(direction * progress * float(width));
        DrawScreen(oldScreen, {x, 0, width, m_size.height}, 1.0f);
        DrawScreen(newScreen, {x - direction * width, 0, width, m_size.height}, 1.0f);
        Signal(m_master, eSignalDrawInterfaces);
        if (m_sound)
            Signal(*m_sound, eSignalSoundUpdateFade, 0);
    });
}

// The mask's square is as wide as the disc (an even number of pixels) and centred; black
// bars cover the screen around it.
void TSceneTransition::Circle(int kind, int duration) {
    const std::vector<uint8_t> pixels = MakeCircleMask();
    std::unique_ptr<TSpriteGraphics> mask;
    if (!m_renderer.CreateGraphics(mask, pixels.data(), kCircleMaskSize, kCircleMaskSize, 4,
                                   kCircleMaskSize * 4, true)) {
        // Without a mask no frame is shown at all, not even the closing empty one.
        m_renderer.FreeGraphics(std::move(mask));
        return;
    }
    const float largest = float(m_size.width) * 1.2f;
    RunSteps(duration, [&](float progress) {
        // With a width of 1000 the largest disc is 1200; at progress 0.25 a closing one measures
        // 900 and an opening one 300.
        const int diameter =
            int(kind == eTransitionCircleClose ? largest - largest * progress : largest * progress);
        // Dropping the low bit keeps the side at twice the halved diameter used for the corner:
        // 301 gives a side of 300 and, on a width of 1000, an x0 of 350, so 350 pixels remain on
        // either side.
        const int side = diameter & ~1;
        const int x0 = (m_size.width >> 1) - (diameter >> 1);
        const int y0 = (m_size.height >> 1) - (diameter >> 1);
        DrawGame();
        m_renderer.DrawGraphics(mask.get(), {0, 0, kCircleMaskSize, kCircleMaskSize},
                                {x0, y0, side, side}, 1.0f, kWhite);
        FillCircleSurround(x0, y0, side);
    });
    if (kind == eTransitionCircleClose)
        EmptyFrame();
    m_renderer.FreeGraphics(std::move(mask));
}

void TSceneTransition::FillCircleSurround(int x0, int y0, int side) {
    const int width = m_size.width;
    const int height = m_size.height;
    // The last column and row of the square, not the ones past it, so the right and lower bars
    // overlap the mask by one pixel, where it is black anyway. With width 1000, x0 350 and side
    // 300, the right bar starts at 649 and is 351 wide. At side 0 the bars cover the whole screen;
    // where the square reaches past a screen edge, that bar is left out.
    const int right = x0 + side - 1;
    const int bottom = y0 + side - 1;
    if (y0 > 0)
        m_renderer.FillRect({0, 0, width, y0}, kBlack, 1.0f);
    if (bottom < height)
        m_renderer.FillRect({0, bottom, width, height - bottom}, kBlack, 1.0f);
    if (x0 > 0)
        m_renderer.FillRect({0, 0, x0, height}, kBlack, 1.0f);
    if (right < width)
        m_renderer.FillRect({right, 0, width - right, height}, kBlack, 1.0f);
}

// A screen is drawn as it was captured, which is the render size with a framebuffer and
// the letterbox's size without one.
void TSceneTransition::DrawScreen(const TSpriteGraphics* screen, const TRect& destination,
                                  float alpha) {
    // A missing screen is skipped, and the rest of the frame is still drawn.
    if (!screen)
        return;
    m_renderer.DrawGraphics(screen, {0, 0, screen->Width(), screen->Height()}, destination, alpha,
                            kWhite);
}

// The update comes first so that the frame shows the state it led to. Each call asks for one
// update, so the game advances once per frame drawn.
void TSceneTransition::DrawGame() {
    Signal(m_master, eSignalUpdateGame);
    Signal(m_master, eSignalDrawFrame);
}

void TSceneTransition::EmptyFrame() {
    m_renderer.BeginFrame();
    m_renderer.EndFrame();
}

// The receiver's reply is dropped. Signals sent without a value carry -1.
void TSceneTransition::Signal(TSignalSlot& receiver, int type, int value) {
    TSignalMessage message;
    message.type = type;
    message.value1 = value;
    TSignalMessage reply;
    receiver.OnSignal(message, reply);
}
