#pragma once

#include <assimp/scene.h>

#include <memory>
#include <string>
#include <string_view>

// The scene of a scene file (model_scene_format.h), made only of what the file holds and
// within its bounds: every count, length and index is checked against the bytes there
// before anything is allocated for it. Null, with the reason, for a file that is not such a
// scene. The scene is the importer's type without an importer: aiReleaseImport or the
// pointer's own deleter frees it.
std::unique_ptr<aiScene> ReadModelScene(std::string_view bytes, std::string& reason);
