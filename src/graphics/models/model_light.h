#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// The directional light of a model; its y is stored negated, as the model is drawn with
// its y axis turned over.
class TModelLight {
public:
    void SetPosition(float x, float y, float z) { m_position = glm::vec3(x, -y, z); }
    void SetAmbient(float r, float g, float b, float a) { m_ambient = glm::vec4(r, g, b, a); }
    void SetDiffuse(float r, float g, float b, float a) { m_diffuse = glm::vec4(r, g, b, a); }
    glm::vec3 GetPosition() const { return m_position; }
    glm::vec4 GetAmbient() const { return m_ambient; }
    glm::vec4 GetDiffuse() const { return m_diffuse; }

private:
    glm::vec3 m_position{0.0f, 0.0f, 0.0f};
    glm::vec4 m_ambient{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 m_diffuse{0.0f, 0.0f, 0.0f, 1.0f};
};
