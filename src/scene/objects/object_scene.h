#pragma once

#include "base/geometry.h"
#include "scene/managed_object/managed_object.h"

class TParticleSystem;
class TStopWatch;

// What a scene object asks of the scene that shows it, which outlives it: the scroll it
// follows by its scroll factors, the brightness it is tinted with, the snoop display's
// strength, and the drawing of its particle effect.
class TObjectScene {
public:
    virtual ~TObjectScene() = default;

    virtual TPoint GetSceneScroll() const = 0;
    virtual TTint GetBrightnessTint() const = 0;
    virtual float GetSnoopValue() const = 0;
    virtual void DrawParticleEffect(TParticleSystem& system, TStopWatch& timer) const = 0;
};
