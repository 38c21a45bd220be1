/*
 * Turns an imported mesh into flat arrays for drawing, and measures a scene's box. BuildModelMesh
 * first turns away meshes it cannot use, then fills vertices, bones and faces in turn; every
 * per-vertex array keeps the mesh's vertex order, so the face indices hold for all of them. The
 * box is worked out apart from this, straight from the scene's nodes.
 */
#include "graphics/models/model_mesh.h"

#include <algorithm>
#include <limits>

#include "base/log.h"
#include "graphics/models/model_animator.h"

namespace {

constexpr unsigned kBoneSlots = 4;
constexpr float kDefaultGrey = 0.5f;

void FillVertices(const aiMesh& mesh, TModelMesh& out) {
    const unsigned n = mesh.mNumVertices;
    out.positions.reserve(size_t(n) * 4);
    out.normals.reserve(size_t(n) * 3);
    out.colours.reserve(size_t(n) * 4);
    out.texCoords.reserve(size_t(n) * 2);
    // Only the first colour set and the first texture coordinate set are used; without them each
    // vertex still gets a default, so that all arrays cover the same vertices.
    const aiColor4D* colours = mesh.mColors[0];
    const aiVector3D* uvs = mesh.mTextureCoords[0];
    for (unsigned i = 0; i < n; ++i) {
        const aiVector3D& p = mesh.mVertices[i];
        out.positions.insert(out.positions.end(), {p.x, p.y, p.z, 1.0f});
        const aiVector3D& normal = mesh.mNormals[i];
        out.normals.insert(out.normals.end(), {normal.x, normal.y, normal.z});
        if (colours) {
            const aiColor4D& c = colours[i];
            out.colours.insert(out.colours.end(), {c.r, c.g, c.b, c.a});
        } else {
            out.colours.insert(out.colours.end(),
                               {kDefaultGrey, kDefaultGrey, kDefaultGrey, 1.0f});
        }
        if (uvs) {
            // Turns v over: 0.25 becomes 0.75.
            out.texCoords.insert(out.texCoords.end(), {uvs[i].x, 1.0f - uvs[i].y});
        } else {
            out.texCoords.insert(out.texCoords.end(), {0.0f, 0.0f});
        }
    }
}

// The importer lists weights by bone, the arrays want them by vertex: each weight goes into the
// next free slot of its vertex. False when a weight names a vertex the mesh does not have, or when
// a vertex gets a fifth weight.
bool FillBones(const aiMesh& mesh, TModelMesh& out) {
    out.boneIndices.assign(size_t(mesh.mNumVertices) * kBoneSlots, 0);
    out.boneWeights.assign(size_t(mesh.mNumVertices) * kBoneSlots, 0.0f);
    // Slots taken so far, per vertex.
    std::vector<unsigned> used(mesh.mNumVertices, 0);
    for (unsigned b = 0; b < mesh.mNumBones; ++b) {
        const aiBone& bone = *mesh.mBones[b];
        for (unsigned w = 0; w < bone.mNumWeights; ++w) {
            const aiVertexWeight& weight = bone.mWeights[w];
            // Checked before the id is used as an index into the arrays.
            if (weight.mVertexId >= mesh.mNumVertices) return false;
            unsigned& slot = used[weight.mVertexId];
            if (slot == kBoneSlots) return false;
            // The second weight of vertex 2 goes to 2 * 4 + 1 = 9.
            const size_t at = size_t(weight.mVertexId) * kBoneSlots + slot;
            // The bone's place in this mesh's own list, not in the scene.
            out.boneIndices[at] = int32_t(b);
            out.boneWeights[at] = weight.mWeight;
            ++slot;
        }
    }
    return true;
}

void FillFaces(const aiMesh& mesh, TModelMesh& out) {
    out.faces.reserve(size_t(mesh.mNumFaces) * 3);
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        // Faces that are not triangles are left out, so faceCount is taken from what was kept and
        // may be less than mNumFaces.
        if (face.mNumIndices != 3) continue;
        out.faces.insert(out.faces.end(), face.mIndices, face.mIndices + 3);
    }
    out.faceCount = unsigned(out.faces.size() / 3);
}

// Walks the node and its children, widening one box shared by the whole walk. A mesh that several
// nodes name is measured again, which does not change the box.
void AddNodeBounds(const aiScene& scene, const aiNode& node, TModelBounds& bounds, bool& any) {
    for (unsigned m = 0; m < node.mNumMeshes; ++m) {
        if (node.mMeshes[m] >= scene.mNumMeshes) continue;
        const aiMesh& mesh = *scene.mMeshes[node.mMeshes[m]];
        for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
            const aiVector3D& p = mesh.mVertices[i];
            // The first vertex sets both corners. Starting from the zero box instead would pull
            // the origin into it: x from 5 to 8 would come out as 0 to 8.
            if (!any) {
                bounds.min = bounds.max = p;
                any = true;
                continue;
            }
            bounds.min = aiVector3D(std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y),
                                    std::min(bounds.min.z, p.z));
            bounds.max = aiVector3D(std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y),
                                    std::max(bounds.max.z, p.z));
        }
    }
    for (unsigned c = 0; c < node.mNumChildren; ++c) {
        AddNodeBounds(scene, *node.mChildren[c], bounds, any);
    }
}

}  // namespace

// A skipped mesh leaves out untouched, but invalid bones leave it partly filled, so use it only
// after eMeshBuilt.
TMeshBuildResult BuildModelMesh(const aiMesh& mesh, int index, const std::string& modelName,
                                TModelMesh& out) {
    if (!mesh.mVertices) {
        LogWarning("Mesh %i of model \"%s\" has no vertices and is not loaded.", index, modelName);
        return eMeshSkipped;
    }
    if (!mesh.mNormals) {
        LogWarning("Mesh %i of model \"%s\" has no normals and is not loaded.", index, modelName);
        return eMeshSkipped;
    }
    if (!mesh.mFaces) {
        LogWarning("Mesh %i of model \"%s\" has no polygon faces and is not loaded.", index,
                   modelName);
        return eMeshSkipped;
    }
    // An empty mesh is skipped without a warning.
    if (mesh.mNumVertices == 0 || mesh.mNumFaces == 0) return eMeshSkipped;
    // The shader holds a fixed number of bone matrices; the import splits meshes with more
    // bones, so one that still has more cannot be drawn right.
    if (mesh.mNumBones > TModelAnimator::kMaxBones) {
        LogWarning("Mesh %i of model \"%s\" has more than %u bones and is not loaded.", index,
                   modelName, TModelAnimator::kMaxBones);
        return eMeshSkipped;
    }
    // Clears what an earlier mesh left, as the fill functions append.
    out = TModelMesh{};
    FillVertices(mesh, out);
    if (!FillBones(mesh, out)) {
        LogWarning("Model \"%s\" has invalid bone weights and is not loaded.", modelName);
        return eMeshInvalidBones;
    }
    FillFaces(mesh, out);
    out.materialIndex = mesh.mMaterialIndex;
    out.vertexCount = mesh.mNumVertices;
    out.boneCount = mesh.mNumBones;
    return eMeshBuilt;
}

// A scene without a root node or without vertices gives the zero box.
TModelBounds ComputeModelBounds(const aiScene& scene) {
    TModelBounds bounds;
    bool any = false;
    if (scene.mRootNode) AddNodeBounds(scene, *scene.mRootNode, bounds, any);
    return bounds;
}
