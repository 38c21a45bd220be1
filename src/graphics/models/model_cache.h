#pragma once

// The cache of loaded 3D models, as far as the game control calls it. No model is loaded
// yet, so there is nothing to delete.
namespace TModelCache {
inline void Destroy() {}
}  // namespace TModelCache
