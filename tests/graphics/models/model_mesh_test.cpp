/*
 * Builds small meshes and a two-node scene in memory and checks the arrays, results, warnings and
 * bounds computed from them, so no model file is read. MakeTriangle gives the starting mesh and
 * AddBone hangs bones on it; BuildModelMesh then fills a TModelMesh whose arrays are compared
 * value by value. Where a warning is expected, a TLogCapture is set up before the call and Warned
 * searches its lines afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "graphics/models/model_mesh.h"
#include "support/log_capture.h"

namespace {

// Matches a whole log line, prefix included, so the text must be the full message and not a part
// of it.
bool Warned(const TLogCapture& log, const std::string& text) {
    const std::vector<std::string> lines = log.Lines();
    return std::find(lines.begin(), lines.end(), "Warning: " + text) != lines.end();
}

// A mesh of one triangle, with what the case asks for; aiMesh's destructor frees it.
struct TMeshParts {
    bool normals = true;
    bool faces = true;
    bool colours = false;
    bool uvs = false;
};

// The arrays must come from new[], as aiMesh's destructor releases them with delete[]. A part left
// out stays a null pointer, which is how an aiMesh says that it lacks it.
std::unique_ptr<aiMesh> MakeTriangle(const TMeshParts& parts) {
    auto mesh = std::make_unique<aiMesh>();
    mesh->mNumVertices = 3;
    mesh->mVertices = new aiVector3D[3]{{0, 0, 0}, {1, 0, 0}, {0, 2, -1}};
    if (parts.normals) mesh->mNormals = new aiVector3D[3]{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    if (parts.colours) {
        mesh->mColors[0] = new aiColor4D[3]{{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 1}};
    }
    if (parts.uvs) {
        mesh->mTextureCoords[0] = new aiVector3D[3]{{0, 0, 0}, {0.25f, 0.1f, 0}, {1, 1, 0}};
        mesh->mNumUVComponents[0] = 2;
    }
    if (parts.faces) {
        mesh->mNumFaces = 1;
        mesh->mFaces = new aiFace[1];
        mesh->mFaces[0].mNumIndices = 3;
        mesh->mFaces[0].mIndices = new unsigned[3]{0, 1, 2};
    }
    mesh->mMaterialIndex = 2;
    return mesh;
}

// Grows the bone array by one: aiMesh holds a bare pointer and a count, so the old pointers are
// copied into a longer array. On the first call the loop does nothing and the delete[] acts on
// null, which does nothing either.
void AddBone(aiMesh& mesh, const char* name, std::vector<aiVertexWeight> weights) {
    aiBone** bones = new aiBone*[mesh.mNumBones + 1];
    for (unsigned i = 0; i < mesh.mNumBones; ++i) bones[i] = mesh.mBones[i];
    auto* bone = new aiBone();
    bone->mName = aiString(name);
    bone->mNumWeights = unsigned(weights.size());
    bone->mWeights = new aiVertexWeight[weights.size()];
    std::copy(weights.begin(), weights.end(), bone->mWeights);
    bones[mesh.mNumBones] = bone;
    // Frees the array of pointers alone; the bones themselves now belong to the new array.
    delete[] mesh.mBones;
    mesh.mBones = bones;
    ++mesh.mNumBones;
}

TEST(ModelMesh, VerticesGetTheirUvFlippedAndGreyWithoutColours) {
    // u is kept and v becomes 1 - v, so (0.25, 0.1) is expected as (0.25, 0.9).
    auto mesh = MakeTriangle({.uvs = true});
    TModelMesh record;
    ASSERT_EQ(BuildModelMesh(*mesh, 0, "m.x", record), eMeshBuilt);
    // Four floats a vertex, the last being 1: (0, 2, -1) is stored as 0, 2, -1, 1.
    EXPECT_EQ(record.positions, (std::vector<float>{0, 0, 0, 1, 1, 0, 0, 1, 0, 2, -1, 1}));
    // A vertex at (0, 0) is flipped like every other.
    EXPECT_EQ(record.texCoords, (std::vector<float>{0, 1, 0.25f, 0.9f, 1, 0}));
    EXPECT_EQ(record.colours, (std::vector<float>{0.5f, 0.5f, 0.5f, 1, 0.5f, 0.5f, 0.5f, 1,
                                                  0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(record.faces, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(record.materialIndex, 2u);
    EXPECT_EQ(record.vertexCount, 3u);
    EXPECT_EQ(record.faceCount, 1u);
}

TEST(ModelMesh, VertexColoursAreKeptAndNoUvChannelGivesZeros) {
    auto mesh = MakeTriangle({.colours = true});
    TModelMesh record;
    ASSERT_EQ(BuildModelMesh(*mesh, 0, "m.x", record), eMeshBuilt);
    EXPECT_EQ(record.colours, (std::vector<float>{1, 0, 0, 1, 0, 1, 0, 0.5f, 0, 0, 1, 1}));
    // Two zeros for each of the three vertices: a missing channel is not flipped, or each v would
    // be 1.
    EXPECT_EQ(record.texCoords, (std::vector<float>(6, 0.0f)));
}

TEST(ModelMesh, BonesFillTheSlotsOfEachVertexInBoneOrder) {
    auto mesh = MakeTriangle({});
    AddBone(*mesh, "a", {{0, 0.75f}, {2, 1.0f}});
    AddBone(*mesh, "b", {{0, 0.25f}});
    TModelMesh record;
    ASSERT_EQ(BuildModelMesh(*mesh, 0, "m.x", record), eMeshBuilt);
    // Vertex v owns the slots 4v to 4v + 3, so the one weight of vertex 2 lands in slot 8. An
    // unused slot also holds index 0; only its weight of 0 tells it from a slot of bone 0.
    EXPECT_EQ(record.boneIndices, (std::vector<int32_t>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(record.boneWeights,
              (std::vector<float>{0.75f, 0.25f, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(record.boneCount, 2u);
}

TEST(ModelMesh, MoreThanFourBonesOnAVertexFailTheModel) {
    TLogCapture log;
    auto mesh = MakeTriangle({});
    // The weights on vertex 1 add up to 5 * 0.2 = 1, so the count of bones is what fails the
    // model, not their sum.
    for (const char* name : {"a", "b", "c", "d", "e"}) AddBone(*mesh, name, {{1, 0.2f}});
    TModelMesh record;
    EXPECT_EQ(BuildModelMesh(*mesh, 0, "hero.x", record), eMeshInvalidBones);
    EXPECT_TRUE(Warned(log, "Model \"hero.x\" has invalid bone weights and is not loaded."));
}

TEST(ModelMesh, MeshesTheShaderCannotDrawAreLeftOutWithAWarning) {
    struct TCase {
        TMeshParts parts;
        int bones;
        const char* warning;
    };
    const TCase cases[] = {
        {{.normals = false}, 0, "Mesh 3 of model \"m.x\" has no normals and is not loaded."},
        {{.faces = false}, 0, "Mesh 3 of model \"m.x\" has no polygon faces and is not loaded."},
        {{}, 61, "Mesh 3 of model \"m.x\" has more than 60 bones and is not loaded."},
    };
    for (const TCase& c : cases) {
        // A capture for each case, so that a warning from an earlier one cannot satisfy this
        // check.
        TLogCapture log;
        auto mesh = MakeTriangle(c.parts);
        // Bones without weights take no vertex slots, so 61 of them meet the bound on bones and
        // not that of four a vertex.
        for (int b = 0; b < c.bones; ++b) AddBone(*mesh, "bone", {});
        TModelMesh record;
        EXPECT_EQ(BuildModelMesh(*mesh, 3, "m.x", record), eMeshSkipped) << c.warning;
        EXPECT_TRUE(Warned(log, c.warning)) << c.warning;
    }
    TLogCapture log;
    aiMesh empty;
    TModelMesh record;
    EXPECT_EQ(BuildModelMesh(empty, 3, "m.x", record), eMeshSkipped);
    EXPECT_TRUE(Warned(log, "Mesh 3 of model \"m.x\" has no vertices and is not loaded."));
}

// The box takes in the meshes of child nodes, without the nodes' transforms.
TEST(ModelMesh, TheBoundingBoxCoversEveryNodesMeshes) {
    aiScene scene;
    scene.mNumMeshes = 2;
    // The scene's destructor deletes its meshes and nodes, so the unique_ptrs have to give them
    // up.
    scene.mMeshes = new aiMesh*[2]{MakeTriangle({}).release(), MakeTriangle({}).release()};
    scene.mMeshes[1]->mVertices[2] = aiVector3D(-3, 0.5f, 4);
    scene.mRootNode = new aiNode("root");
    scene.mRootNode->mNumMeshes = 1;
    scene.mRootNode->mMeshes = new unsigned[1]{0};
    auto* child = new aiNode("child");
    // A move of 100 along x; were it applied, the box would reach x = 101.
    child->mTransformation.a4 = 100;
    child->mNumMeshes = 1;
    child->mMeshes = new unsigned[1]{1};
    scene.mRootNode->mNumChildren = 1;
    scene.mRootNode->mChildren = new aiNode*[1]{child};
    const TModelBounds bounds = ComputeModelBounds(scene);
    // Each corner needs both meshes: x = -3 and z = 4 come from the child's, z = -1 and y = 2 from
    // the root's.
    EXPECT_EQ(bounds.min, aiVector3D(-3, 0, -1));
    EXPECT_EQ(bounds.max, aiVector3D(1, 2, 4));
}

}  // namespace
