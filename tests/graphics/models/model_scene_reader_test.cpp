/*
 * Feeds ReadModelScene the bytes of scene files and checks both of its answers: an aiScene that
 * holds what the bytes say, or a null result with a reason. The bytes come mainly from
 * TCraftedScene, which by default describes one valid triangle with a bone and an animation; a
 * test changes single fields of it before Bytes() writes them out. The good scene also goes
 * through BuildModelMesh and WriteModelScene, so reader, mesh builder and writer have to agree on
 * it.
 */
#include <gtest/gtest.h>

#include <string>

#include "crafted_scene.h"
#include "graphics/models/model_mesh.h"
#include "graphics/models/model_scene_reader.h"
#include "graphics/models/model_scene_writer.h"

namespace {

// What the player takes of a scene file: all of it, as the file says.
TEST(ModelSceneReaderTest, AWellFormedSceneIsReadAsItSays) {
    std::string reason;
    const auto scene = ReadModelScene(TCraftedScene{}.Bytes(), reason);
    ASSERT_TRUE(scene) << reason;
    ASSERT_EQ(scene->mNumMeshes, 1u);
    const aiMesh& mesh = *scene->mMeshes[0];
    EXPECT_EQ(mesh.mNumVertices, 3u);
    EXPECT_EQ(mesh.mVertices[1], aiVector3D(1, 0, 0));
    EXPECT_EQ(mesh.mNormals[0], aiVector3D(1, 0, 0));
    EXPECT_EQ(mesh.mColors[0], nullptr);
    ASSERT_EQ(mesh.mNumFaces, 1u);
    EXPECT_EQ(mesh.mFaces[0].mIndices[2], 2u);
    ASSERT_EQ(mesh.mNumBones, 1u);
    EXPECT_STREQ(mesh.mBones[0]->mName.C_Str(), "Bone");
    EXPECT_EQ(mesh.mBones[0]->mWeights[0].mVertexId, 1u);
    const aiNode* bone = scene->mRootNode->FindNode("Bone");
    ASSERT_TRUE(bone);
    // The parent link is checked apart from the search, which goes down through the children and
    // would not notice a wrong one.
    EXPECT_EQ(bone->mParent, scene->mRootNode);
    EXPECT_EQ(bone->mMeshes[0], 0u);
    ASSERT_EQ(scene->mNumAnimations, 1u);
    const aiAnimation& wave = *scene->mAnimations[0];
    EXPECT_EQ(wave.mDuration, 10.0);
    ASSERT_EQ(wave.mNumChannels, 1u);
    EXPECT_EQ(wave.mChannels[0]->mPositionKeys[1].mValue, aiVector3D(0, 10, 0));
    EXPECT_EQ(wave.mChannels[0]->mNumRotationKeys, 0u);
    TModelMesh built;
    EXPECT_EQ(BuildModelMesh(mesh, 0, "crafted", built), eMeshBuilt);
    // What the player writes of it reads back the same.
    EXPECT_EQ(WriteModelScene(*scene), TCraftedScene{}.Bytes());
}

// Each field a helper may get wrong, refused with what is wrong before anything is made of
// it; the sanitizer sees that nothing is read or allocated past what the file holds.
TEST(ModelSceneReaderTest, ASceneThatSaysMoreThanItHoldsIsRefused) {
    struct TCase {
        const char* what;
        TCraftedScene scene;
        std::string reason;
    };
    // Alters a fresh valid scene, so a case differs from a readable file only in what its lambda
    // sets, and the refusal can be traced to that.
    auto with = [](auto change) {
        TCraftedScene scene;
        change(scene);
        return scene;
    };
    // Reasons print counts in decimal: 0x10000000 is 268435456. Limits are tried one above, as
    // with 61 bones for 60. The case of 1000001 vertices also raises verticesWritten, so that the
    // count fits the file and the vertex limit is what refuses it.
    const TCase cases[] = {
        {"a name longer than an aiString", with([](auto& s) { s.rootNameLength = 0x4000; }),
         "a name is longer than 1023 bytes"},
        {"vertices past the end", with([](auto& s) { s.vertices = 1000; }),
         "a count of 1000 passes its end"},
        {"triangles past the end", with([](auto& s) { s.triangles = 0xFFFFFFFF; }),
         "a count of 4294967295 passes its end"},
        {"a channel count past the end", with([](auto& s) { s.channels = 0x10000000; }),
         "a count of 268435456 passes its end"},
        {"a triangle's vertex", with([](auto& s) { s.corner = 3; }),
         "a triangle of mesh 0 names vertex 3 of its 3"},
        {"a bone weight's vertex", with([](auto& s) { s.weightVertex = 7; }),
         "a bone weight of mesh 0 names vertex 7 of its 3"},
        {"a node's mesh", with([](auto& s) { s.nodeMesh = 1; }), "a node names mesh 1 of 1"},
        {"a mesh's material", with([](auto& s) { s.meshMaterial = 1; }),
         "mesh 0 names material 1 of 1"},
        {"more vertices than the import leaves in a mesh",
         with([](auto& s) { s.vertices = s.verticesWritten = 1000001; }),
         "mesh 0 has 1000001 vertices, more than 1000000"},
        {"more bones than the shader holds", with([](auto& s) { s.bones = 61; }),
         "mesh 0 has 61 bones, more than 60"},
        {"a node tree the model code cannot walk", with([](auto& s) { s.depth = 1024; }),
         "its node tree is deeper than 1024 nodes"},
        {"materials no mesh uses", with([](auto& s) { s.materials = 0xFFFFFFFF; }),
         "it has 4294967295 materials for 1 meshes"},
        // Each channel takes a few bytes in the file and more than a kilobyte in memory.
        {"a scene beyond the player's memory", with([](auto& s) {
             // The 20 MiB of zero bytes leave about 20 bytes for each of the 1000000 channels, so
             // the count does not pass the file's end. 1024 MiB shared among them is about 1074
             // bytes each, and a channel in memory takes more.
             s.channels = 1000000;
             s.after = std::string(size_t(20) << 20, '\0');
         }),
         "it would take more than 1024 MiB of memory"},
        {"bytes after the end", with([](auto& s) { s.after = "x"; }),
         "it goes on after its last part"},
    };
    for (const TCase& c : cases) {
        std::string reason;
        EXPECT_FALSE(ReadModelScene(c.scene.Bytes(), reason)) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
    }
    std::string reason;
    EXPECT_FALSE(ReadModelScene("assimp.binary-dump.", reason));
    EXPECT_EQ(reason, "it is not a scene file");
    const std::string whole = TCraftedScene{}.Bytes();
    // Tries each shorter prefix, from the empty string to all but the last byte. Together with the
    // appended x above, this leaves the exact length as the only one accepted.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        EXPECT_FALSE(ReadModelScene(whole.substr(0, cut), reason)) << cut;
    }
}

// The deepest tree the model code is given is walked as a tree.
TEST(ModelSceneReaderTest, ADeepButBoundedNodeTreeIsRead) {
    TCraftedScene deep;
    // One less than the refused depth: 1023 steps below the root make a path of 1024 nodes, the
    // deepest allowed.
    deep.depth = 1023;
    std::string reason;
    const auto scene = ReadModelScene(deep.Bytes(), reason);
    ASSERT_TRUE(scene) << reason;
    int depth = 0;
    // Ends at the first node without children, so it counts steps down and not nodes.
    for (const aiNode* node = scene->mRootNode; node->mNumChildren; node = node->mChildren[0]) {
        ++depth;
    }
    EXPECT_EQ(depth, 1023);
}

}  // namespace
