#include "model/upgrade/load_completions.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "base/log.h"
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/database/for_each_object.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_animation.h"
#include "model/table_classes/tt_value.h"

namespace {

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
// animation is then built from the animation it names directly, mirrored. Sources never
// change during the pass, so each chain is followed once, however long.
struct TMirrorSource {
    TObjectId animation;
    bool mirrored = true;
    bool cycle = false;
};

class TMirrorResolver {
public:
    TMirrorSource Resolve(const TQuorvellanObject& animation) {
        std::vector<TQuorvellanObject> chain;
        TQuorvellanObject current(animation);
        TMirrorSource end;
        while (true) {
            auto known = m_resolved.find(Key(current));
            if (known != m_resolved.end()) {
                end = known->second;
                break;
            }
            if (std::any_of(chain.begin(), chain.end(),
                            [&current](const TQuorvellanObject& a) { return a == current; })) {
                end.cycle = true;
                break;
            }
            TQuorvellanObject next = current.GetLink(AnimationMirror);
            if (next.IsEmpty()) {
                end = {current.GetId(), false, false};
                break;
            }
            chain.push_back(current);
            current = next;
        }
        // Back along the chain, each animation is one mirroring further from the source.
        for (size_t i = chain.size(); i-- > 0;) {
            if (end.cycle) {
                m_resolved[Key(chain[i])] = {chain[i].GetLink(AnimationMirror).GetId(), true, true};
            } else {
                end.mirrored = !end.mirrored;
                m_resolved[Key(chain[i])] = end;
            }
        }
        return m_resolved[Key(animation)];
    }

private:
    static std::pair<int32_t, int32_t> Key(const TQuorvellanObject& object) {
        return {object.GetId().tableId, object.GetId().objectId};
    }

    std::map<std::pair<int32_t, int32_t>, TMirrorSource> m_resolved;
};

// Takes over the values of the mirrored animation, keeping its own name, direction and
// mirror link, so that the animation stays what the game calls it.
void RebuildMirror(TQuorvellanObject& animation, TMirrorResolver& resolver) {
    TMirrorSource found = resolver.Resolve(animation);
    TQuorvellanObject source;
    if (!animation.GetModel()->GetObject(found.animation, source, false))
        return;
    if (found.cycle) {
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
    animation.CopyValuesFrom(source, false, &fields);
    TTAnimation(animation).SetFramesMirrored(found.mirrored);
    TQuorvellanObjectList frames;
    source.GetOrderedLinks(AnimationPropertyFrames, frames);
    animation.SetLinks(AnimationPropertyFrames, frames, true);
}

}  // namespace

bool CompleteLoadedGame(TQuorvellan& model) {
    ForEachObject(model, eObjects, [&model](TQuorvellanObject& object) {
        RemoveEmptySprite(model, object);
        PlaceOnFirstWayPoint(object);
    });
    ForEachObject(model, eValues, [](TQuorvellanObject& value) {
        if (value.GetBool(ValueRandom)) {
            TTValue(value).SetRandom(value.GetInt(ValueRandomMin), value.GetInt(ValueRandomMax));
        }
    });
    TQuorvellanObject game = model.GetGameObject();
    SetScrollDistances(game);
    TMirrorResolver resolver;
    ForEachObject(model, eAnimations, [&resolver](TQuorvellanObject& animation) {
        if (!animation.GetLink(AnimationMirror).IsEmpty())
            RebuildMirror(animation, resolver);
    });
    if (model.GetObjectCount(eScenes) > 0 && game.GetLink(GameFirstCharacter).IsEmpty()) {
        LogError(
            "The game must have one character activated as first character in the game "
            "settings");
        return false;
    }
    return true;
}
