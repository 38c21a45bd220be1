#include <assimp/cimport.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "base/address_sanitizer.h"
#include "graphics/models/model_import.h"
#include "graphics/models/model_import_protocol.h"
#include "graphics/models/model_import_settings.h"
#include "graphics/models/model_mesh.h"
#include "platform/child_process.h"
#include "support/temp_directory.h"
#include "import_polling.h"

namespace {

std::string Fixture(const char* name) { return std::string(QV_MODEL_FIXTURES) + "/" + name; }

// Under AddressSanitizer the sanitizer bounds the helper's memory, and ends it with its own
// report. Filling 2 GiB through the sanitizer's allocator is slow enough that on a busy
// machine the import's time bounds may come first; each is a refusal with its reason.
#if defined(QV_ADDRESS_SANITIZER)
const auto kTooMuchMemory = ::testing::AnyOf("The import ended with exit code 1.",
                                             "The import took more than 30 s of processor time.",
                                             "The import took more than 60 s.");
#else
const auto kTooMuchMemory = ::testing::Eq("The import needs more than 2048 MiB of memory.");
#endif

// Only a hang is caught by time: the import's own bound, and room for a poll to see it.
constexpr auto kHangBound = std::chrono::seconds(2 * ModelImport::kSeconds);

// A header that claims 353 billion vertices; the importer would reserve and fill room for
// them without end.
const std::string kAbsurdOff = "OFF\n353000000000 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";

class ModelImportTest : public ::testing::Test {
protected:
    void SetUp() override { TModelImport::SetHelper(QV_MODEL_IMPORT_HELPER); }

    TTempDirectory m_dir;
};

// The scene the helper hands back is the scene the importer makes in the player's own
// process, with the player's settings, and the player draws its meshes. Among them are
// models the importer's own round trip refused on the way back: an animation that moves
// only morph weights (no node channel), and materials whose texture mapping the import
// fills in.
TEST_F(ModelImportTest, TheHelpersSceneIsTheImportersOwn) {
    for (const char* name :
         {"gnome.gltf", "outside/cube.gltf", "morph.gltf", "sphere.nff", "quad.x3d"}) {
        TModelImport import(Fixture(name), nullptr);
        ASSERT_EQ(import.Start(), TModelImport::eRunning);
        ASSERT_EQ(PollImportToTheEnd(import), TModelImport::eImported) << name << import.GetReason();
        const aiScene* handed = import.TakeScene();
        const aiScene* own = ImportModelScene(Fixture(name), nullptr);
        ASSERT_TRUE(handed && own) << name;
        EXPECT_EQ(handed->mNumMaterials, own->mNumMaterials) << name;
        ASSERT_EQ(handed->mNumMeshes, own->mNumMeshes) << name;
        for (unsigned m = 0; m < own->mNumMeshes; ++m) {
            const aiMesh& a = *handed->mMeshes[m];
            const aiMesh& b = *own->mMeshes[m];
            TModelMesh mesh;
            EXPECT_EQ(BuildModelMesh(a, int(m), name, mesh), eMeshBuilt) << name;
            EXPECT_EQ(mesh.faceCount, b.mNumFaces) << name;
            ASSERT_EQ(a.mNumVertices, b.mNumVertices) << name;
            ASSERT_EQ(a.mNumFaces, b.mNumFaces) << name;
            ASSERT_EQ(a.mNumBones, b.mNumBones) << name;
            for (unsigned v = 0; v < b.mNumVertices; ++v) {
                EXPECT_EQ(a.mVertices[v], b.mVertices[v]) << name << " vertex " << v;
                EXPECT_EQ(a.mNormals[v], b.mNormals[v]) << name << " normal " << v;
            }
        }
        ASSERT_EQ(handed->mNumAnimations, own->mNumAnimations) << name;
        for (unsigned i = 0; i < own->mNumAnimations; ++i) {
            EXPECT_EQ(std::string(handed->mAnimations[i]->mName.C_Str()),
                      own->mAnimations[i]->mName.C_Str());
            EXPECT_EQ(handed->mAnimations[i]->mDuration, own->mAnimations[i]->mDuration);
            EXPECT_EQ(handed->mAnimations[i]->mNumChannels, own->mAnimations[i]->mNumChannels);
        }
        aiReleaseImport(handed);
        aiReleaseImport(own);
    }
}

// Refused with the reason, and never before the poll: the game draws its frames meanwhile.
TEST_F(ModelImportTest, AFileThatCannotBeImportedIsRefusedWithItsReason) {
    m_dir.Write("empty.obj", "");
    struct TCase {
        std::string file;
        std::string reason;
    };
    const TCase cases[] = {
        {m_dir.File("missing.gltf"), "Unable to open file \"" + m_dir.File("missing.gltf") + "\"."},
        {m_dir.File("empty.obj"), "OBJ-file is too small."},
    };
    for (const TCase& c : cases) {
        TModelImport import(c.file, nullptr);
        ASSERT_EQ(import.Start(), TModelImport::eRunning) << c.file;
        EXPECT_EQ(PollImportToTheEnd(import), TModelImport::eRefused) << c.file;
        EXPECT_EQ(import.GetReason(), c.reason) << c.file;
        EXPECT_EQ(import.TakeScene(), nullptr);
    }
}

TEST_F(ModelImportTest, AFileThatWouldFillAllMemoryIsRefusedAtTheMemoryBound) {
    m_dir.Write("absurd.off", kAbsurdOff);
    const auto start = std::chrono::steady_clock::now();
    TModelImport import(m_dir.File("absurd.off"), nullptr);
    ASSERT_EQ(import.Start(), TModelImport::eRunning);
    EXPECT_EQ(PollImportToTheEnd(import), TModelImport::eRefused);
    EXPECT_THAT(import.GetReason(), kTooMuchMemory);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kHangBound);
    EXPECT_EQ(import.TakeScene(), nullptr);
}

// The importer reads on for ever at the end of a PLY file whose header does not end; the
// helper is stopped after its processor time, or the player gives it up at the import's
// time, whichever comes first on a busy machine.
TEST_F(ModelImportTest, AnImportThatNeverEndsIsRefusedAfterItsTime) {
    m_dir.Write("endless.ply",
                "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\n"
                "property float y\nproperty float z\nelement face 1\n"
                "property list uchar int vertex_indices\nend_of_it\n0 0 0\n1 0 0\n0 1 0\n"
                "3 0 1 2\n");
    TModelImport import(m_dir.File("endless.ply"), nullptr);
    ASSERT_EQ(import.Start(), TModelImport::eRunning);
    EXPECT_EQ(PollImportToTheEnd(import), TModelImport::eRefused);
    EXPECT_THAT(import.GetReason(),
                ::testing::AnyOf("The import took more than 30 s of processor time.",
                                 "The import took more than 60 s."));
}

TEST_F(ModelImportTest, AHelperThatCannotBeStartedRefusesTheModel) {
    TModelImport::SetHelper(m_dir.File("no-helper"));
    TModelImport import(Fixture("gnome.gltf"), nullptr);
    EXPECT_EQ(import.Start(), TModelImport::eRefused);
    EXPECT_EQ(import.GetReason(),
              "The import helper \"" + m_dir.File("no-helper") + "\" could not be started.");
}

// The helper works only for the player that started it, and ends with it.
TEST_F(ModelImportTest, TheHelperRefusesToWorkForAnotherProcess) {
    TChildProcess helper;
    ASSERT_TRUE(helper.Start(QV_MODEL_IMPORT_HELPER, {"1", Fixture("gnome.gltf"), m_dir.File("s")}));
    int status = 0;
    while (!helper.HasEnded(status)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    EXPECT_FALSE(m_dir.Exists("s"));
}

}  // namespace
