/*
 * Reaches the model library through function pointers looked up at run time. LoadModelLibrary must
 * have succeeded before the functions that make, search or free a scene are called, as they call
 * through those pointers unchecked.
 */
#include "graphics/models/model_library.h"

#include <fmt/format.h>

#include "platform/shared_library.h"

namespace {

std::string g_libraryFile = CompiledModelLibraryFile();

// Allocates raw memory and runs the library's constructor on it, as a new expression would do with
// a constructor it could link to.
template <class T>
T* Construct(void (*construct)(T*)) {
    T* object = static_cast<T*>(::operator new(sizeof(T)));
    construct(object);
    return object;
}

const TModelFunctions& Ai() { return ModelLibrary().Functions(); }

}  // namespace

// With major version 5 this gives libassimp.so.5.
std::string CompiledModelLibraryFile() {
    return fmt::format("libassimp.so.{}", QV_ASSIMP_VERSION_MAJOR);
}

// Stops at the first failure, so outError tells of that one and later pointers stay as they were.
bool LookUpModelFunctions(const std::string& file, TModelFunctions& functions,
                          std::string& outError) {
    TSharedLibrary library("the model library");
    return library.Open(file, outError) &&
           library.Resolve("_ZN7aiSceneC1Ev", functions.constructScene, outError) &&
           library.Resolve("_ZN6aiNodeC1Ev", functions.constructNode, outError) &&
           library.Resolve("_ZN10aiMaterialC1Ev", functions.constructMaterial, outError) &&
           library.Resolve("_ZN6aiNode8FindNodeEPKc", functions.findNode, outError) &&
           library.Resolve("aiReleaseImport", functions.releaseImport, outError);
}

TModelLibrary& ModelLibrary() {
    static TModelLibrary library;
    return library;
}

bool LoadModelLibrary(std::string& outError) {
    return ModelLibrary().Load(g_libraryFile, outError);
}

// Has an effect only before the load that reads it.
void SetModelLibraryFile(const std::string& file) { g_libraryFile = file; }

aiScene* NewModelScene() { return Construct(Ai().constructScene); }

aiNode* NewModelNode() { return Construct(Ai().constructNode); }

aiMaterial* NewModelMaterial() { return Construct(Ai().constructMaterial); }

// Null returns before the library is touched.
void ReleaseModelScene(const aiScene* scene) {
    if (scene) Ai().releaseImport(scene);
}

aiNode* FindModelNode(aiNode& root, const aiString& name) {
    return Ai().findNode(&root, name.C_Str());
}
