#pragma once

#include <assimp/cfileio.h>
#include <assimp/scene.h>

#include <string>

// Imports the model file `name` with the player's settings (points and lines dropped,
// triangles, smooth normals, at most 4 bone weights per vertex, meshes split to the
// shader's bone count, validation) through `io`; null when the importer refuses it (its
// reason in aiGetErrorString). Release the scene with aiReleaseImport.
const aiScene* ImportModelScene(const std::string& name, aiFileIO* io);
