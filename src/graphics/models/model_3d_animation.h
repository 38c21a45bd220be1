#pragma once

#include <cstdint>
#include <string>

#include "base/geometry.h"

class TPictureIO;

// One animation of a cached 3D model, as the animation runtime plays it: the model turned
// to a direction and rendered at a time into the model's picture.
class TModel3DAnimation {
public:
    virtual ~TModel3DAnimation() = default;

    // Makes this the model's current animation.
    virtual void Activate() = 0;
    virtual bool IsActive() const = 0;
    // The direction in degrees the next render shows the model in.
    virtual void SetDirection(int degrees) = 0;
    virtual void Render(int32_t timeMs) = 0;
    virtual void SetTicksPerSecond(double ticks) = 0;
    virtual int32_t GetDurationMs() const = 0;
    // The model's projected origin in its picture.
    virtual TPoint GetCenter() const = 0;
    // Where the last render showed the model, inside the area its picture was drawn to.
    virtual TRect GetScreenRect(const TRect& area) const = 0;
    // The picture the model renders into; null for a handle without animation.
    virtual TPictureIO* GetPicture() const = 0;
    virtual const std::string& GetModelPath() const = 0;
};
