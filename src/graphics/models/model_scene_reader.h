#pragma once

#include <string>
#include <string_view>

#include "graphics/models/model_library.h"

// The scene of a scene file (model_scene_format.h), made only of what the file holds and
// within its bounds: every count, length and index is checked against the bytes there
// before anything is allocated for it. Null, with the reason, for a file that is not such a
// scene. The scene is the importer's type without an importer, made through the model
// library, which is loaded first: ReleaseModelScene or the pointer's own deleter frees it.
TModelScenePtr ReadModelScene(std::string_view bytes, std::string& reason);
