#pragma once

#include <string>
#include <vector>

class TModel3DAnimation;
class TQuorvellanObject;

// Where a model's load stands. A model is imported in the background: the game goes on
// drawing frames while it loads, and asks again.
enum TModelLoad {
    eModelLoaded,
    eModelLoading,
    // The file cannot be shown (said once in the log); asking again changes nothing.
    eModelRefused,
};

// The cache of loaded 3D models, keyed by the model file's full path. There is none when
// OpenGL lacks what the models need: an animation of a model outfit then has no model and
// draws nothing. Tests may install a cache of their own.
class TModelCache {
public:
    virtual ~TModelCache() = default;

    // The installed cache, else the OpenGL one, made on first use while the OpenGL renderer
    // runs; null when models cannot be shown (each call checks again).
    static TModelCache* Get();
    // The cache Get would give, without making one.
    static TModelCache* Current();
    static void SetInstance(TModelCache* cache);
    // Deletes the OpenGL cache and every model in it, at the end of a game.
    static void Destroy();

    virtual bool Contains(const std::string& key) const = 0;
    // Starts or goes on loading the model for the outfit, and gives it its texture paths
    // once it is loaded; never waits for the import.
    virtual TModelLoad LoadModel(const std::string& key, const TQuorvellanObject& outfit,
                           const std::vector<std::string>& textures) = 0;
    // A handle on the model's animation of that index, shown with the outfit's view; null
    // when the model is not cached.
    virtual TModel3DAnimation* CreateAnimation(const std::string& key, int index,
                                               const TQuorvellanObject& outfit) = 0;
    // A null handle does nothing; the model goes with its last handle.
    virtual void ReleaseAnimation(TModel3DAnimation* animation) = 0;
};
