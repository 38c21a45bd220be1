/*
 * Turns an outfit's view settings into the matrix, camera, lights and toon ramp that Render draws
 * with, and works out where the model falls in its picture. SetDirection drives this: it derives
 * the model matrix from the bounds, moves the camera, and only then projects the box, which needs
 * both. GetProjectedCenter reads the same matrices, so its answer belongs to the latest
 * SetDirection.
 */
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "base/log.h"
#include "graphics/models/model_3d.h"
#include "graphics/models/toon_ramp.h"

namespace {

constexpr float kPictureSize = float(TModelRenderTargets::kSize);

// Extents of the box round the origin along one axis.
float Extent(float low, float high) { return std::sqrt(low * low + high * high); }

// A clip-space point as [0, 1] of the picture.
glm::vec2 ToPicture(const glm::vec4& clip) {
    return {(clip.x / clip.w + 1.0f) / 2.0f, (clip.y / clip.w + 1.0f) / 2.0f};
}

}  // namespace

void TModel3D::SetDirection(int degrees, const TOutfitModelSettings& settings) {
    m_settings = settings;
    m_yaw = float(degrees + 90);
    const float scale = settings.scale;
    // Extent takes the root of the squared ends, not their distance: -3 and 4 give 5.
    const float ex = Extent(m_bounds.min.x, m_bounds.max.x);
    const float ey = Extent(m_bounds.min.y, m_bounds.max.y);
    const float ez = Extent(m_bounds.min.z, m_bounds.max.z);
    const float size = std::sqrt(ex * ex + ey * ey + ez * ez);
    // A model without extent is drawn unscaled rather than at infinity.
    const float s0 = size > 0.0f ? 1.0f / size : 1.0f;
    // Each glm call multiplies on the right, so a vertex meets these steps in reverse: shifted,
    // turned, scaled, then normalised by the diagonal and mirrored in y. Mirroring one axis
    // reverses the winding of the triangles, which Render's glFrontFace(GL_CW) matches.
    glm::mat4 model = glm::scale(glm::mat4(1.0f), glm::vec3(s0, -s0, s0));
    model = glm::scale(model, glm::vec3(scale));
    model = glm::rotate(model, glm::radians(m_yaw), glm::vec3(0.0f, 1.0f, 0.0f));
    model = glm::translate(model, glm::vec3(0.0f, -ey * scale * 0.5f, 0.0f));
    m_modelMatrix = model;
    // RenderShadow draws through the model matrix, so dividing by the scale here cancels the
    // scaling there. Scale 0 gives an empty shadow instead of a division by zero.
    m_shadowHalfSize = scale > 0.0f ? std::min(ex, ez) / (2.0f * scale) : 0.0f;

    // A percentage of half the scaled extent, negated: 50 with extent 2 and scale 1 gives -0.5.
    m_camera.SetHeight(float(settings.cameraHeight) * -1.0f / 100.0f * ey * scale * 0.5f);
    m_camera.SetAngle(float(settings.cameraAngle));
    m_camera.UpdatePosition();
    const bool cameraMoved = m_camera.TakeDirty();
    // The box follows the model's turn and scale as well as the camera.
    if (cameraMoved || m_modelMatrix != m_boxMatrix) UpdateProjectedBox();

    const glm::vec3& light = settings.lightPosition;
    m_light.SetPosition(light.x, light.y, light.z);
    m_light.SetDiffuse(settings.lightColour.r, settings.lightColour.g, settings.lightColour.b, 1.0f);
    m_light.SetAmbient(settings.ambientColour.r, settings.ambientColour.g, settings.ambientColour.b,
                       1.0f);
    if (settings.toonNuances != m_toonNuances) BuildToonRamp(settings.toonNuances);
}

void TModel3D::UpdateProjectedBox() {
    m_boxMatrix = m_modelMatrix;
    const glm::mat4 transform =
        m_camera.GetProjectionMatrix() * m_camera.GetViewMatrix() * m_modelMatrix;
    TProjectedBox box;
    for (const auto& mesh : m_meshes) {
        if (!mesh) continue;
        // Four floats per vertex, taken as stored and without bone matrices, so playing an
        // animation does not change the box.
        for (size_t i = 0; i + 3 < mesh->positions.size(); i += 4) {
            const glm::vec4 p(mesh->positions[i], mesh->positions[i + 1], mesh->positions[i + 2],
                              1.0f);
            const glm::vec2 at = ToPicture(transform * p);
            box.Add(at.x, at.y);
        }
    }
    box.originX = ToPicture(transform * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)).x;
    m_projectedBox = box;
}

TPoint TModel3D::GetProjectedCenter() const {
    const glm::vec4 clip = m_camera.GetProjectionMatrix() * m_camera.GetViewMatrix() *
                           m_modelMatrix * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const glm::vec2 at = ToPicture(clip);
    // Clip x 0 becomes 0.5, the middle of the picture; the casts drop the fraction.
    return {int(at.x * kPictureSize), int(at.y * kPictureSize)};
}

void TModel3D::BuildToonRamp(int nuances) {
    m_toonNuances = nuances;
    GLuint& ramp = m_toonRamps[nuances];
    m_toonRamp = ramp;
    // OpenGL never names a texture 0, so 0 means this ramp is still to be made. Returning here
    // also keeps the warning from repeating for a ramp already built.
    if (ramp) return;
    if (nuances > kMaxToonNuances) {
        LogWarning("The toon shading of model \"%s\" has %d nuances; it shows %d.", m_fileName,
                   nuances, kMaxToonNuances);
    }
    const std::vector<float> grey = MakeToonRamp(nuances);
    std::vector<float> rgb;
    rgb.reserve(grey.size() * 3);
    // The GL_RGB upload reads three floats per texel, so each grey is repeated.
    for (float g : grey) rgb.insert(rgb.end(), {g, g, g});
    glGenTextures(1, &ramp);
    m_toonRamp = ramp;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_1D, &bound);
    glBindTexture(GL_TEXTURE_1D, m_toonRamp);
    // Nearest filtering keeps the steps between nuances hard, and needs no mipmaps, which the
    // default minifying filter would.
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, kToonRampTexels, 0, GL_RGB, GL_FLOAT, rgb.data());
    glBindTexture(GL_TEXTURE_1D, GLuint(bound));
}
