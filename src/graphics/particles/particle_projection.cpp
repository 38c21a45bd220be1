/*
 * Composes the fixed view of the particles from a shift, a perspective and a correction for the
 * frame's shape, with a separate matrix for the camera's offset.
 */
#include "graphics/particles/particle_projection.h"

namespace {

constexpr float kEyeDistance = 3.0f;
constexpr float kFocal = 1.0f / 0.6666667f;
constexpr float kNearPlane = 1.0f;
constexpr float kFarPlane = 1000.0f;

}  // namespace

TParticleMatrix4 ParticleProjection(float renderWidth, float renderHeight) {
    // A frame without width counts as square, which avoids a division by zero.
    const float aspect = renderWidth > 0.0f ? renderHeight / renderWidth : 1.0f;
    return TParticleMatrix4::Scaling(aspect, 1.0f, 1.0f) *
           TParticleMatrix4::Perspective(kFocal, kNearPlane, kFarPlane) *
           TParticleMatrix4::Translation(0.0f, 0.0f, kEyeDistance);
}

TParticleMatrix4 ParticleCamera(const TParticleOffset& offset) {
    // Moving the camera right is the same as moving the particles left, hence the signs.
    return TParticleMatrix4::Translation(-offset.x, -offset.y, 0.0f);
}
