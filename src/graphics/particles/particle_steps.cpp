/*
 * Turns elapsed time into whole particle steps and draws the result. The timer carries the unused
 * milliseconds from one call to the next, so the effect's pace doesn't depend on how often it is
 * called.
 */
#include "graphics/particles/particle_steps.h"

#include "graphics/particles/particle_system.h"
#include "graphics/renderer/graphics_interface.h"
#include "model/core/stop_watch.h"

int StepParticleSystem(TParticleSystem& system, TStopWatch& timer) {
    int32_t left = timer.GetElapsed();
    if (left < kParticleStepMs) return 0;
    int steps = 0;
    // After 60 ms two steps run and 10 ms are left. After exactly 50 ms one step runs, and the
    // other 25 ms are enough for a step at the next call.
    do {
        system.Update();
        left -= kParticleStepMs;
        ++steps;
    } while (left > kParticleStepMs);
    timer.Restart();
    timer.ShiftStart(-left);
    return steps;
}

// A pixel of scroll moves the camera by what a pixel spans at the depth of the emitters.
void StepAndDrawParticleSystem(TParticleSystem& system, TStopWatch& timer, TPoint scroll,
                               int gameHeight) {
    StepParticleSystem(system, timer);
    if (gameHeight > 0) {
        // With the default camera k is 4 / gameHeight: at a height of 600, 150 pixels of scroll
        // are one unit. The y sign turns because y points up in particle space.
        const float k = system.GetCameraZ() * -2.0f * system.GetCameraZoom() / float(gameHeight);
        system.SetOffset({float(scroll.x) * k, -float(scroll.y) * k});
    }
    if (TGraphicsInterface* renderer = TGraphicsInterface::Instance()) {
        renderer->DrawParticleSystem(system);
    }
}
