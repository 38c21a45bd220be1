#pragma once

#include <cmath>

// A point or direction of the particle space: x to the right, y up, z away from the viewer.
struct TParticleVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    TParticleVector operator+(const TParticleVector& o) const { return {x + o.x, y + o.y, z + o.z}; }
    TParticleVector operator-(const TParticleVector& o) const { return {x - o.x, y - o.y, z - o.z}; }
    TParticleVector operator*(float f) const { return {x * f, y * f, z * f}; }
    TParticleVector& operator+=(const TParticleVector& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Where the camera stands in the x-y plane of the particle space.
struct TParticleOffset {
    float x = 0.0f;
    float y = 0.0f;
};

// Rotations by an angle in radians, in the sense the emitters' data is written in.
inline TParticleVector RotateX(const TParticleVector& v, float t) {
    const float c = std::cos(t);
    const float s = std::sin(t);
    return {v.x, v.y * c + v.z * s, v.z * c - v.y * s};
}

inline TParticleVector RotateY(const TParticleVector& v, float t) {
    const float c = std::cos(t);
    const float s = std::sin(t);
    return {v.x * c - v.z * s, v.y, v.z * c + v.x * s};
}

inline TParticleVector RotateZ(const TParticleVector& v, float t) {
    const float c = std::cos(t);
    const float s = std::sin(t);
    return {v.x * c - v.y * s, v.y * c + v.x * s, v.z};
}

inline float DegreesToRadians(float degrees) { return degrees * 3.14159265358979f / 180.0f; }
