/*
 * Rebuilds an importer scene by walking the file once from front to back, each method reading one
 * kind of record and calling the next for what it contains. The steps repeat for every list: read
 * the count, claim its bytes and memory, allocate, then fill. Objects are hung into the scene
 * before they are filled, so a failure at any depth only has to return false and the scene's
 * pointer frees what was made. The reason stays in m_in, which all methods share, and Read hands
 * it out at the end.
 */
#include "graphics/models/model_scene_reader.h"

#include <string>

#include "graphics/models/model_library.h"
#include "graphics/models/model_scene_bytes.h"
#include "graphics/models/model_scene_format.h"

namespace {

using std::to_string;

// What the allocator adds to each block it hands out, counted with the block.
constexpr uint64_t kBlock = 16;
// The least each record takes in the file: its counts, names' lengths and fixed parts.
constexpr uint64_t kMeshBytes = 5 * 4;
// Name length, matrix and weight count: 72 bytes for a bone with an empty name and no weights.
constexpr uint64_t kBoneBytes = 4 + 64 + 4;
constexpr uint64_t kWeightBytes = 4 + 4;
constexpr uint64_t kTriangleBytes = 3 * 4;
// Name length, matrix, mesh count and child count make 76 bytes, so with 760 bytes left a claim
// for 11 children fails.
constexpr uint64_t kNodeBytes = 4 + 64 + 4 + 4;
constexpr uint64_t kAnimationBytes = 4 + 8 + 8 + 4;
constexpr uint64_t kChannelBytes = 4 + 3 * 4;
// A material holds its property list, made with room for a few properties.
constexpr uint64_t kMaterialMemory = sizeof(aiMaterial) + 8 * sizeof(void*) + 2 * kBlock;

// Null for none: the importer's types free some of their arrays only when they count
// something.
template <class T>
T* NewArray(uint32_t count) {
    // The parentheses zero the elements. Arrays of pointers therefore start out null, and a scene
    // given up half-way can be freed without touching an entry that was never made.
    return count > 0 ? new T[count]() : nullptr;
}

// The memory one object costs when it is held through a pointer array: itself, its slot in that
// array and its own block.
template <class T>
constexpr uint64_t Made() {
    return sizeof(T) + sizeof(T*) + kBlock;
}

class TSceneReader {
public:
    explicit TSceneReader(std::string_view bytes) : m_in(bytes, ModelScene::kMaxMemoryBytes) {}

    TModelScenePtr Read(std::string& reason) {
        if (!LoadModelLibrary(reason)) return nullptr;
        TModelScenePtr scene(NewModelScene());
        // A failed scene is freed on return, so each array and its count must agree at every point
        // where a method below can give up.
        if (!Scene(*scene)) {
            reason = m_in.GetReason();
            return nullptr;
        }
        return scene;
    }

private:
    bool Scene(aiScene& scene) {
        uint32_t materials = 0;
        uint32_t meshes = 0;
        // The short-circuit keeps the reads in file order and stops at the first that fails.
        if (!m_in.Magic(ModelScene::kMagic) || !m_in.U32(materials) || !m_in.U32(meshes)) {
            return false;
        }
        // Widened so that the largest mesh count plus one does not wrap to 0. Three meshes allow
        // four materials.
        if (materials > uint64_t(meshes) + 1) {
            return m_in.Fail("it has " + to_string(materials) + " materials for " +
                             to_string(meshes) + " meshes");
        }
        if (!Materials(scene, materials) || !Meshes(scene, meshes)) return false;
        // The root has no count in the file, so it is claimed here as one node; every other node
        // is claimed by its parent in Children.
        if (!m_in.Claim(1, kNodeBytes, Made<aiNode>())) return false;
        scene.mRootNode = NewModelNode();
        if (!Node(*scene.mRootNode, 1, scene.mNumMeshes) || !Animations(scene)) return false;
        return m_in.AtEnd() || m_in.Fail("it goes on after its last part");
    }

    bool Materials(aiScene& scene, uint32_t count) {
        // Materials have no bytes of their own in the file, hence the 0, which makes Claim skip
        // its byte test and count memory only.
        if (!m_in.Claim(count, 0, kMaterialMemory)) return false;
        scene.mMaterials = NewArray<aiMaterial*>(count);
        for (uint32_t m = 0; m < count; ++m) scene.mMaterials[m] = NewModelMaterial();
        scene.mNumMaterials = count;
        return true;
    }

    bool Meshes(aiScene& scene, uint32_t count) {
        if (!m_in.Claim(count, kMeshBytes, Made<aiMesh>())) return false;
        scene.mMeshes = NewArray<aiMesh*>(count);
        // Set before the loop, so that when a mesh fails the ones already made are freed with the
        // scene; the entries after it are still null.
        scene.mNumMeshes = count;
        for (m_mesh = 0; m_mesh < count; ++m_mesh) {
            scene.mMeshes[m_mesh] = new aiMesh();
            if (!Mesh(*scene.mMeshes[m_mesh], scene.mNumMaterials)) return false;
        }
        return true;
    }

    bool Mesh(aiMesh& mesh, uint32_t materials) {
        uint32_t parts = 0;
        if (!m_in.U32(mesh.mMaterialIndex) || !m_in.U32(mesh.mNumVertices) || !m_in.U32(parts)) {
            return false;
        }
        // With no materials this refuses any mesh, since even index 0 is out of range.
        if (mesh.mMaterialIndex >= materials) {
            return m_in.Fail(MeshName() + " names material " + to_string(mesh.mMaterialIndex) +
                             " of " + to_string(materials));
        }
        if (mesh.mNumVertices > ModelScene::kMaxMeshVertices) {
            return m_in.Fail(MeshName() + " has " + to_string(mesh.mNumVertices) +
                             " vertices, more than " + to_string(ModelScene::kMaxMeshVertices));
        }
        // An unknown bit, such as 8, would stand for data of unknown size, and everything after it
        // would be read from the wrong place.
        if (parts & ~ModelScene::kAllParts) return m_in.Fail(MeshName() + " has unknown parts");
        const unsigned n = mesh.mNumVertices;
        if (!Array(mesh.mVertices, n)) return false;
        if ((parts & ModelScene::kHasNormals) && !Array(mesh.mNormals, n)) return false;
        if ((parts & ModelScene::kHasColours) && !Array(mesh.mColors[0], n)) return false;
        if (parts & ModelScene::kHasTexCoords) {
            if (!Array(mesh.mTextureCoords[0], n)) return false;
            // The file holds three floats for each texture coordinate, but the mesh is marked as
            // using two of them.
            mesh.mNumUVComponents[0] = 2;
        }
        return Triangles(mesh) && Bones(mesh);
    }

    // Takes the elements over as raw bytes, so T must lie in memory just as in the file. For 1000
    // positions of 12 bytes it claims 12000 bytes of file and as many of memory. A count of 0
    // leaves a null pointer and still succeeds.
    template <class T>
    bool Array(T*& out, unsigned count) {
        if (!m_in.Claim(count, sizeof(T), sizeof(T))) return false;
        out = NewArray<T>(count);
        return m_in.Raw(out, sizeof(T) * count);
    }

    bool Triangles(aiMesh& mesh) {
        uint32_t count = 0;
        // Each face owns a separate index array, so its 12 bytes in the file cost the face, the 12
        // bytes and a block in memory.
        if (!m_in.U32(count) ||
            !m_in.Claim(count, kTriangleBytes, sizeof(aiFace) + kTriangleBytes + kBlock)) {
            return false;
        }
        mesh.mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
        mesh.mFaces = NewArray<aiFace>(count);
        mesh.mNumFaces = count;
        for (uint32_t f = 0; f < count; ++f) {
            uint32_t corners[3];
            if (!m_in.Raw(corners, sizeof corners)) return false;
            for (uint32_t corner : corners) {
                // Checked before the face is filled, so no face ever holds an index outside the
                // mesh's vertices.
                if (corner >= mesh.mNumVertices) return VertexOutOfRange("a triangle", corner, mesh);
            }
            mesh.mFaces[f].mNumIndices = 3;
            // Allocated with new[] because the face's destructor frees it with delete[].
            mesh.mFaces[f].mIndices = new unsigned[3]{corners[0], corners[1], corners[2]};
        }
        return true;
    }

    bool Bones(aiMesh& mesh) {
        uint32_t count = 0;
        if (!m_in.U32(count)) return false;
        if (count > ModelScene::kMaxMeshBones) {
            return m_in.Fail(MeshName() + " has " + to_string(count) + " bones, more than " +
                             to_string(ModelScene::kMaxMeshBones));
        }
        if (!m_in.Claim(count, kBoneBytes, Made<aiBone>())) return false;
        mesh.mBones = NewArray<aiBone*>(count);
        mesh.mNumBones = count;
        for (uint32_t b = 0; b < count; ++b) {
            mesh.mBones[b] = new aiBone();
            if (!Bone(*mesh.mBones[b], mesh)) return false;
        }
        return true;
    }

    // A bone weighs each vertex once at most.
    bool Bone(aiBone& bone, const aiMesh& mesh) {
        uint32_t count = 0;
        if (!Name(bone.mName) || !m_in.Raw(&bone.mOffsetMatrix, sizeof bone.mOffsetMatrix) ||
            !m_in.U32(count)) {
            return false;
        }
        if (count > mesh.mNumVertices) {
            return m_in.Fail("a bone of " + MeshName() + " has more weights than vertices");
        }
        // The vertex bound above limits one bone; this limits all of them together, since claimed
        // memory is not given back.
        if (!m_in.Claim(count, kWeightBytes, sizeof(aiVertexWeight))) return false;
        bone.mWeights = NewArray<aiVertexWeight>(count);
        bone.mNumWeights = count;
        for (uint32_t w = 0; w < count; ++w) {
            aiVertexWeight& weight = bone.mWeights[w];
            if (!m_in.U32(weight.mVertexId) || !m_in.Raw(&weight.mWeight, sizeof weight.mWeight)) {
                return false;
            }
            if (weight.mVertexId >= mesh.mNumVertices) {
                return VertexOutOfRange("a bone weight", weight.mVertexId, mesh);
            }
        }
        return true;
    }

    // Reads one node and, through Children, the whole subtree below it, so the cursor ends at the
    // node's next sibling. The root has depth 1, and `meshes` is the scene's mesh count, against
    // which the indices are checked.
    bool Node(aiNode& node, int depth, uint32_t meshes) {
        uint32_t count = 0;
        if (!Name(node.mName) || !m_in.Raw(&node.mTransformation, sizeof node.mTransformation) ||
            !m_in.U32(count) || !m_in.Claim(count, 4, 4)) {
            return false;
        }
        node.mMeshes = NewArray<unsigned>(count);
        node.mNumMeshes = count;
        // Read in one piece and checked afterwards; for a node without meshes the array is null
        // and nothing is copied.
        if (!m_in.Raw(node.mMeshes, sizeof(unsigned) * count)) return false;
        for (uint32_t m = 0; m < count; ++m) {
            if (node.mMeshes[m] >= meshes) {
                return m_in.Fail("a node names mesh " + to_string(node.mMeshes[m]) + " of " +
                                 to_string(meshes));
            }
        }
        // From here on the count is that of the children.
        if (!m_in.U32(count)) return false;
        // A node at the greatest depth may still be a leaf; only children there are refused, which
        // bounds the recursion.
        if (count > 0 && depth == ModelScene::kMaxNodeDepth) {
            return m_in.Fail("its node tree is deeper than " +
                             to_string(ModelScene::kMaxNodeDepth) + " nodes");
        }
        return Children(node, count, depth, meshes);
    }

    bool Children(aiNode& node, uint32_t count, int depth, uint32_t meshes) {
        // Claiming does not set file bytes aside: a deep first child may use up those counted for
        // its siblings, whose reads then fail. The memory stays taken, so the whole tree shares
        // one bound.
        if (!m_in.Claim(count, kNodeBytes, Made<aiNode>())) return false;
        node.mChildren = NewArray<aiNode*>(count);
        node.mNumChildren = count;
        for (uint32_t c = 0; c < count; ++c) {
            node.mChildren[c] = NewModelNode();
            node.mChildren[c]->mParent = &node;
            if (!Node(*node.mChildren[c], depth + 1, meshes)) return false;
        }
        return true;
    }

    bool Animations(aiScene& scene) {
        uint32_t count = 0;
        if (!m_in.U32(count) || !m_in.Claim(count, kAnimationBytes, Made<aiAnimation>())) {
            return false;
        }
        scene.mAnimations = NewArray<aiAnimation*>(count);
        scene.mNumAnimations = count;
        for (uint32_t a = 0; a < count; ++a) {
            scene.mAnimations[a] = new aiAnimation();
            if (!Animation(*scene.mAnimations[a])) return false;
        }
        return true;
    }

    bool Animation(aiAnimation& animation) {
        uint32_t count = 0;
        if (!Name(animation.mName) || !m_in.F64(animation.mDuration) ||
            !m_in.F64(animation.mTicksPerSecond) || !m_in.U32(count) ||
            !m_in.Claim(count, kChannelBytes, Made<aiNodeAnim>())) {
            return false;
        }
        animation.mChannels = NewArray<aiNodeAnim*>(count);
        animation.mNumChannels = count;
        for (uint32_t c = 0; c < count; ++c) {
            // Stored in the animation before its keys are read, so that a failure among them does
            // not leak the channel.
            aiNodeAnim& channel = *(animation.mChannels[c] = new aiNodeAnim());
            if (!Name(channel.mNodeName) ||
                !Keys(channel.mPositionKeys, channel.mNumPositionKeys) ||
                !Keys(channel.mRotationKeys, channel.mNumRotationKeys) ||
                !Keys(channel.mScalingKeys, channel.mNumScalingKeys)) {
                return false;
            }
        }
        return true;
    }

    // Reads time and value apart, as the file packs them without the padding a key may have in
    // memory. A position key takes 8 + 12 = 20 bytes there and a rotation key 8 + 16 = 24, while
    // the memory is claimed at the full size of TKey.
    template <class TKey>
    bool Keys(TKey*& keys, unsigned& count) {
        uint32_t read = 0;
        constexpr uint64_t bytesEach = sizeof(double) + sizeof(TKey::mValue);
        if (!m_in.U32(read) || !m_in.Claim(read, bytesEach, sizeof(TKey))) return false;
        keys = NewArray<TKey>(read);
        count = read;
        for (uint32_t k = 0; k < read; ++k) {
            if (!m_in.F64(keys[k].mTime) || !m_in.Raw(&keys[k].mValue, sizeof keys[k].mValue)) {
                return false;
            }
        }
        return true;
    }

    // The array's own size is the capacity, terminator included.
    bool Name(aiString& name) { return m_in.Name(name.data, name.length, sizeof name.data); }

    bool VertexOutOfRange(const char* what, uint32_t vertex, const aiMesh& mesh) {
        return m_in.Fail(std::string(what) + " of " + MeshName() + " names vertex " +
                         to_string(vertex) + " of its " + to_string(mesh.mNumVertices));
    }

    std::string MeshName() const { return "mesh " + to_string(m_mesh); }

    TModelSceneBytes m_in;
    // Index of the mesh being read, kept here so that messages from nested methods can name it.
    uint32_t m_mesh = 0;
};

}  // namespace

// A new reader for each call, so the cursor, the memory count and the failure start afresh.
TModelScenePtr ReadModelScene(std::string_view bytes, std::string& reason) {
    return TSceneReader(bytes).Read(reason);
}
