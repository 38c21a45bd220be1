#include <assimp/cimport.h>
#include <assimp/config.h>
#include <assimp/postprocess.h>

#include "base/log.h"
#include "graphics/models/gl_errors.h"
#include "graphics/models/model_3d.h"
#include "graphics/models/model_animator.h"
#include "graphics/models/model_file_system.h"
#include "graphics/models/model_shaders.h"
#include "graphics/renderer/graphics_interface.h"

namespace {

// Tangent space, joined vertices, triangles, smooth normals, large meshes split, at most 4
// bone weights, validation, cache locality, redundant materials, sorting by primitive,
// degenerates, invalid data, UV generation and transformation, instances, mesh
// optimisation.
constexpr unsigned kPostProcessing = 0x3F9ECB;
// With more bones than the shader holds a mesh is split, so no bone index leaves the
// shader's array.
constexpr unsigned kImportSteps = kPostProcessing | aiProcess_SplitByBoneCount;
constexpr float kSmoothingAngle = 80.0f;
constexpr int kTicksAtLoad = 25;
constexpr int kDirectionAtLoad = -90;

// The import settings; points and lines are dropped.
aiPropertyStore* MakeImportProperties() {
    aiPropertyStore* properties = aiCreatePropertyStore();
    aiSetImportPropertyInteger(properties, AI_CONFIG_IMPORT_TER_MAKE_UVS, 1);
    aiSetImportPropertyFloat(properties, AI_CONFIG_PP_GSN_MAX_SMOOTHING_ANGLE, kSmoothingAngle);
    aiSetImportPropertyInteger(properties, AI_CONFIG_PP_SBP_REMOVE,
                               aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    aiSetImportPropertyInteger(properties, AI_CONFIG_GLOB_MEASURE_TIME, 1);
    aiSetImportPropertyInteger(properties, AI_CONFIG_PP_SBBC_MAX_BONES,
                               int(TModelAnimator::kMaxBones));
    return properties;
}

}  // namespace

bool TModel3D::Load() {
    if (m_outputTexture < 0 || ReportGLErrors()) return false;
    CompilePrograms();
    if (ReportGLErrors()) return false;
    if (!Import() || !BuildMeshes()) return false;
    if (m_scene->mNumAnimations > 0) m_animator = std::make_unique<TModelAnimator>(*m_scene, 0);
    LogInfo("Model \"%s\" loaded successfully.", m_fileName);
    if (!CreateRenderTargets() || ReportGLErrors()) return false;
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

bool TModel3D::Import() {
    LogInfo("Loading model \"%s\".", m_fileName);
    TModelFileSystem files(m_fileName, m_game);
    aiPropertyStore* properties = MakeImportProperties();
    m_scene = aiImportFileExWithProperties(files.GetImportName().c_str(), kImportSteps,
                                           files.GetIO(), properties);
    aiReleasePropertyStore(properties);
    if (!m_scene) {
        LogWarning("Loading of model \"%s\" failed.", m_fileName);
        LogInfo("%s", aiGetErrorString());
        return false;
    }
    m_bounds = ComputeModelBounds(*m_scene);
    m_textures.assign(m_scene->mNumMaterials, 0);
    return true;
}

bool TModel3D::BuildMeshes() {
    m_meshes.clear();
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
    const int samples = renderer ? renderer->ClampSampleCount(TModelRenderTargets::kSamples) : 0;
    return m_targets.Create(GLuint(m_outputTexture), samples);
}
