#pragma once

#include <string>
#include <vector>

class TModel3DAnimation;

// The cache of loaded 3D models, keyed by the model file's full path. Loading models is not
// built yet: there is no cache, as when OpenGL lacks what the models need, so an animation
// of a model outfit has no model and draws nothing. Tests install a cache of their own.
class TModelCache {
public:
    virtual ~TModelCache() = default;

    // The cache, or null when models cannot be shown.
    static TModelCache* Get() { return Installed(); }
    static void SetInstance(TModelCache* cache) { Installed() = cache; }
    // Deletes every cached model at shutdown; there are none yet.
    static void Destroy() {}

    virtual bool Contains(const std::string& key) const = 0;
    // Loads the model and gives it its texture paths; false when it cannot be loaded.
    virtual bool LoadModel(const std::string& key, const std::vector<std::string>& textures) = 0;
    // A handle on the model's animation of that index; null when the model is not cached.
    virtual TModel3DAnimation* CreateAnimation(const std::string& key, int index) = 0;
    // A null handle does nothing.
    virtual void ReleaseAnimation(TModel3DAnimation* animation) = 0;

private:
    static TModelCache*& Installed() {
        static TModelCache* cache = nullptr;
        return cache;
    }
};
