#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

// The camera that orbits a model at distance 2 on its y-z plane, looking at a point of the
// model's axis. Its matrices are column-major, for OpenGL.
class TModelCamera {
public:
    static constexpr float kFieldOfView = 45.0f;
    static constexpr float kNear = 0.01f;
    static constexpr float kFar = 100.0f;

    TModelCamera();

    // The height of the point looked at; the changed flag goes up when it differs.
    void SetHeight(float height);
    // The angle above the ground in degrees; the changed flag goes up when it differs.
    void SetAngle(float degrees);
    // Moves the eye for the height and the angle, which is kept within [-89, 89].
    void UpdatePosition();
    // Whether the height or the angle changed since the last call.
    bool TakeDirty();

    glm::mat4 GetViewMatrix() const;
    const glm::mat4& GetProjectionMatrix() const { return m_projection; }
    const glm::vec3& GetEye() const { return m_eye; }

private:
    float m_height = 0.0f;
    float m_angle = 0.0f;
    bool m_heightChanged = false;
    bool m_angleChanged = false;
    glm::vec3 m_eye{0.0f, 0.0f, 2.0f};
    glm::vec3 m_up{0.0f, 1.0f, 0.0f};
    glm::mat4 m_projection;
};

// The perspective projection of the field of view in degrees, as gluPerspective makes it.
glm::mat4 MakePerspectiveMatrix(float fovDegrees, float aspect, float zNear, float zFar);
// The view from the eye towards the centre, as gluLookAt makes it.
glm::mat4 MakeLookAtMatrix(const glm::vec3& eye, const glm::vec3& centre, const glm::vec3& up);
