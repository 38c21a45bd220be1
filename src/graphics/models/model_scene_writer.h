#pragma once

#include <assimp/scene.h>

#include <string>

// The scene file (model_scene_format.h) of an imported scene: what the player needs of it.
// Faces other than triangles are left out, as the player draws only triangles.
std::string WriteModelScene(const aiScene& scene);
