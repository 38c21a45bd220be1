/*
 * Rebuilds animation data for later versions and removes what no longer fits. The step below 111
 * derives standing animations for outfits and turns the leftover offset of a last sprite into an
 * action part; the steps below 131 and 135 delete temporary mirrors and frames without a sprite.
 * Those two first collect what has to go and delete it after the walk, so the tables do not shrink
 * while they are being visited.
 */
#include <string>
#include <vector>

#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/database/for_each_object.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "model/schema/new_object_defaults.h"
#include "model/upgrade/upgrade_steps.h"

namespace {

// The action-part command that places the animation's owner at an offset.
constexpr int32_t kMoveByOffsetCommand = 152;
constexpr const char* kTemporaryMirrorName = "<TempMirroredAnimation>";

// Also accepts an empty animation, which a walk without a mirror link passes in.
bool HasStandingSprite(const TQuorvellanObject& animation) {
    return !animation.IsEmpty() && !animation.GetSprite(AnimationStandingSprite).IsEmpty();
}

// The last standing animation of the outfit, in stored order, that faces the direction.
TQuorvellanObject FindStanding(const TQuorvellanObject& outfit, int32_t direction) {
    TQuorvellanObjectList standing;
    outfit.GetLinks(OutfitStandingAnimations, 0, standing);
    // Stays empty when no animation faces the direction, which callers take as the sign that the
    // direction is still free.
    TQuorvellanObject found;
    for (size_t i = 0; i < standing.Count(); ++i) {
        if (standing[i].GetInt(AnimationDirection) == direction)
            found = standing[i];
    }
    return found;
}

// The result has neither sprites nor a mirror; the caller must add one of them. It joins the
// outfit's standing list at once, so the next FindStanding sees it and a second walk in the same
// direction makes no duplicate. The direction also serves as its order number.
TQuorvellanObject CreateStanding(TQuorvellanObject& outfit, const TQuorvellanObject& walk) {
    TQuorvellanObject standing = CreateOwnedObject(outfit, eAnimations, OutfitStandingAnimations);
    int32_t direction = walk.GetInt(AnimationDirection);
    standing.SetName(walk.GetName());
    standing.SetInt(AnimationDirection, direction, eWriteQuiet);
    standing.SetOrder(direction);
    return standing;
}

// Walk animations used to carry the sprite to show while standing; standing animations now
// hold it, made from the walk animation's sprite or as a mirror of another direction's.
void DeriveStandingAnimations(TQuorvellanObject& outfit) {
    // Three passes whose order matters. The first turns standing sprites into standing animations,
    // the second mirrors those for walks that are mirrors themselves, and the third deletes
    // emptied walks. Deleting sooner would lose standing sprites that the first two passes still
    // read.
    TQuorvellanObjectList walks;
    outfit.GetLinks(OutfitWalkAnimations, 0, walks);
    for (size_t i = 0; i < walks.Count(); ++i) {
        const TQuorvellanObject& walk = walks[i];
        if (!HasStandingSprite(walk) || !walk.GetLink(AnimationMirror).IsEmpty())
            continue;
        if (!FindStanding(outfit, walk.GetInt(AnimationDirection)).IsEmpty())
            continue;
        TQuorvellanObject standing = CreateStanding(outfit, walk);
        standing.SetSprites(AnimationSprites, {walk.GetSprite(AnimationStandingSprite)},
                            eWriteQuiet);
        standing.SetPoint(AnimationCenter, walk.GetPoint(AnimationCenter), eWriteQuiet);
        standing.SetInt(AnimationNumberOfLoops, 0, eWriteQuiet);
    }
    for (size_t i = 0; i < walks.Count(); ++i) {
        const TQuorvellanObject& walk = walks[i];
        TQuorvellanObject mirrored = walk.GetLink(AnimationMirror);
        if (!HasStandingSprite(mirrored))
            continue;
        if (!FindStanding(outfit, walk.GetInt(AnimationDirection)).IsEmpty())
            continue;
        // The source is found through the direction of the mirrored walk: if the walk facing 1
        // mirrors the one facing 2, the new standing animation for 1 mirrors the standing one for
        // 2. Without a source nothing is created.
        TQuorvellanObject source = FindStanding(outfit, mirrored.GetInt(AnimationDirection));
        if (source.IsEmpty())
            continue;
        CreateStanding(outfit, walk).SetLink(AnimationMirror, source, false);
    }
    for (size_t i = 0; i < walks.Count(); ++i) {
        TQuorvellanObject& walk = walks[i];
        // A walk with neither sprites nor a mirror has nothing to play, even if it carried a
        // standing sprite until now.
        if (walk.GetListCount(AnimationSprites) == 0 && walk.GetLink(AnimationMirror).IsEmpty()) {
            walk.GetModel()->DeleteObject(walk);
        }
    }
}

// An object counts only when its own parent is a scene, so objects kept elsewhere are left out.
bool IsSceneObjectOrButtonAnimation(const TQuorvellanObject& animation) {
    TQuorvellanObject owner = animation.GetParent();
    int32_t table = owner.GetId().tableId;
    return table == eButtons || (table == eObjects && owner.GetParent().GetId().tableId == eScenes);
}

// An existing frame is reused, so that one sprite does not get two frames with the same index.
TQuorvellanObject FrameWithIndex(TQuorvellanObject& animation, int32_t index) {
    TQuorvellanObjectList frames;
    animation.GetLinks(AnimationPropertyFrames, 0, frames);
    for (size_t i = 0; i < frames.Count(); ++i) {
        if (frames[i].GetInt(AnimationFrameIndex) == index)
            return frames[i];
    }
    TQuorvellanObject frame =
        CreateOwnedObject(animation, eAnimationFrames, AnimationPropertyFrames);
    frame.SetInt(AnimationFrameIndex, index, eWriteQuiet);
    return frame;
}

// Gives the part the first place among its siblings; those before it move one place on.
void MoveToFront(const TQuorvellanObject& action, const TQuorvellanObject& part) {
    // Reuses the order numbers already present instead of counting anew. With orders 1, 4, 7 and
    // the part last, the first two get 4 and 7 and the part gets 1. The part must already belong
    // to the action.
    TQuorvellanObjectList parts;
    action.GetOrderedLinks(ActionActionParts, parts);
    std::vector<int32_t> orders;
    size_t position = 0;
    for (size_t i = 0; i < parts.Count(); ++i) {
        orders.push_back(parts[i].GetOrder());
        if (parts[i].GetId() == part.GetId())
            position = i;
    }
    for (size_t i = 0; i < position; ++i) parts[i].SetOrder(orders[i + 1]);
    parts[position].SetOrder(orders[0]);
}

// An animation that did not reset its owner's position left the owner displaced by its last
// sprite's offset; an action part at the last frame now does that.
void ConvertLastFrameOffset(TQuorvellanObject& animation) {
    if (!IsSceneObjectOrButtonAnimation(animation) || animation.GetBool(AnimationResetPosition) ||
        animation.GetInt(AnimationNumberOfLoops) == 1) {
        return;
    }
    std::vector<TSprite> sprites;
    animation.GetSprites(AnimationSprites, sprites);
    if (sprites.empty())
        return;
    TPoint offset = sprites.back().GetPosition();
    if (offset.x == 0 && offset.y == 0)
        return;
    // Frame indices start at 0, so the last of 8 sprites has index 7.
    TQuorvellanObject frame = FrameWithIndex(animation, static_cast<int32_t>(sprites.size()) - 1);
    TQuorvellanObject action = frame.GetLink(AnimationFrameAction);
    if (action.IsEmpty())
        action = CreateOwnedObject(frame, eActions, AnimationFrameAction);
    TQuorvellanObject part = CreateOwnedObject(action, eActionParts, ActionActionParts);
    part.SetInt(ActionPartCommand, kMoveByOffsetCommand, eWriteQuiet);
    part.SetInt(ActionPartInt, offset.x, eWriteQuiet);
    part.SetInt(ActionPartAltInt, offset.y, eWriteQuiet);
    part.SetInt(ActionPartAltInt2, 1, eWriteQuiet);
    // The new part has to stand before any parts the frame's action already had.
    MoveToFront(action, part);
}

// Entries that are empty by the time their turn comes are skipped.
void DeleteAll(TQuorvellan& model, TQuorvellanObjectList& doomed) {
    for (size_t i = 0; i < doomed.Count(); ++i) {
        if (!doomed[i].IsEmpty())
            model.DeleteObject(doomed[i]);
    }
}

}  // namespace

// The two walks do not disturb each other: the first creates and deletes animations of outfits,
// the second changes those of buttons and scene objects.
void UpgradeBelow111(TQuorvellanGame& model) {
    ForEachObject(model, eOutfits, DeriveStandingAnimations);
    ForEachObject(model, eAnimations, ConvertLastFrameOffset);
    TQuorvellanObject game = model.GetGameObject();
    int32_t drawActionText = game.GetInt(GameDrawActionText);
    if (drawActionText < 0 || drawActionText > 2)
        game.SetInt(GameDrawActionText, 0, eWriteQuiet);
}

void UpgradeBelow131(TQuorvellanGame& model) {
    TQuorvellanObjectList doomed;
    ForEachObject(model, eAnimations, [&doomed](TQuorvellanObject& animation) {
        if (animation.GetName() == kTemporaryMirrorName)
            doomed.Add(animation);
    });
    DeleteAll(model, doomed);
}

void UpgradeBelow135(TQuorvellanGame& model) {
    TQuorvellanObjectList doomed;
    ForEachObject(model, eAnimations, [&doomed](TQuorvellanObject& animation) {
        int64_t count = static_cast<int64_t>(animation.GetListCount(AnimationSprites));
        TQuorvellanObjectList frames;
        animation.GetLinks(AnimationPropertyFrames, 0, frames);
        for (size_t k = 0; k < frames.Count(); ++k) {
            // Valid indices run from 0 to count - 1: with 4 sprites, frames -1 and 4 go. An
            // animation without sprites loses all its frames.
            int32_t index = frames[k].GetInt(AnimationFrameIndex);
            if (index < 0 || index >= count)
                doomed.Add(frames[k]);
        }
    });
    DeleteAll(model, doomed);
}
