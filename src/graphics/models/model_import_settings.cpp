#include "graphics/models/model_import_settings.h"

#include <assimp/cimport.h>
#include <assimp/config.h>
#include <assimp/postprocess.h>

#include "graphics/models/model_animator.h"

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

const aiScene* ImportModelScene(const std::string& name, aiFileIO* io) {
    aiPropertyStore* properties = MakeImportProperties();
    const aiScene* scene = aiImportFileExWithProperties(name.c_str(), kImportSteps, io, properties);
    aiReleasePropertyStore(properties);
    return scene;
}
