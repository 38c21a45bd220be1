#include "load_completions.h"

#include <algorithm>
#include <vector>

#include "base/log.h"
#include "game_schema_names.h"
#include "quorvellan.h"
#include "quorvellan_object.h"
#include "quorvellan_object_list.h"
#include "tt_animation.h"
#include "tt_value.h"

namespace {

template <typename F>
void ForEach(TQuorvellan& model, int32_t tableId, F complete) {
    TQuorvellanObjectList objects;
    model.GetObjects(tableId, objects, false);
    for (size_t i = 0; i < objects.Count(); ++i) {
        if (!objects[i].IsEmpty())
            complete(objects[i]);
    }
}

void RemoveEmptySprite(TQuorvellan& model, TQuorvellanObject& object) {
    TQuorvellanObject sprite = object.GetLink(ObjectSprite);
    if (sprite.IsEmpty() || sprite.GetId().tableId != eSprites)
        return;
    if (!sprite.GetSprite(SpriteSprite).IsEmpty())
        return;
    model.DeleteObject(sprite);
    object.ClearLink(ObjectSprite, false);
}

// A scene object that was never placed stands on the first point of its scene's way system.
void PlaceOnFirstWayPoint(TQuorvellanObject& object) {
    if (object.GetBool(ObjectIsItem) || !(object.GetPoint(ObjectPosition) == TPoint{-1, -1})) {
        return;
    }
    TQuorvellanObject scene = object.GetParent();
    if (scene.GetId().tableId != eScenes)
        return;
    TQuorvellanObjectList points;
    scene.GetLink(SceneCurrentWaySystem).GetLinks(WaySystemPoints, 0, points);
    if (!points.IsEmpty()) {
        object.SetPoint(ObjectPosition, points[0].GetPoint(PointPosition), eWriteSet);
    }
}

void SetScrollDistances(TQuorvellanObject& game) {
    TPoint resolution = game.GetPoint(GameWindowResolution);
    bool known = resolution.x >= 1 && resolution.y >= 1;
    game.SetInt(GameHorizontalScrollDistance, known ? resolution.x / 6 : 100, eWriteQuiet);
    game.SetInt(GameVerticalScrollDistance, known ? resolution.y / 16 : 30, eWriteQuiet);
}

// Where an animation's mirror links lead: the first animation that mirrors nothing, and
// whether an odd number of mirrorings lies between, so that a mirror of a mirror shows its
// source the right way round. A chain that comes back onto itself is a cycle; its
// animation is then built from the animation it names directly, mirrored.
struct TMirrorSource {
    TQuorvellanObject animation;
    bool mirrored = true;
    bool cycle = false;
};

TMirrorSource FollowMirrors(const TQuorvellanObject& animation) {
    std::vector<TObjectId> chain{animation.GetId()};
    TQuorvellanObject current = animation.GetLink(AnimationMirror);
    while (true) {
        if (std::find(chain.begin(), chain.end(), current.GetId()) != chain.end()) {
            return {animation.GetLink(AnimationMirror), true, true};
        }
        TQuorvellanObject next = current.GetLink(AnimationMirror);
        if (next.IsEmpty())
            return {current, chain.size() % 2 == 1, false};
        chain.push_back(current.GetId());
        current = next;
    }
}

// Takes over the values of the mirrored animation, keeping its own name, direction and
// mirror link, so that the animation stays what the game calls it.
void RebuildMirror(TQuorvellanObject& animation) {
    TMirrorSource source = FollowMirrors(animation);
    if (source.cycle) {
        LogWarning("The animation '%s' (id: %d) mirrors itself.", animation.GetNamePath(3),
                   animation.GetId().objectId);
    }
    std::vector<int> fields;
    for (const TFieldDefinition& field : animation.GetDataGroup()->GetStructure().GetFields()) {
        if (field.id != AnimationDirection && field.id != AnimationMirror &&
            field.id != AnimationPropertyFrames) {
            fields.push_back(field.id);
        }
    }
    animation.CopyValuesFrom(source.animation, false, &fields);
    TTAnimation(animation).SetFramesMirrored(source.mirrored);
    TQuorvellanObjectList frames;
    source.animation.GetOrderedLinks(AnimationPropertyFrames, frames);
    animation.SetLinks(AnimationPropertyFrames, frames, true);
}

}  // namespace

bool CompleteLoadedGame(TQuorvellan& model) {
    ForEach(model, eObjects, [&model](TQuorvellanObject& object) {
        RemoveEmptySprite(model, object);
        PlaceOnFirstWayPoint(object);
    });
    ForEach(model, eValues, [](TQuorvellanObject& value) {
        if (value.GetBool(ValueRandom)) {
            TTValue(value).SetRandom(value.GetInt(ValueRandomMin), value.GetInt(ValueRandomMax));
        }
    });
    TQuorvellanObject game = model.GetGameObject();
    SetScrollDistances(game);
    ForEach(model, eAnimations, [](TQuorvellanObject& animation) {
        if (!animation.GetLink(AnimationMirror).IsEmpty())
            RebuildMirror(animation);
    });
    if (model.GetObjectCount(eScenes) > 0 && game.GetLink(GameFirstCharacter).IsEmpty()) {
        LogError(
            "The game must have one character activated as first character in the game "
            "settings");
        return false;
    }
    return true;
}
