#pragma once

#include <assimp/scene.h>

#include <cstdint>
#include <string>
#include <vector>

// One imported mesh made ready for drawing, its arrays in client memory (per vertex).
struct TModelMesh {
    std::vector<float> positions;     // x, y, z, 1
    std::vector<float> normals;       // x, y, z
    std::vector<float> colours;       // r, g, b, a
    std::vector<float> texCoords;     // u, 1 - v
    std::vector<int32_t> boneIndices; // 4 slots, 0 for a slot without bone
    std::vector<float> boneWeights;   // 4 slots, 0 for a slot without bone
    std::vector<uint32_t> faces;      // 3 indices per triangle
    unsigned materialIndex = 0;
    unsigned faceCount = 0;
    unsigned vertexCount = 0;
    unsigned boneCount = 0;
};

enum TMeshBuildResult {
    eMeshBuilt,
    // Left out of the model, which loads without it.
    eMeshSkipped,
    // The whole model must not load.
    eMeshInvalidBones,
};

// The mesh record of the scene's mesh `index` of the model file `modelName`, with the
// warnings of a mesh left out or of bone weights the shader cannot take.
TMeshBuildResult BuildModelMesh(const aiMesh& mesh, int index, const std::string& modelName,
                                TModelMesh& out);

// The box round every vertex of every mesh the node tree draws, in the scene's own
// coordinates, without the nodes' transforms.
struct TModelBounds {
    aiVector3D min{0.0f, 0.0f, 0.0f};
    aiVector3D max{0.0f, 0.0f, 0.0f};
};
TModelBounds ComputeModelBounds(const aiScene& scene);
