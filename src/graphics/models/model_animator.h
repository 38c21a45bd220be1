#pragma once

#include <assimp/scene.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// One node of the animated copy of a model's node tree.
struct TModelAnimationNode {
    std::string name;
    TModelAnimationNode* parent = nullptr;
    std::vector<std::unique_ptr<TModelAnimationNode>> children;
    aiMatrix4x4 localTransform;
    aiMatrix4x4 globalTransform;
    // The current animation's channel that moves this node; -1 for none.
    int channel = -1;
};

// Evaluates one imported animation at a time and gives the bone matrices of the skinning
// shader. Works in the importer's row-major matrices. The scene is not owned.
class TModelAnimator {
public:
    // The shader holds this many bone matrices per mesh.
    static constexpr unsigned kMaxBones = 60;

    TModelAnimator(const aiScene& scene, int index);
    TModelAnimator(const TModelAnimator&) = delete;
    TModelAnimator& operator=(const TModelAnimator&) = delete;

    // Selects an animation and rebuilds the node tree; an index beyond the scene's
    // animations selects the first.
    void SetAnimation(int index);
    int GetAnimationIndex() const { return m_index; }

    // Moves every channel to the time in ms, at the ticks per second (15 when 0).
    void Evaluate(double ms, double ticksPerSecond);

    // The global transform of a scene node's animated copy; identity for an unknown node.
    aiMatrix4x4 GetNodeTransform(const aiNode* node) const;
    // Per bone of the node's mesh `meshNumber`: inverse(global of the node) x global of the
    // bone's node x the bone's offset. Empty when the node has no such mesh.
    const std::vector<aiMatrix4x4>& GetBoneMatrices(const aiNode* node, unsigned meshNumber);
    // The channels' transforms of the last evaluation.
    const std::vector<aiMatrix4x4>& GetChannelTransforms() const { return m_transforms; }
    double GetLastTime() const { return m_lastTime; }

private:
    struct TKeyCache {
        unsigned position = 0;
        unsigned rotation = 0;
        unsigned scaling = 0;
    };
    // A node's own transform split up, for channels without keys of one kind.
    struct TBindPose {
        aiVector3D position;
        aiQuaternion rotation;
        aiVector3D scaling{1.0f, 1.0f, 1.0f};
    };

    std::unique_ptr<TModelAnimationNode> BuildNodeTree(const aiNode& node,
                                                       TModelAnimationNode* parent);
    void UpdateTransforms(TModelAnimationNode& node);
    static aiMatrix4x4 GlobalOf(const TModelAnimationNode& node);
    aiMatrix4x4 EvaluateChannel(const aiNodeAnim& channel, unsigned index, double t);

    const aiScene& m_scene;
    std::unique_ptr<TModelAnimationNode> m_root;
    std::map<const aiNode*, TModelAnimationNode*> m_nodes;
    std::map<std::string, const aiNode*> m_boneNodes;
    int m_index = -1;
    const aiAnimation* m_animation = nullptr;
    std::vector<TKeyCache> m_keyCache;
    std::vector<TBindPose> m_bindPoses;
    double m_lastTime = 0.0;
    std::vector<aiMatrix4x4> m_transforms;
    std::vector<aiMatrix4x4> m_boneMatrices;
};
