/*
 * Flattens a scene in memory into one string, appending each part as it is reached: header,
 * meshes, node tree, animations. The order of the calls is the file's layout, so a change of order
 * or width here needs the same change in the reader. Of the materials only the number is written.
 * The scene must have a root node, which is used without a test.
 */
#include "graphics/models/model_scene_writer.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "graphics/models/model_scene_format.h"

namespace {

static_assert(std::endian::native == std::endian::little, "the scene file is little-endian");
// Also stops a build whose importer uses doubles, which would make each of these types wider than
// the file's.
static_assert(sizeof(aiVector3D) == 12 && sizeof(aiColor4D) == 16 && sizeof(aiMatrix4x4) == 64,
              "the importer's vectors are written as they lie in memory");

class TSceneWriter {
public:
    explicit TSceneWriter(std::string& out) : m_out(out) {}

    void Scene(const aiScene& scene) {
        m_out.append(ModelScene::kMagic);
        U32(scene.mNumMaterials);
        U32(scene.mNumMeshes);
        for (unsigned m = 0; m < scene.mNumMeshes; ++m) Mesh(*scene.mMeshes[m]);
        Node(*scene.mRootNode);
        U32(scene.mNumAnimations);
        for (unsigned a = 0; a < scene.mNumAnimations; ++a) Animation(*scene.mAnimations[a]);
    }

private:
    // The width written is that of T, so a type with padding must be passed field by field.
    template <class T>
    void Raw(const T& value) {
        m_out.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void U32(uint32_t value) { Raw(value); }
    template <class T>
    void Array(const T* values, unsigned count) {
        // The importer may leave an array null when its count is 0.
        if (count == 0) return;
        m_out.append(reinterpret_cast<const char*>(values), sizeof(T) * count);
    }
    void Name(const aiString& name) {
        // The length is cut along with the bytes, so the two agree and the name fits the reader's
        // buffer.
        const uint32_t length = std::min<uint32_t>(name.length, ModelScene::kMaxNameBytes);
        U32(length);
        m_out.append(name.data, length);
    }

    void Mesh(const aiMesh& mesh) {
        const unsigned n = mesh.mNumVertices;
        U32(mesh.mMaterialIndex);
        U32(n);
        // These tests must match the ones below, or the reader would take one array for another.
        // Normals with texture coordinates give 1 | 4 = 5. Only the first colour and texture
        // coordinate sets are kept.
        const uint32_t parts = (mesh.mNormals ? ModelScene::kHasNormals : 0) |
                               (mesh.mColors[0] ? ModelScene::kHasColours : 0) |
                               (mesh.mTextureCoords[0] ? ModelScene::kHasTexCoords : 0);
        U32(parts);
        Array(mesh.mVertices, n);
        if (mesh.mNormals) Array(mesh.mNormals, n);
        if (mesh.mColors[0]) Array(mesh.mColors[0], n);
        if (mesh.mTextureCoords[0]) Array(mesh.mTextureCoords[0], n);
        Triangles(mesh);
        U32(mesh.mNumBones);
        for (unsigned b = 0; b < mesh.mNumBones; ++b) Bone(*mesh.mBones[b]);
    }

    void Triangles(const aiMesh& mesh) {
        uint32_t triangles = 0;
        // Counted in a pass of its own because the number precedes the indices: faces of 3, 2 and
        // 3 corners give 2.
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) triangles += mesh.mFaces[f].mNumIndices == 3;
        U32(triangles);
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            if (mesh.mFaces[f].mNumIndices == 3) Array(mesh.mFaces[f].mIndices, 3);
        }
    }

    void Bone(const aiBone& bone) {
        Name(bone.mName);
        Raw(bone.mOffsetMatrix);
        U32(bone.mNumWeights);
        for (unsigned w = 0; w < bone.mNumWeights; ++w) {
            U32(bone.mWeights[w].mVertexId);
            Raw(bone.mWeights[w].mWeight);
        }
    }

    void Node(const aiNode& node) {
        Name(node.mName);
        Raw(node.mTransformation);
        U32(node.mNumMeshes);
        Array(node.mMeshes, node.mNumMeshes);
        U32(node.mNumChildren);
        // Depth first; parents are not written, since the nesting already tells them.
        for (unsigned c = 0; c < node.mNumChildren; ++c) Node(*node.mChildren[c]);
    }

    void Animation(const aiAnimation& animation) {
        Name(animation.mName);
        Raw(animation.mDuration);
        Raw(animation.mTicksPerSecond);
        U32(animation.mNumChannels);
        for (unsigned c = 0; c < animation.mNumChannels; ++c) Channel(*animation.mChannels[c]);
    }

    void Channel(const aiNodeAnim& channel) {
        Name(channel.mNodeName);
        Keys(channel.mPositionKeys, channel.mNumPositionKeys);
        Keys(channel.mRotationKeys, channel.mNumRotationKeys);
        Keys(channel.mScalingKeys, channel.mNumScalingKeys);
    }

    // Key by key: the importer's keys have padding, which is not written.
    template <class TKey>
    void Keys(const TKey* keys, unsigned count) {
        U32(count);
        for (unsigned k = 0; k < count; ++k) {
            Raw(keys[k].mTime);
            Raw(keys[k].mValue);
        }
    }

    std::string& m_out;
};

}  // namespace

std::string WriteModelScene(const aiScene& scene) {
    std::string out;
    TSceneWriter(out).Scene(scene);
    return out;
}
