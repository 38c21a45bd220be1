/*
 * Turns a height and an angle into an eye position, and builds the view and projection matrices.
 * The setters only store values and raise flags; the eye moves in UpdatePosition, so that must run
 * after them and before GetViewMatrix, which pairs the current height with the eye last computed.
 */
#include "graphics/models/model_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace {

constexpr double kPi = 3.14159265358979323846;
// At 90 degrees the line of sight would be parallel to the up vector, and the cross product in
// MakeLookAtMatrix would have no length to normalise.
constexpr float kMaxAngle = 89.0f;
constexpr float kOrbitDistance = 2.0f;

}  // namespace

TModelCamera::TModelCamera()
    : m_projection(MakePerspectiveMatrix(kFieldOfView, 1.0f, kNear, kFar)) {}

void TModelCamera::SetHeight(float height) {
    if (height != m_height) m_heightChanged = true;
    m_height = height;
}

void TModelCamera::SetAngle(float degrees) {
    if (degrees != m_angle) m_angleChanged = true;
    m_angle = degrees;
}

void TModelCamera::UpdatePosition() {
    const float angle = std::clamp(m_angle, -kMaxAngle, kMaxAngle);
    const double c = -double(angle) * kPi / 180.0;
    m_eye = glm::vec3(0.0f, m_height + kOrbitDistance * float(std::sin(c)),
                      kOrbitDistance * float(std::cos(c)));
}

// Reading clears both flags, so only the first of several callers sees a change.
bool TModelCamera::TakeDirty() {
    const bool dirty = m_heightChanged || m_angleChanged;
    m_heightChanged = false;
    m_angleChanged = false;
    return dirty;
}

glm::mat4 TModelCamera::GetViewMatrix() const {
    return MakeLookAtMatrix(m_eye, glm::vec3(0.0f, m_height, 0.0f), m_up);
}

glm::mat4 MakePerspectiveMatrix(float fovDegrees, float aspect, float zNear, float zFar) {
    // Half the near plane's height: dividing by 360 halves the angle as it converts it. For 45
    // degrees and a near plane of 0.01, r is about 0.00414 and m[1][1] about 2.414.
    const float r = float(std::tan(double(fovDegrees) * kPi / 360.0)) * zNear;
    glm::mat4 m(0.0f);
    m[0][0] = zNear / (r * aspect);
    m[1][1] = zNear / r;
    m[2][2] = -(zFar + zNear) / (zFar - zNear);
    m[2][3] = -1.0f;
    m[3][2] = -2.0f * zFar * zNear / (zFar - zNear);
    return m;
}

// Rows s, u and -f, after a translation by -eye.
glm::mat4 MakeLookAtMatrix(const glm::vec3& eye, const glm::vec3& centre, const glm::vec3& up) {
    const glm::vec3 f = glm::normalize(centre - eye);
    const glm::vec3 s = glm::normalize(glm::cross(f, up));
    const glm::vec3 u = glm::cross(s, f);
    glm::mat4 m(1.0f);
    for (int i = 0; i < 3; ++i) {
        m[i][0] = s[i];
        m[i][1] = u[i];
        m[i][2] = -f[i];
    }
    m[3][0] = -glm::dot(s, eye);
    m[3][1] = -glm::dot(u, eye);
    m[3][2] = glm::dot(f, eye);
    return m;
}
