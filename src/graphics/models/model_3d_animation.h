#pragma once

#include <cstdint>

#include "base/geometry.h"

class TPictureIO;

// One animation of a cached 3D model, as the animation runtime plays it: the model turned
// to a direction and rendered at a time into the model's picture. The models themselves are
// not built yet; this is the handle's side that the runtime calls.
class TModel3DAnimation {
public:
    virtual ~TModel3DAnimation() = default;

    // Makes this the model's current animation.
    virtual void Activate() = 0;
    virtual bool IsActive() const = 0;
    virtual void SetDirection(int degrees) = 0;
    virtual void Render(int32_t timeMs) = 0;
    virtual void SetTicksPerSecond(double ticks) = 0;
    virtual int32_t GetDurationMs() const = 0;
    // The model's projected origin in its picture.
    virtual TPoint GetCenter() const = 0;
    // The picture the model renders into; null for a handle without animation.
    virtual TPictureIO* GetPicture() const = 0;
};
