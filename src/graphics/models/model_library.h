#pragma once

#include <assimp/cimport.h>
#include <assimp/scene.h>

#include <memory>
#include <mutex>
#include <string>

// The model library's functions the player calls itself: the constructors of the importer's
// types it builds an import helper's scene of that the library's headers leave out of line,
// the node search, and the release of a scene. The player is not linked with the library,
// whose size and the libraries it pulls in would make every start of a game slower, most of
// which show no 3D model: it is loaded when the first model is read (the helper links it as
// usual). A constructor or member function is looked up by its mangled name and called with
// the object first.
struct TModelFunctions {
    void (*constructScene)(aiScene*) = nullptr;
    void (*constructNode)(aiNode*) = nullptr;
    void (*constructMaterial)(aiMaterial*) = nullptr;
    aiNode* (*findNode)(aiNode*, const char*) = nullptr;
    decltype(&::aiReleaseImport) releaseImport = nullptr;
};

// The soname of the major version whose headers the player is compiled against: another
// major version may lay out the types differently.
std::string CompiledModelLibraryFile();

// The model library, loaded once for the whole process (it never goes again), and its
// functions.
class TModelLibrary {
public:
    TModelLibrary() = default;
    TModelLibrary(const TModelLibrary&) = delete;
    TModelLibrary& operator=(const TModelLibrary&) = delete;

    // True at once when the library is loaded; otherwise loads it from the file and looks up
    // every function. When the file cannot be loaded or lacks a function, gives the reason
    // (the file, the function, the loader's own words), leaves the table empty and returns
    // false; a later call tries again. Safe from any thread.
    bool Load(const std::string& file, std::string& outError);

    // The functions, once Load has returned true on this thread or on one that handed this
    // one what it made of them.
    const TModelFunctions& Functions() const { return m_functions; }

private:
    std::mutex m_mutex;
    bool m_loaded = false;
    TModelFunctions m_functions;
};

// The process's model library, loaded as TModelLibrary::Load does from the compiled soname,
// or from the file a test named before the first model.
TModelLibrary& ModelLibrary();
bool LoadModelLibrary(std::string& outError);
void SetModelLibraryFile(const std::string& file);

// The importer's types made and freed through the loaded library: each is allocated with the
// global operator new, as the library's own delete expects.
aiScene* NewModelScene();
aiNode* NewModelNode();
aiMaterial* NewModelMaterial();
// Frees the scene with all it holds, as aiReleaseImport does.
void ReleaseModelScene(const aiScene* scene);
aiNode* FindModelNode(aiNode& root, const aiString& name);

struct TModelSceneRelease {
    void operator()(const aiScene* scene) const { ReleaseModelScene(scene); }
};
using TModelScenePtr = std::unique_ptr<aiScene, TModelSceneRelease>;
