#pragma once

#include "graphics/particles/particle_matrix.h"

// How particles are seen: from 3 units in front of the plane z = 0, with a focal factor of
// 1.5 and the frame's shape, the camera moved to the offset. A point (x, y, z) lands at about
// (1.5 x (H / W) x x / (z + 3), 1.5 x y / (z + 3)) of the normalised frame.
TParticleMatrix4 ParticleProjection(float renderWidth, float renderHeight);
TParticleMatrix4 ParticleCamera(const TParticleOffset& offset);
