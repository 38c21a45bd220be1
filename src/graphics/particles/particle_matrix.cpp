/*
 * Builds and multiplies the matrices that turn particle directions and project particles onto the
 * frame. Products apply their right factor first, so a chain reads from right to left. The 4 x 4
 * builders start from the identity that a new matrix holds and change only the entries that
 * differ.
 */
#include "graphics/particles/particle_matrix.h"

#include <cmath>

// Row by row this is RotateX: y becomes y x c + z x s and z becomes z x c - y x s. A sign changed
// in one place must change in the other.
TParticleMatrix3 TParticleMatrix3::RotationX(float t) {
    const float c = std::cos(t);
    const float s = std::sin(t);
    TParticleMatrix3 r;
    r.m = {{{1, 0, 0}, {0, c, s}, {0, -s, c}}};
    return r;
}

TParticleMatrix3 TParticleMatrix3::RotationY(float t) {
    const float c = std::cos(t);
    const float s = std::sin(t);
    TParticleMatrix3 r;
    r.m = {{{c, 0, -s}, {0, 1, 0}, {s, 0, c}}};
    return r;
}

// The product goes into a new matrix, so an operand may also be the target of the assignment.
TParticleMatrix3 TParticleMatrix3::operator*(const TParticleMatrix3& o) const {
    TParticleMatrix3 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        }
    }
    return r;
}

TParticleVector TParticleMatrix3::operator*(const TParticleVector& v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// For a pure rotation this is also the inverse, as its rows are perpendicular unit vectors.
TParticleMatrix3 TParticleMatrix3::Transposed() const {
    TParticleMatrix3 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
    }
    return r;
}

TParticleMatrix4 TParticleMatrix4::operator*(const TParticleMatrix4& o) const {
    TParticleMatrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += At(row, k) * o.At(k, column);
            r.At(row, column) = sum;
        }
    }
    return r;
}

// The shift sits in the fourth column, so it moves points with w = 1 and leaves directions with w
// = 0 alone.
TParticleMatrix4 TParticleMatrix4::Translation(float x, float y, float z) {
    TParticleMatrix4 r;
    r.At(0, 3) = x;
    r.At(1, 3) = y;
    r.At(2, 3) = z;
    return r;
}

TParticleMatrix4 TParticleMatrix4::Scaling(float x, float y, float z) {
    TParticleMatrix4 r;
    r.At(0, 0) = x;
    r.At(1, 1) = y;
    r.At(2, 2) = z;
    return r;
}

// Depth maps the near plane to -1 and the far plane to +1 after the division by w.
TParticleMatrix4 TParticleMatrix4::Perspective(float focal, float nearPlane, float farPlane) {
    // The zero for z is a placeholder, as the depth row is filled in next. With planes at 1 and 3
    // it holds 2 and -3: z = 1 gives -1 / 1 = -1 and z = 3 gives 3 / 3 = 1. The planes must
    // differ.
    TParticleMatrix4 r = Scaling(focal, focal, 0.0f);
    r.At(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    r.At(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    r.At(3, 2) = 1.0f;
    // The identity's 1 has to go, or w would be z + 1 instead of the distance itself.
    r.At(3, 3) = 0.0f;
    return r;
}
