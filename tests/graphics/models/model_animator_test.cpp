/*
 * Evaluates small hand-built scenes at chosen times and compares the channel, node and bone
 * matrices with values worked out in the tests. MakeScene turns lists of keys into a scene whose
 * one animation moves the node "upper"; a TModelAnimator is made for that scene and an animation
 * index, Evaluate sets the time, and the getters are read after it. The tests hold the scene for
 * as long as the animator is in use. Assimp's matrices have the translation in a4, b4 and c4,
 * which is where positions are checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "graphics/models/model_animator.h"
#include "graphics/models/model_library.h"

namespace {

// A scene built by hand: a root with a mesh node and a chain of two bones, and one
// animation of `duration` ticks moving the first bone. aiScene's destructor frees it all.
struct TKeys {
    // The first of each pair is the key's time in ticks. An empty list gives the channel no keys
    // of that kind.
    std::vector<std::pair<double, aiVector3D>> positions;
    std::vector<std::pair<double, aiQuaternion>> rotations;
    std::vector<std::pair<double, aiVector3D>> scalings;
};

aiNode* AddChild(aiNode& parent, const char* name, const aiMatrix4x4& transform) {
    auto* child = new aiNode(name);
    child->mTransformation = transform;
    // The child array has no spare room, so it is replaced by one that is longer by one. It must
    // come from new[] and the child from new, because aiNode's destructor deletes both.
    aiNode** children = new aiNode*[parent.mNumChildren + 1];
    for (unsigned i = 0; i < parent.mNumChildren; ++i) children[i] = parent.mChildren[i];
    children[parent.mNumChildren] = child;
    delete[] parent.mChildren;
    parent.mChildren = children;
    ++parent.mNumChildren;
    child->mParent = &parent;
    return child;
}

aiMatrix4x4 Translation(float x, float y, float z) {
    aiMatrix4x4 m;
    aiMatrix4x4::Translation(aiVector3D(x, y, z), m);
    return m;
}

aiMatrix4x4 RotationZ(float degrees) {
    aiMatrix4x4 m;
    aiMatrix4x4::RotationZ(degrees * float(M_PI) / 180.0f, m);
    return m;
}

std::unique_ptr<aiScene> MakeScene(double duration, const TKeys& keys,
                                   const aiMatrix4x4& boneBind = Translation(1, 2, 3)) {
    // The animator looks nodes up through the model library, which the player loads with its
    // first model.
    std::string reason;
    // An ASSERT cannot be used here, as it returns without a value and this function returns a
    // scene.
    EXPECT_TRUE(LoadModelLibrary(reason)) << reason;
    auto scene = std::make_unique<aiScene>();
    scene->mRootNode = new aiNode("root");
    aiNode* meshNode = AddChild(*scene->mRootNode, "body", Translation(0, 5, 0));
    meshNode->mNumMeshes = 1;
    meshNode->mMeshes = new unsigned[1]{0};
    aiNode* upper = AddChild(*scene->mRootNode, "upper", boneBind);
    // The translation applies first and is then turned, so "lower" sits at (0, 2, 0) relative to
    // "upper".
    AddChild(*upper, "lower", RotationZ(90) * Translation(2, 0, 0));

    auto* mesh = new aiMesh();
    mesh->mNumBones = 2;
    mesh->mBones = new aiBone*[2];
    const char* names[] = {"upper", "lower"};
    for (int b = 0; b < 2; ++b) {
        mesh->mBones[b] = new aiBone();
        mesh->mBones[b]->mName = aiString(names[b]);
        // The offsets differ, (0, 0.5, 0) and (-1, 0.5, 0), so mixing up the two bones would show
        // in the bone matrices.
        mesh->mBones[b]->mOffsetMatrix = Translation(float(-b), 0.5f, 0);
    }
    scene->mNumMeshes = 1;
    scene->mMeshes = new aiMesh*[1]{mesh};

    auto* channel = new aiNodeAnim();
    // The channel is tied to its node by name alone, as the bones above are.
    channel->mNodeName = aiString("upper");
    channel->mNumPositionKeys = unsigned(keys.positions.size());
    channel->mPositionKeys = keys.positions.empty() ? nullptr : new aiVectorKey[keys.positions.size()];
    for (size_t i = 0; i < keys.positions.size(); ++i) {
        channel->mPositionKeys[i] = aiVectorKey(keys.positions[i].first, keys.positions[i].second);
    }
    channel->mNumRotationKeys = unsigned(keys.rotations.size());
    channel->mRotationKeys = keys.rotations.empty() ? nullptr : new aiQuatKey[keys.rotations.size()];
    for (size_t i = 0; i < keys.rotations.size(); ++i) {
        channel->mRotationKeys[i] = aiQuatKey(keys.rotations[i].first, keys.rotations[i].second);
    }
    channel->mNumScalingKeys = unsigned(keys.scalings.size());
    channel->mScalingKeys = keys.scalings.empty() ? nullptr : new aiVectorKey[keys.scalings.size()];
    for (size_t i = 0; i < keys.scalings.size(); ++i) {
        channel->mScalingKeys[i] = aiVectorKey(keys.scalings[i].first, keys.scalings[i].second);
    }
    // The ticks per second are not set on the animation; the tests pass them to Evaluate.
    auto* animation = new aiAnimation();
    animation->mDuration = duration;
    animation->mNumChannels = 1;
    animation->mChannels = new aiNodeAnim*[1]{channel};
    scene->mNumAnimations = 1;
    scene->mAnimations = new aiAnimation*[1]{animation};
    return scene;
}

aiQuaternion AboutZ(float degrees) {
    return aiQuaternion(aiVector3D(0, 0, 1), degrees * float(M_PI) / 180.0f);
}

const aiMatrix4x4& Channel(const TModelAnimator& animator) {
    // at() throws when there are no transforms, which is the case for an animation of no duration.
    return animator.GetChannelTransforms().at(0);
}

// With 1000 ticks per second a time in ms is a time in ticks.
constexpr double kTicksAsMs = 1000.0;

struct TPositionCase {
    const char* name;
    double duration;
    // Evaluated in this order on one animator, so that a search position kept from an earlier time
    // takes part in the result.
    std::vector<double> times;
    float expectedX;
};

TEST(ModelAnimator, PositionsAreInterpolatedAndWrapFromTheLastKeyToTheFirst) {
    // The keys are x = 0 at tick 0 and x = 10 at tick 10. After the last key the value runs back
    // to the first over the rest of the duration: tick 15 is half way from 10 to 20, which gives
    // 5. Tick 25 wraps to 5.
    const TPositionCase cases[] = {
        {"half way between two keys", 20, {5}, 5.0f},
        {"on a key", 20, {10}, 10.0f},
        {"from the last key back to the first", 20, {15}, 5.0f},
        {"the time wraps at the duration", 20, {25}, 5.0f},
        {"time going back restarts the key search", 20, {15, 5}, 5.0f},
    };
    for (const TPositionCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto scene = MakeScene(c.duration, {{{0, {0, 0, 0}}, {10, {10, 0, 0}}}, {}, {}});
        TModelAnimator animator(*scene, 0);
        for (double t : c.times) animator.Evaluate(t, kTicksAsMs);
        EXPECT_NEAR(Channel(animator).a4, c.expectedX, 1e-4f);
    }
}

TEST(ModelAnimator, ScalingStepsAndRotationsAreSlerped) {
    auto scene = MakeScene(20, {{}, {{0, AboutZ(0)}, {10, AboutZ(90)}},
                                {{0, {1, 1, 1}}, {10, {2, 3, 4}}}});
    TModelAnimator animator(*scene, 0);
    animator.Evaluate(5, kTicksAsMs);
    // Half way between 0 and 90 degrees is 45. The scale is still 1 at this time, so the matrix
    // holds the plain rotation terms.
    const aiMatrix4x4 halfTurn = RotationZ(45);
    const aiMatrix4x4& m = Channel(animator);
    EXPECT_NEAR(m.a1, halfTurn.a1, 1e-5f);
    EXPECT_NEAR(m.a2, halfTurn.a2, 1e-5f);
    EXPECT_NEAR(m.b1, halfTurn.b1, 1e-5f);
    // Interpolated scaling would be close to 4 by now; the z scale stays at 1 because scale keys
    // take effect in steps.
    animator.Evaluate(9.99, kTicksAsMs);
    EXPECT_NEAR(Channel(animator).c3, 1.0f, 1e-5f) << "the earlier key until the next is reached";
    animator.Evaluate(10, kTicksAsMs);
    // The scale applies before the rotation: a2 is -sin 90 x 3 = -3 and b1 is sin 90 x 2 = 2. The
    // other way round they would be -2 and 3.
    const aiMatrix4x4& turned = Channel(animator);
    // A quarter turn about z with the columns scaled by 2, 3 and 4.
    EXPECT_NEAR(turned.a2, -3.0f, 1e-4f);
    EXPECT_NEAR(turned.b1, 2.0f, 1e-4f);
    EXPECT_NEAR(turned.c3, 4.0f, 1e-4f);
}

// Without ticks per second the animation runs at 15: 3000 ms are 45 ticks, 5 into the
// second round of a 40-tick animation.
TEST(ModelAnimator, NoTicksPerSecondMeansFifteen) {
    auto scene = MakeScene(40, {{{0, {0, 0, 0}}, {10, {10, 0, 0}}}, {}, {}});
    TModelAnimator animator(*scene, 0);
    animator.Evaluate(3000, 0);
    // The last time is kept in ticks and already wrapped, so it is 5 and not 45. That is half way
    // to the key at tick 10, hence the x of 5 below.
    EXPECT_DOUBLE_EQ(animator.GetLastTime(), 5.0);
    EXPECT_NEAR(Channel(animator).a4, 5.0f, 1e-4f);
}

TEST(ModelAnimator, AnAnimationOfNoDurationMovesNothing) {
    auto scene = MakeScene(0, {{{0, {0, 0, 0}}, {10, {10, 0, 0}}}, {}, {}});
    TModelAnimator animator(*scene, 0);
    animator.Evaluate(500, kTicksAsMs);
    EXPECT_TRUE(animator.GetChannelTransforms().empty());
    // The second child of the root is "upper". It keeps its own transform, although the channel
    // has position keys for it.
    EXPECT_EQ(animator.GetNodeTransform(scene->mRootNode->mChildren[1]), Translation(1, 2, 3));
}

// A channel with rotation keys only keeps its node's own position and scale.
TEST(ModelAnimator, AChannelWithoutKeysOfOneKindKeepsTheBindPose) {
    auto scene = MakeScene(20, {{}, {{0, AboutZ(0)}, {10, AboutZ(90)}}, {}});
    TModelAnimator animator(*scene, 0);
    // At time 0 the rotation is none, so what remains is the node's own translation (1, 2, 3) and
    // a scale of 1.
    animator.Evaluate(0, kTicksAsMs);
    const aiMatrix4x4& m = Channel(animator);
    EXPECT_FLOAT_EQ(m.a4, 1.0f);
    EXPECT_FLOAT_EQ(m.b4, 2.0f);
    EXPECT_FLOAT_EQ(m.c4, 3.0f);
    EXPECT_FLOAT_EQ(m.a1, 1.0f);
}

glm::mat4 ToGlm(const aiMatrix4x4& m) {
    // Assimp stores a matrix row by row and glm column by column. The copy is transposed so that
    // the 16 floats from a1 on are in the order make_mat4 reads.
    aiMatrix4x4 columns = m;
    columns.Transpose();
    return glm::make_mat4(&columns.a1);
}

// Bone k = inverse(mesh node) x bone node's global transform x offset, computed here with
// glm in column-major order, after the animation moved the first bone.
TEST(ModelAnimator, BoneMatricesOfATwoBoneChainMatchAHandComputation) {
    auto scene = MakeScene(20, {{{0, {0, 0, 0}}, {10, {4, 0, 0}}}, {}, {}});
    TModelAnimator animator(*scene, 0);
    animator.Evaluate(5, kTicksAsMs);
    const aiNode* meshNode = scene->mRootNode->mChildren[0];
    const std::vector<aiMatrix4x4>& bones = animator.GetBoneMatrices(meshNode, 0);
    ASSERT_EQ(bones.size(), 2u);

    const glm::mat4 meshGlobal = glm::translate(glm::mat4(1.0f), glm::vec3(0, 5, 0));
    // The position keys stand in for the bone's own translation.
    const glm::mat4 upper = glm::translate(glm::mat4(1.0f), glm::vec3(2, 0, 0));
    // "lower" has no channel and keeps its own transform, but it moves along with "upper", which
    // the keys put at x = 2, half way from 0 to 4.
    const glm::mat4 lower = upper *
                            glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1)) *
                            glm::translate(glm::mat4(1.0f), glm::vec3(2, 0, 0));
    // For the first bone this comes to a plain translation by (2, -4.5, 0): 2 from the keys, and
    // 0.5 from the offset less the mesh node's 5.
    const glm::mat4 expected[] = {
        glm::inverse(meshGlobal) * upper * glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.5f, 0)),
        glm::inverse(meshGlobal) * lower * glm::translate(glm::mat4(1.0f), glm::vec3(-1, 0.5f, 0)),
    };
    for (int b = 0; b < 2; ++b) {
        const glm::mat4 got = ToGlm(bones[b]);
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                // glm indexes the column first and then the row, on both sides of the comparison.
                EXPECT_NEAR(got[c][r], expected[b][c][r], 1e-4f) << "bone " << b;
            }
        }
    }
}

TEST(ModelAnimator, AnIndexBeyondTheAnimationsSelectsTheFirst) {
    auto scene = MakeScene(20, {{{0, {0, 0, 0}}, {10, {10, 0, 0}}}, {}, {}});
    // The scene has one animation, so index 3 is out of range and becomes 0.
    TModelAnimator animator(*scene, 3);
    EXPECT_EQ(animator.GetAnimationIndex(), 0);
}

}  // namespace
