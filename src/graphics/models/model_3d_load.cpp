/*
 * Prepares an imported scene for drawing: bounds, shader programs, meshes, animator and render
 * targets, followed by a first render. Load runs the steps in order and stops at the first that
 * fails, since later ones use what earlier ones made. A scene without animations gets no animator
 * and is drawn unposed.
 */
#include "base/log.h"
#include "graphics/models/gl_errors.h"
#include "graphics/models/model_3d.h"
#include "graphics/models/model_animator.h"
#include "graphics/models/model_shaders.h"
#include "graphics/renderer/graphics_interface.h"

namespace {

constexpr int kTicksAtLoad = 25;
constexpr int kDirectionAtLoad = -90;

}  // namespace

bool TModel3D::Load(const aiScene* scene) {
    m_scene = scene;
    if (!m_scene) return false;
    m_bounds = ComputeModelBounds(*m_scene);
    // Texture 0 means none yet, and RenderMesh then uses the vertex colours.
    m_textures.assign(m_scene->mNumMaterials, 0);
    if (m_outputTexture < 0 || ReportGLErrors()) return false;
    CompilePrograms();
    if (ReportGLErrors()) return false;
    if (!BuildMeshes()) return false;
    if (m_scene->mNumAnimations > 0) m_animator = std::make_unique<TModelAnimator>(*m_scene, 0);
    LogInfo("Model \"%s\" loaded successfully.", m_fileName);
    if (!CreateRenderTargets() || ReportGLErrors()) return false;
    // The direction must come before the render, which needs the matrices set here; -90 degrees
    // gives a yaw of 0.
    SetDirection(kDirectionAtLoad, m_settings);
    Render(0, kTicksAtLoad);
    return true;
}

// A program that does not compile is logged and draws nothing; the model still loads.
void TModel3D::CompilePrograms() {
    m_litProgram.Compile(kSkinningVertexShader, kLitFragmentShader);
    m_toonProgram.Compile(kSkinningVertexShader, kToonFragmentShader);
    m_shadowProgram.Compile(kShadowVertexShader, kShadowFragmentShader);
    for (TShaderProgram* program : {&m_litProgram, &m_toonProgram, &m_shadowProgram}) {
        program->Use();
        TShaderProgram::Unbind();
    }
}

bool TModel3D::BuildMeshes() {
    m_meshes.clear();
    // Slots keep the scene's mesh numbering, because nodes refer to meshes by index. A skipped
    // mesh leaves its slot null, and the drawing and the projected box pass over it.
    m_meshes.resize(m_scene->mNumMeshes);
    for (unsigned i = 0; i < m_scene->mNumMeshes; ++i) {
        auto mesh = std::make_unique<TModelMesh>();
        switch (BuildModelMesh(*m_scene->mMeshes[i], int(i), m_fileName, *mesh)) {
            case eMeshBuilt:
                m_meshes[i] = std::move(mesh);
                break;
            case eMeshSkipped:
                break;
            case eMeshInvalidBones:
                return false;
        }
    }
    return true;
}

bool TModel3D::CreateRenderTargets() {
    TGraphicsInterface* renderer = TGraphicsInterface::Instance();
    // Without a renderer the targets are asked for with 0 samples.
    const int samples = renderer ? renderer->ClampSampleCount(TModelRenderTargets::kSamples) : 0;
    return m_targets.Create(GLuint(m_outputTexture), samples);
}
