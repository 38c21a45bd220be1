/*
 * Draws the posed model, its outline and its shadow into the render targets. Render evaluates the
 * animation, sets the OpenGL state and the values shared by the whole model, then walks the
 * scene's nodes; each node's meshes get their bone matrices and are drawn from client memory. The
 * shadow follows with its own program, and the targets are resolved last so that the result
 * includes it. The uniform setters act on the program in use, so Use has to come before them.
 */
#include <array>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "graphics/models/gl_errors.h"
#include "graphics/models/gl_state_guard.h"
#include "graphics/models/model_3d.h"
#include "graphics/models/model_animator.h"

namespace {

// Values of the eUniformUseTexture uniform, which tells the fragment shader where the colour comes
// from; they have to agree with the shader sources.
constexpr int kUseVertexColour = 0;
constexpr int kUseTexture = 1;
constexpr int kUseContour = 2;
constexpr size_t kMatrixFloats = 16;

// The vertex arrays a draw enabled, disabled again when it goes: the fixed-function 2D
// drawing after a model must not read the model's client arrays.
class TEnabledArrays {
public:
    ~TEnabledArrays() {
        for (GLint location : m_locations) glDisableVertexAttribArray(GLuint(location));
    }
    void Floats(GLint location, int size, const float* data) {
        // A location of -1 means that the program has no such attribute, and there is nothing to
        // enable.
        if (location < 0) return;
        glEnableVertexAttribArray(GLuint(location));
        // Stride 0 means tightly packed. OpenGL keeps only the pointer and reads the data at the
        // draw call, so the data must outlive that call.
        glVertexAttribPointer(GLuint(location), size, GL_FLOAT, GL_FALSE, 0, data);
        m_locations.push_back(location);
    }
    void Ints(GLint location, int size, const int32_t* data) {
        if (location < 0) return;
        glEnableVertexAttribArray(GLuint(location));
        glVertexAttribIPointerEXT(GLuint(location), size, GL_INT, 0, data);
        m_locations.push_back(location);
    }

private:
    std::vector<GLint> m_locations;
};

void SetMatrix(TShaderProgram& program, TShaderUniform uniform, const glm::mat4& matrix) {
    // No transposing: glm already stores its matrices by column, as OpenGL expects.
    glUniformMatrix4fv(program.Uniform(uniform), 1, GL_FALSE, glm::value_ptr(matrix));
}

void SetVector(TShaderProgram& program, TShaderUniform uniform, const glm::vec4& v) {
    glUniform4f(program.Uniform(uniform), v.r, v.g, v.b, v.a);
}

// The identity, column-major.
std::array<float, kMatrixFloats> Identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

}  // namespace

void TModel3D::Render(int32_t ms, double ticksPerSecond) {
    // The pose must be current before RenderNode asks the animator for bone matrices.
    if (m_animator) m_animator->Evaluate(double(ms), ticksPerSecond);
    TGLStateGuard guard;
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_TEXTURE_1D);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the picture keeps the right coverage: a pixel of alpha 0.5
    // over the cleared 0 stays 0.5, where GL_SRC_ALPHA would store 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    TShaderProgram& program = m_settings.toonShading ? m_toonProgram : m_litProgram;
    program.Use();
    SetUpProgram(program);
    m_targets.Bind();
    // Clearing to alpha 0 leaves the picture transparent wherever the model does not draw. The
    // targets are bound first, or the clear would hit whatever was bound before.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (m_scene && m_scene->mRootNode) RenderNode(program, *m_scene->mRootNode);
    TShaderProgram::Unbind();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_CULL_FACE);
    // Drawn after the model with the depth test still on, so the parts of the model in front hide
    // it. Culling is off by now, so the flat shadow shows from either side.
    if (m_settings.showShadow) RenderShadow();
    m_targets.Resolve();
    ClearGLErrors();
}

void TModel3D::SetUpProgram(TShaderProgram& program) {
    SetMatrix(program, eUniformProjection, m_camera.GetProjectionMatrix());
    SetMatrix(program, eUniformView, m_camera.GetViewMatrix());
    SetMatrix(program, eUniformModel, m_modelMatrix);
    const glm::vec3 light = m_light.GetPosition();
    glUniform3f(program.Uniform(eUniformLightPosition), light.x, light.y, light.z);
    SetVector(program, eUniformLightAmbient, m_light.GetAmbient());
    SetVector(program, eUniformLightDiffuse, m_light.GetDiffuse());
    SetVector(program, eUniformContourColour, m_settings.outlineColour);
}

void TModel3D::RenderNode(TShaderProgram& program, const aiNode& node) {
    for (unsigned m = 0; m < node.mNumMeshes; ++m) {
        // Starts as identities, which leave a vertex where it is. A mesh without bones, or a model
        // without an animator, is drawn with these.
        std::vector<float> bones;
        bones.reserve(TModelAnimator::kMaxBones * kMatrixFloats);
        for (unsigned b = 0; b < TModelAnimator::kMaxBones; ++b) {
            const auto identity = Identity();
            bones.insert(bones.end(), identity.begin(), identity.end());
        }
        const unsigned meshIndex = node.mMeshes[m];
        const bool hasBones = meshIndex < m_scene->mNumMeshes &&
                              m_scene->mMeshes[meshIndex]->mNumBones > 0;
        if (hasBones && m_animator) {
            const std::vector<aiMatrix4x4>& matrices = m_animator->GetBoneMatrices(&node, m);
            for (size_t b = 0; b < matrices.size() && b < TModelAnimator::kMaxBones; ++b) {
                // The animator's matrices are stored by row and the shader's by column, hence the
                // transposing. Bone 2 then fills floats 32 to 47; bones from kMaxBones on are
                // dropped.
                aiMatrix4x4 columns = matrices[b];
                columns.Transpose();
                std::copy(&columns.a1, &columns.a1 + kMatrixFloats, &bones[b * kMatrixFloats]);
            }
        }
        // The full array is uploaded for each mesh, so no matrix of the mesh before stays behind.
        glUniformMatrix4fv(program.Uniform(eUniformBoneMatrices), GLsizei(TModelAnimator::kMaxBones),
                           GL_FALSE, bones.data());
        RenderMesh(program, meshIndex);
    }
    for (unsigned c = 0; c < node.mNumChildren; ++c) RenderNode(program, *node.mChildren[c]);
}

void TModel3D::RenderMesh(TShaderProgram& program, unsigned meshIndex) {
    // A null slot is a mesh that BuildMeshes skipped.
    if (meshIndex >= m_meshes.size() || !m_meshes[meshIndex]) return;
    const TModelMesh& mesh = *m_meshes[meshIndex];
    if (m_settings.toonShading) {
        // The ramp sits on unit 1 and the material's image on unit 0, so the toon shader can have
        // both at once.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_1D, m_toonRamp);
        glUniform1i(program.Uniform(eUniformToonTexture), 1);
    }
    const bool textured = mesh.materialIndex < m_textures.size() && m_textures[mesh.materialIndex];
    {
        // The block ends the life of the arrays right after the draw, so they are disabled before
        // the next mesh picks its own set.
        TEnabledArrays arrays;
        arrays.Floats(program.Attribute(eAttributePosition), 4, mesh.positions.data());
        arrays.Floats(program.Attribute(eAttributeNormal), 3, mesh.normals.data());
        arrays.Floats(program.Attribute(eAttributeTexCoord), 2, mesh.texCoords.data());
        arrays.Floats(program.Attribute(eAttributeBoneWeights), 4, mesh.boneWeights.data());
        arrays.Ints(program.Attribute(eAttributeBoneIndices), 4, mesh.boneIndices.data());
        if (textured) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, m_textures[mesh.materialIndex]);
            glUniform1i(program.Uniform(eUniformTexture), 0);
        } else {
            arrays.Floats(program.Attribute(eAttributeColour), 4, mesh.colours.data());
        }
        DrawMeshTriangles(program, mesh, textured);
    }
    ClearGLErrors();
}

void TModel3D::DrawMeshTriangles(TShaderProgram& program, const TModelMesh& mesh, bool textured) {
    const GLint useTexture = program.Uniform(eUniformUseTexture);
    const int own = textured ? kUseTexture : kUseVertexColour;
    // Counts indices, not triangles: two triangles are 6.
    const GLsizei count = GLsizei(mesh.faces.size());
    // The outline goes first: only faces turned away are kept, drawn as thick lines in the contour
    // colour. The normal pass then covers the lines inside the figure, and what sticks out past
    // the silhouette remains.
    if (m_settings.showOutline) {
        glUniform1i(useTexture, kUseContour);
        glCullFace(GL_FRONT);
        glPolygonMode(GL_BACK, GL_LINE);
        glDepthFunc(GL_LEQUAL);
        glLineWidth(m_settings.outlineWidth);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, mesh.faces.data());
        // Back to the state Render set, which the normal pass and the next mesh rely on.
        glCullFace(GL_BACK);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glDepthFunc(GL_LESS);
    }
    glUniform1i(useTexture, own);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, mesh.faces.data());
}

void TModel3D::RenderShadow() {
    const float b = m_shadowHalfSize;
    // A square on the model's y = 0 plane, four floats per corner with w = 1. It goes through the
    // same model matrix, so it turns with the model; half size 0 draws nothing.
    const float positions[] = {-b, 0, -b, 1, b, 0, -b, 1, b, 0, b, 1, -b, 0, b, 1};
    const float texCoords[] = {0, 0, 1, 0, 1, 1, 0, 1};
    // Both triangles share the diagonal from corner 0 to corner 2.
    const GLuint triangles[] = {0, 2, 1, 0, 3, 2};
    m_shadowProgram.Use();
    SetMatrix(m_shadowProgram, eUniformProjection, m_camera.GetProjectionMatrix());
    SetMatrix(m_shadowProgram, eUniformView, m_camera.GetViewMatrix());
    SetMatrix(m_shadowProgram, eUniformModel, m_modelMatrix);
    glUniform1f(m_shadowProgram.Uniform(eUniformShadowTranslucency),
                m_settings.shadowTranslucency);
    {
        TEnabledArrays arrays;
        arrays.Floats(m_shadowProgram.Attribute(eAttributePosition), 4, positions);
        arrays.Floats(m_shadowProgram.Attribute(eAttributeTexCoord), 2, texCoords);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, triangles);
    }
    TShaderProgram::Unbind();
}
