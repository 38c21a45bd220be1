#pragma once

#include <array>

#include "graphics/particles/particle_vector.h"

// A 3 x 3 matrix, rows first, that turns a vector as M x v.
struct TParticleMatrix3 {
    std::array<std::array<float, 3>, 3> m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

    // The rotations of particle_vector.h as matrices.
    static TParticleMatrix3 RotationX(float t);
    static TParticleMatrix3 RotationY(float t);

    TParticleMatrix3 operator*(const TParticleMatrix3& o) const;
    TParticleVector operator*(const TParticleVector& v) const;
    TParticleMatrix3 Transposed() const;
};

// A 4 x 4 matrix in OpenGL's order: columns first, as glLoadMatrixf takes it.
struct TParticleMatrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int row, int column) { return m[size_t(column * 4 + row)]; }
    float At(int row, int column) const { return m[size_t(column * 4 + row)]; }
    TParticleMatrix4 operator*(const TParticleMatrix4& o) const;
    static TParticleMatrix4 Translation(float x, float y, float z);
    static TParticleMatrix4 Scaling(float x, float y, float z);
    // Looking along +z: the distance from the eye becomes w, so that far things shrink.
    static TParticleMatrix4 Perspective(float focal, float nearPlane, float farPlane);
};
