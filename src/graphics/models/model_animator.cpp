/*
 * Poses a copy of the scene's node tree at a given time and derives the skinning matrices from it.
 * SetAnimation builds the tree and ties nodes to channels by name. Evaluate turns the time into a
 * tick, computes one transform per channel, then refreshes the tree from the root down.
 * GetBoneMatrices reads the global transforms left by that, so Evaluate has to run first for the
 * pose to be current.
 */
#include "graphics/models/model_animator.h"

#include <cmath>

#include "graphics/models/model_library.h"

namespace {

constexpr double kDefaultTicksPerSecond = 15.0;

// The key at or before t, searched on from `start`.
template <class TKey>
unsigned FindKey(const TKey* keys, unsigned count, unsigned start, double t) {
    // A forward scan over keys sorted by time. It cannot step back, so a start beyond the wanted
    // key would give a wrong one. With keys at 0, 10 and 20, t = 12 gives key 1; a time before the
    // first key gives key 0.
    unsigned k = start < count ? start : 0;
    while (k + 1 < count && keys[k + 1].mTime <= t) ++k;
    return k;
}

// How far t lies from key k to the next one (the first after the last), or -1 when they
// share a time.
template <class TKey>
double KeyFactor(const TKey* keys, unsigned count, unsigned k, double t, double duration) {
    const unsigned next = (k + 1) % count;
    double dt = keys[next].mTime - keys[k].mTime;
    // From the last key to the first the gap runs over the end of the loop: keys at 0, 10 and 25
    // in a duration of 30 give -25 + 30 = 5, so t = 28 lies 3 / 5 = 0.6 of the way.
    if (dt < 0.0) dt += duration;
    // A lone key is its own successor and ends up here too; the caller then holds its value.
    if (dt <= 0.0) return -1.0;
    return (t - keys[k].mTime) / dt;
}

}  // namespace

TModelAnimator::TModelAnimator(const aiScene& scene, int index) : m_scene(scene) {
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const aiMesh* mesh = scene.mMeshes[m];
        for (unsigned b = 0; b < mesh->mNumBones; ++b) {
            const aiString& name = mesh->mBones[b]->mName;
            // Looked up once here rather than for each frame. A bone whose node is not found
            // counts as identity in GetBoneMatrices.
            if (scene.mRootNode) m_boneNodes[name.C_Str()] = FindModelNode(*scene.mRootNode, name);
        }
    }
    SetAnimation(index);
}

void TModelAnimator::SetAnimation(int index) {
    // Handles select their animation before each render, so an unchanged index must not rebuild
    // the tree.
    if (index == m_index) return;
    m_root.reset();
    // The map points into the tree just deleted, so both are emptied together.
    m_nodes.clear();
    if (index < 0 || unsigned(index) >= m_scene.mNumAnimations) index = 0;
    m_index = index;
    m_animation = m_scene.mNumAnimations > 0 ? m_scene.mAnimations[index] : nullptr;
    if (m_scene.mRootNode) m_root = BuildNodeTree(*m_scene.mRootNode, nullptr);
    const unsigned channels = m_animation ? m_animation->mNumChannels : 0;
    m_keyCache.assign(channels, TKeyCache{});
    m_bindPoses.assign(channels, TBindPose{});
    for (unsigned c = 0; c < channels; ++c) {
        const aiNode* node =
            m_scene.mRootNode
                ? FindModelNode(*m_scene.mRootNode, m_animation->mChannels[c]->mNodeName)
                : nullptr;
        TBindPose& pose = m_bindPoses[c];
        // The node's own transform stands in for whichever kind of key the channel lacks.
        if (node) node->mTransformation.Decompose(pose.scaling, pose.rotation, pose.position);
    }
    // The key cache starts at 0 again, and so does the time it is compared with.
    m_lastTime = 0.0;
}

std::unique_ptr<TModelAnimationNode> TModelAnimator::BuildNodeTree(const aiNode& node,
                                                                   TModelAnimationNode* parent) {
    auto built = std::make_unique<TModelAnimationNode>();
    built->name = node.mName.C_Str();
    built->parent = parent;
    built->localTransform = node.mTransformation;
    // Needs the parent link and the local transform set above, as it multiplies up to the root.
    built->globalTransform = GlobalOf(*built);
    if (m_animation) {
        for (unsigned c = 0; c < m_animation->mNumChannels; ++c) {
            if (m_animation->mChannels[c]->mNodeName == node.mName) {
                // The first channel with the node's name wins.
                built->channel = int(c);
                break;
            }
        }
    }
    // The pointer stays valid while the vectors of children grow, because each node is allocated
    // on its own.
    m_nodes[&node] = built.get();
    for (unsigned i = 0; i < node.mNumChildren; ++i) {
        built->children.push_back(BuildNodeTree(*node.mChildren[i], built.get()));
    }
    return built;
}

aiMatrix4x4 TModelAnimator::GlobalOf(const TModelAnimationNode& node) {
    aiMatrix4x4 global = node.localTransform;
    for (const TModelAnimationNode* up = node.parent; up; up = up->parent) {
        // Each ancestor is multiplied on the left: for a node C below B below A the result is A x
        // B x C.
        global = up->localTransform * global;
    }
    return global;
}

void TModelAnimator::Evaluate(double ms, double ticksPerSecond) {
    // Written as a negation so that a duration that is not a number is turned away as well.
    if (!m_animation || !(m_animation->mDuration > 0.0)) return;
    const double ticks = ticksPerSecond != 0.0 ? ticksPerSecond : kDefaultTicksPerSecond;
    // The animation loops: 2500 ms at 15 ticks a second is tick 37.5, and with a duration of 30
    // that becomes 7.5.
    const double t = std::fmod(ms / 1000.0 * ticks, m_animation->mDuration);
    const unsigned channels = m_animation->mNumChannels;
    if (m_transforms.size() != channels) m_transforms.assign(channels, aiMatrix4x4());
    for (unsigned c = 0; c < channels; ++c) {
        m_transforms[c] = EvaluateChannel(*m_animation->mChannels[c], c, t);
    }
    // Set only after all channels are done, as each compares t with the time of the evaluation
    // before.
    m_lastTime = t;
    if (m_root) UpdateTransforms(*m_root);
}

aiMatrix4x4 TModelAnimator::EvaluateChannel(const aiNodeAnim& channel, unsigned index, double t) {
    const double duration = m_animation->mDuration;
    TKeyCache& cache = m_keyCache[index];
    // While time advances, the search goes on from the last key found. After the loop wraps, say
    // from tick 29 to 1, it has to start from key 0.
    const bool forward = t >= m_lastTime;
    const TBindPose& pose = m_bindPoses[index];

    aiVector3D position = pose.position;
    if (channel.mNumPositionKeys > 0) {
        const aiVectorKey* keys = channel.mPositionKeys;
        const unsigned count = channel.mNumPositionKeys;
        const unsigned k = FindKey(keys, count, forward ? cache.position : 0, t);
        const double factor = KeyFactor(keys, count, k, t, duration);
        position = keys[k].mValue;
        // A negative factor means no usable gap, or a time before the first key; the key's value
        // is then held.
        if (factor >= 0.0) {
            position += (keys[(k + 1) % count].mValue - keys[k].mValue) * float(factor);
        }
        cache.position = k;
    }

    aiQuaternion rotation = pose.rotation;
    if (channel.mNumRotationKeys > 0) {
        const aiQuatKey* keys = channel.mRotationKeys;
        const unsigned count = channel.mNumRotationKeys;
        const unsigned k = FindKey(keys, count, forward ? cache.rotation : 0, t);
        const double factor = KeyFactor(keys, count, k, t, duration);
        rotation = keys[k].mValue;
        if (factor >= 0.0) {
            // Rotations are interpolated along the arc between the two quaternions, which keeps
            // the result a pure rotation.
            aiQuaternion::Interpolate(rotation, keys[k].mValue, keys[(k + 1) % count].mValue,
                                      float(factor));
        }
        cache.rotation = k;
    }

    aiVector3D scaling = pose.scaling;
    if (channel.mNumScalingKeys > 0) {
        const unsigned k = FindKey(channel.mScalingKeys, channel.mNumScalingKeys,
                                   forward ? cache.scaling : 0, t);
        // Scaling is not blended: it holds the key's value until the next key is reached.
        scaling = channel.mScalingKeys[k].mValue;
        cache.scaling = k;
    }

    // Multiplying the columns of the rotation by the scaling and filling the fourth column gives
    // translation x rotation x scaling, so a vertex is scaled first and moved last.
    aiMatrix4x4 transform(rotation.GetMatrix());
    transform.a1 *= scaling.x;
    transform.b1 *= scaling.x;
    transform.c1 *= scaling.x;
    transform.a2 *= scaling.y;
    transform.b2 *= scaling.y;
    transform.c2 *= scaling.y;
    transform.a3 *= scaling.z;
    transform.b3 *= scaling.z;
    transform.c3 *= scaling.z;
    transform.a4 = position.x;
    transform.b4 = position.y;
    transform.c4 = position.z;
    return transform;
}

void TModelAnimator::UpdateTransforms(TModelAnimationNode& node) {
    // A node without a channel keeps the scene's local transform, but its global one still changes
    // with its ancestors.
    if (node.channel >= 0) {
        if (size_t(node.channel) >= m_transforms.size()) return;
        node.localTransform = m_transforms[size_t(node.channel)];
    }
    // Parents are refreshed before children, since GlobalOf reads the local transforms of all
    // ancestors.
    node.globalTransform = GlobalOf(node);
    for (const auto& child : node.children) UpdateTransforms(*child);
}

aiMatrix4x4 TModelAnimator::GetNodeTransform(const aiNode* node) const {
    const auto found = m_nodes.find(node);
    return found == m_nodes.end() ? aiMatrix4x4() : found->second->globalTransform;
}

const std::vector<aiMatrix4x4>& TModelAnimator::GetBoneMatrices(const aiNode* node,
                                                                unsigned meshNumber) {
    if (!node || meshNumber >= node->mNumMeshes) return m_boneMatrices;
    const unsigned meshIndex = node->mMeshes[meshNumber];
    if (meshIndex >= m_scene.mNumMeshes) return m_boneMatrices;
    const aiMesh& mesh = *m_scene.mMeshes[meshIndex];
    // One buffer serves every call, so the returned reference holds this mesh's matrices only
    // until the next call.
    m_boneMatrices.assign(mesh.mNumBones, aiMatrix4x4());
    const aiMatrix4x4 inverse = aiMatrix4x4(GetNodeTransform(node)).Inverse();
    for (unsigned b = 0; b < mesh.mNumBones; ++b) {
        const aiBone& bone = *mesh.mBones[b];
        const auto boneNode = m_boneNodes.find(bone.mName.C_Str());
        const aiNode* at = boneNode == m_boneNodes.end() ? nullptr : boneNode->second;
        // Read from the right: the offset takes a vertex from the mesh to the bone, the bone's
        // node carries it to its posed place, and the inverse brings it back into the space of the
        // mesh's node.
        m_boneMatrices[b] = inverse * GetNodeTransform(at) * bone.mOffsetMatrix;
    }
    return m_boneMatrices;
}
