#include <gtest/gtest.h>

#include "graphics/particles/particle_projection.h"

namespace {

struct TNormalised {
    float x, y, z;
};

TNormalised Project(const TParticleMatrix4& m, const TParticleVector& p) {
    float clip[4];
    for (int row = 0; row < 4; ++row) {
        clip[row] = m.At(row, 0) * p.x + m.At(row, 1) * p.y + m.At(row, 2) * p.z + m.At(row, 3);
    }
    return {clip[0] / clip[3], clip[1] / clip[3], clip[2] / clip[3]};
}

}  // namespace

// Seen from 3 units in front of z = 0 with a focal factor of 1.5, x shrunk by the frame's
// height over its width.
TEST(ParticleProjectionTest, PointsLandWhereTheFocalFactorAndTheFrameShapePutThem) {
    const TParticleMatrix4 m = ParticleProjection(800.0f, 600.0f);
    struct Case {
        TParticleVector point;
        float x, y;
    } cases[] = {
        {{0, 0, 0}, 0.0f, 0.0f},
        {{1, 0, 0}, 1.5f * 0.75f / 3.0f, 0.0f},
        {{0, 1, 0}, 0.0f, 0.5f},
        {{-2, -1, 3}, -1.5f * 0.75f * 2.0f / 6.0f, -0.25f},
    };
    for (const Case& c : cases) {
        const TNormalised n = Project(m, c.point);
        EXPECT_NEAR(n.x, c.x, 1e-6f) << c.point.x << " " << c.point.y << " " << c.point.z;
        EXPECT_NEAR(n.y, c.y, 1e-6f) << c.point.x << " " << c.point.y << " " << c.point.z;
        EXPECT_GT(n.z, -1.0f);
        EXPECT_LT(n.z, 1.0f);
    }
    // Behind the eye's near plane nothing is seen.
    EXPECT_LT(Project(m, {0, 0, -2.5f}).z, -1.0f);
}

// Scrolled by a game of 600 pixels with the default camera, a pixel of scroll is what a pixel
// spans at z = 0: the particles move with the scene.
TEST(ParticleProjectionTest, TheCameraOffsetMovesParticlesAgainstIt) {
    const float k = -3.0f * -2.0f * 0.6666667f / 600.0f;
    const TParticleMatrix4 m = ParticleProjection(800.0f, 600.0f) * ParticleCamera({100 * k, -50 * k});
    const TNormalised n = Project(m, {0, 0, 0});
    EXPECT_NEAR(n.x * 400.0f, -100.0f, 1e-3f);
    EXPECT_NEAR(-n.y * 300.0f, -50.0f, 1e-3f);
}
