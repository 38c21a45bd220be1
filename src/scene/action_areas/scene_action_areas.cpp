/*
 * Keeps one map for the process, from a scene's object id to the area objects it owns. Building
 * fills it, lookups hand out pointers into it, and deleting empties it, after which those pointers
 * are invalid. Building appends, so a second build needs a delete first.
 */
#include "scene/action_areas/scene_action_areas.h"

#include <unordered_map>

#include "model/core/quorvellan_object_list.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"

namespace {

std::unordered_map<int32_t, TSceneActionAreaList>& SceneMap() {
    static std::unordered_map<int32_t, TSceneActionAreaList> map(100);
    return map;
}

}  // namespace

void BuildSceneActionAreas(const TQuorvellan& game) {
    TQuorvellanObjectList scenes;
    game.GetObjects(eScenes, scenes, true);
    for (size_t i = 0; i < scenes.Count(); ++i) {
        TQuorvellanObjectList areas;
        scenes[i].GetLinks(SceneActionAreas, 0, areas);
        for (size_t j = 0; j < areas.Count(); ++j) {
            // The entry is made with the first area, so a scene without areas gets none and its
            // lookup gives null.
            SceneMap()[scenes[i].GetId().objectId].push_back(
                std::make_unique<TSceneActionArea>(areas[j]));
        }
    }
}

const TSceneActionAreaList* GetSceneActionAreas(const TQuorvellanObject& scene) {
    if (scene.IsEmpty()) return nullptr;
    auto found = SceneMap().find(scene.GetId().objectId);
    return found == SceneMap().end() ? nullptr : &found->second;
}

void DeleteSceneActionAreas() { SceneMap().clear(); }
