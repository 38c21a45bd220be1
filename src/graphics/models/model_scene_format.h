#pragma once

#include <assimp/config.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "graphics/models/model_animator.h"

// The scene file the import helper writes and the player reads back: what the player draws
// and animates of an imported model, and nothing else. All numbers are little-endian; a
// count comes before what it counts, a name is its length and its bytes (no terminator).
//
//   "QVSCENE1"
//   u32 materials (at most one more than the meshes: the import removes materials no mesh
//   uses, and one is left for a scene without meshes)
//   u32 meshes, each:
//     u32 material, u32 vertices, u32 parts (kHasNormals | kHasColours | kHasTexCoords)
//     f32 x 3 per vertex: positions; then, for the parts present, normals (x 3),
//     colours (x 4), texture coordinates (x 3)
//     u32 triangles, u32 x 3 each
//     u32 bones, each: name, f32 x 16 offset (row-major), u32 weights, (u32 vertex, f32) each
//   the node tree from the root, each node: name, f32 x 16 transform, u32 meshes,
//     u32 mesh each, u32 children, then the children
//   u32 animations, each: name, f64 duration, f64 ticks per second, u32 channels, each:
//     node name, u32 position keys (f64 time, f32 x 3), u32 rotation keys (f64 time,
//     f32 w, x, y, z), u32 scaling keys (f64 time, f32 x 3)
//
// The file ends there. Whatever it says is checked against the bytes there and the bounds
// below before anything is made of it.
namespace ModelScene {

constexpr std::string_view kMagic = "QVSCENE1";

constexpr uint32_t kHasNormals = 1;
constexpr uint32_t kHasColours = 2;
constexpr uint32_t kHasTexCoords = 4;
constexpr uint32_t kAllParts = kHasNormals | kHasColours | kHasTexCoords;

// The scene file: far below the helper's memory bound, and more than any model the player
// draws needs (a million vertices take about 100 MiB).
constexpr uint64_t kMaxFileBytes = uint64_t(256) << 20;
// What the scene read back may take in the player's memory, counted before each allocation:
// each triangle and each named part (node, bone, channel) takes more in memory than in the
// file.
constexpr uint64_t kMaxMemoryBytes = uint64_t(1) << 30;
// The import splits larger meshes (the player leaves the importer's bound for it as it is).
constexpr uint32_t kMaxMeshVertices = AI_SLM_DEFAULT_MAX_VERTICES;
// The import splits meshes with more bones than the shader holds.
constexpr uint32_t kMaxMeshBones = TModelAnimator::kMaxBones;
// The model code walks the node tree recursively.
constexpr int kMaxNodeDepth = 1024;
// An aiString holds this many bytes and its terminator.
constexpr size_t kMaxNameBytes = 1023;

}  // namespace ModelScene
