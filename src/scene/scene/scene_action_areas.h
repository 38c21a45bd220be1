#pragma once

// The program-wide map from a scene to its action areas, as far as the game control calls
// it: built once at game start, deleted with the game control. No areas are built yet.
void BuildSceneActionAreas();
void DeleteSceneActionAreas();
