#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "graphics/models/gl_model_cache.h"
#include "graphics/models/import_polling.h"
#include "graphics/models/model_import.h"
#include "graphics/models/model_library.h"
#include "model/schema/game_schema_names.h"
#include "support/game_test_database.h"
#include "support/log_capture.h"
#include "support/process_libraries.h"

// This program is not linked with the model library, as the player is not: the library is in
// the process only once the first model has loaded it.

namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

std::string Fixture(const char* name) { return std::string(QV_MODEL_FIXTURES) + "/" + name; }

// One story, in this order, as the process's model library once loaded stays: the game starts
// without it, a model while it cannot be loaded is refused with the reason and leaves the game
// to go on, and the next model loads it and is made and freed through it.
TEST(ModelLibraryTest, TheLibraryIsLoadedWithTheFirstModelAndAModelWithoutItIsRefused) {
    ASSERT_FALSE(LibraryInProcess("libassimp.so")) << "the program was linked with the library";
    TModelImport::SetHelper(QV_MODEL_IMPORT_HELPER);
    TGameTestDatabase db;
    const TQuorvellanObject outfit =
        db.Create(eOutfits, db.Create(eCharacters, {}, -1), CharacterOutfits);
    const std::string key = Fixture("gnome.gltf");
    TLogCapture log(eLogWarning);

    SetModelLibraryFile("libassimp.so.0-missing");
    TGLModelCache cache;
    EXPECT_EQ(cache.LoadModel(key, outfit, {}), eModelRefused);
    EXPECT_THAT(log.Lines(),
                ElementsAre(AllOf(StartsWith("Warning: Loading of model \"" + key + "\" failed. "),
                                  HasSubstr("'libassimp.so.0-missing'"),
                                  HasSubstr("cannot open shared object file"))));
    EXPECT_FALSE(LibraryInProcess("libassimp.so"));

    SetModelLibraryFile(CompiledModelLibraryFile());
    TModelImport import(key, nullptr);
    ASSERT_EQ(import.Start(), TModelImport::eRunning) << import.GetReason();
    ASSERT_EQ(PollImportToTheEnd(import), TModelImport::eImported) << import.GetReason();
    EXPECT_TRUE(LibraryInProcess(CompiledModelLibraryFile().c_str()));
    const aiScene* scene = import.TakeScene();
    ASSERT_NE(scene->mRootNode, nullptr);
    const aiNode* arm = FindModelNode(*scene->mRootNode, aiString("Arm"));
    ASSERT_NE(arm, nullptr);
    EXPECT_STREQ(arm->mParent->mName.C_Str(), "Body");
    EXPECT_EQ(FindModelNode(*scene->mRootNode, aiString("Leg")), nullptr);
    ReleaseModelScene(scene);
}

// A library of another kind where the model library is expected lacks its functions.
TEST(ModelLibraryTest, ALibraryWithoutAFunctionIsNamedWithTheFunction) {
    TModelLibrary library;
    std::string error;
    EXPECT_FALSE(library.Load("libc.so.6", error));
    EXPECT_THAT(error, AllOf(HasSubstr("'libc.so.6' has no function '_ZN7aiSceneC1Ev'"),
                             HasSubstr("undefined symbol")));
    EXPECT_EQ(library.Functions().constructScene, nullptr);
}

}  // namespace
