#pragma once

#include <assimp/cimport.h>
#include <assimp/scene.h>

#include <memory>
#include <string>

#include "platform/library_functions.h"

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

// Opens the model library from the file and looks up every function.
bool LookUpModelFunctions(const std::string& file, TModelFunctions& functions,
                          std::string& outError);

// The model library, loaded once for the whole process, and its functions.
using TModelLibrary = TLibraryFunctions<TModelFunctions, std::string, &LookUpModelFunctions>;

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
