/*
 * Checks the camera's projection and view matrices against glm's own functions, and its orbit
 * against plain trigonometry. The orbit test sets height and angle, then calls UpdatePosition
 * before it reads the eye or the view matrix. The last test covers TakeDirty, which reports a
 * change and clears it in the same call.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "graphics/models/model_camera.h"

namespace {

// glm indexes a matrix by column first, so a failure marked 31 means column 3, row 1.
void ExpectMatrixNear(const glm::mat4& got, const glm::mat4& expected) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], expected[c][r], 1e-5f) << c << r;
    }
}

TEST(ModelCamera, ProjectionAndViewAreThoseOfTheGlmReferences) {
    ExpectMatrixNear(MakePerspectiveMatrix(45.0f, 1.0f, 0.01f, 100.0f),
                     glm::perspective(glm::radians(45.0f), 1.0f, 0.01f, 100.0f));
    const glm::vec3 eye(0.3f, 1.7f, 2.1f);
    const glm::vec3 centre(0.0f, -0.4f, 0.2f);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    ExpectMatrixNear(MakeLookAtMatrix(eye, centre, up), glm::lookAt(eye, centre, up));
}

TEST(ModelCamera, TheEyeOrbitsAtDistanceTwoWithTheAngleKeptWithin89Degrees) {
    struct TCase {
        float angle;
        float effective;
    };
    const TCase cases[] = {{0, 0}, {30, 30}, {89, 89}, {120, 89}, {-95, -89}};
    for (const TCase& c : cases) {
        TModelCamera camera;
        camera.SetHeight(0.5f);
        camera.SetAngle(c.angle);
        camera.UpdatePosition();
        // The sign is turned, so a positive angle puts the eye below the point it looks at: 30
        // gives y = 0.5 - 1.0 = -0.5.
        const float radians = -glm::radians(c.effective);
        EXPECT_NEAR(camera.GetEye().y, 0.5f + 2.0f * std::sin(radians), 1e-5f) << c.angle;
        EXPECT_NEAR(camera.GetEye().z, 2.0f * std::cos(radians), 1e-5f) << c.angle;
        ExpectMatrixNear(camera.GetViewMatrix(),
                         glm::lookAt(camera.GetEye(), glm::vec3(0, 0.5f, 0), glm::vec3(0, 1, 0)));
    }
}

TEST(ModelCamera, OnlyAChangedHeightOrAngleMakesItDirty) {
    TModelCamera camera;
    EXPECT_FALSE(camera.TakeDirty());
    camera.SetAngle(10);
    EXPECT_TRUE(camera.TakeDirty());
    EXPECT_FALSE(camera.TakeDirty());
    camera.SetAngle(10);
    camera.SetHeight(0);
    EXPECT_FALSE(camera.TakeDirty());
    camera.SetHeight(1);
    EXPECT_TRUE(camera.TakeDirty());
}

}  // namespace
