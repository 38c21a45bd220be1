#pragma once

#include <memory>
#include <vector>

#include "model/core/quorvellan_object.h"
#include "scene/action_areas/scene_action_area.h"

class TQuorvellan;

using TSceneActionAreaList = std::vector<std::unique_ptr<TSceneActionArea>>;

// The program-wide map from a scene to its action areas: built once at game start, never
// rebuilt while the game runs, deleted with the game control.
void BuildSceneActionAreas(const TQuorvellan& game);
// The areas of the scene in the order of its SceneActionAreas; null when it has none.
const TSceneActionAreaList* GetSceneActionAreas(const TQuorvellanObject& scene);
void DeleteSceneActionAreas();
