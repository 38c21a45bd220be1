#pragma once

#include "base/geometry.h"

class TParticleSystem;
class TStopWatch;

// Effects move in steps of 25 ms of game time, whatever the frame rate.
inline constexpr int kParticleStepMs = 25;

// Runs the steps of the time that passed since the timer's start and moves the timer's start
// on by them, so that the rest counts towards the next step. The number of steps run.
int StepParticleSystem(TParticleSystem& system, TStopWatch& timer);

// Steps the effect, places its camera for the scene's scroll position and draws it through
// the run's renderer. `gameHeight` is the game's height in pixels.
void StepAndDrawParticleSystem(TParticleSystem& system, TStopWatch& timer, TPoint scroll,
                               int gameHeight);
