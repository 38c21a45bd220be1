/*
 * Entry points for the scene action areas; both calls do nothing.
 */
#include "scene_action_areas.h"

void BuildSceneActionAreas() {}

void DeleteSceneActionAreas() {}
