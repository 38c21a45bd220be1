#include <assimp/cimport.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "crafted_scene.h"
#include "helper_stand_in.h"
#include "graphics/models/model_import.h"
#include "support/temp_directory.h"

namespace {

using TClock = std::chrono::steady_clock;

// The helper replaced by a script that does one thing in place of the import: the scene
// file's path is its third argument once it has its job, and it speaks to the player on its standard input.
class ModelImportHostileTest : public ::testing::Test {
protected:
    void TearDown() override { TModelImport::SetHelper(QV_MODEL_IMPORT_HELPER); }

    void UseHelper(const std::string& body) {
        m_dir.Write("helper.sh", std::string(kStandInJob) + "scene=\"$3\"\n" + body + "\n");
        chmod(m_dir.File("helper.sh").c_str(), 0755);
        TModelImport::SetHelper(m_dir.File("helper.sh"));
    }

    // Polls as the game does once a frame until the import has ended; the longest poll, which
    // a frame would have waited for.
    static TModelImport::TState PollToTheEnd(TModelImport& import, TClock::duration& longest) {
        TModelImport::TState state = TModelImport::eRunning;
        longest = {};
        while (state == TModelImport::eRunning) {
            const auto start = TClock::now();
            state = import.Poll();
            longest = std::max(longest, TClock::now() - start);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return state;
    }

    TTempDirectory m_dir;
};

// Whatever the helper leaves and says, the player refuses it with the reason and no poll
// waits on it: a poll that hung would hang the game's frames, far beyond the bound here.
TEST_F(ModelImportHostileTest, WhatTheHelperHandsBackIsRefusedWithItsReason) {
    TCraftedScene oversized;
    oversized.rootNameLength = 0x4000;
    TCraftedScene pastTheEnd;
    pastTheEnd.vertices = 5000;
    TCraftedScene outOfRange;
    outOfRange.corner = 9;
    m_dir.Write("oversized", oversized.Bytes());
    m_dir.Write("past-the-end", pastTheEnd.Bytes());
    m_dir.Write("out-of-range", outOfRange.Bytes());
    m_dir.Write("elsewhere/scene", TCraftedScene{}.Bytes());
    const std::string dir = m_dir.Path();
    const std::string back = "The imported scene could not be read back: ";
    struct TCase {
        std::string helper;
        std::string reason;
    };
    const TCase cases[] = {
        {"cp " + dir + "/oversized \"$scene\"; echo done >&0",
         back + "a name is longer than 1023 bytes."},
        {"cp " + dir + "/past-the-end \"$scene\"; echo done >&0",
         back + "a count of 5000 passes its end."},
        {"cp " + dir + "/out-of-range \"$scene\"; echo done >&0",
         back + "a triangle of mesh 0 names vertex 9 of its 3."},
        // No writer comes: the helper is gone once it has said it is done.
        {"mkfifo \"$scene\"; echo done >&0; exec sleep 30",
         back + "it is a FIFO, not a regular file."},
        {"ln -s " + dir + "/elsewhere/scene \"$scene\"; echo done >&0",
         back + "it is a symbolic link."},
        {"truncate -s 300M \"$scene\"; echo done >&0", back + "it is larger than 256 MiB."},
        {"mkdir \"$scene\"; echo done >&0", back + "it is not a regular file."},
        {"echo done >&0", back + "No such file or directory."},
        {"echo hello >&0; exec sleep 30",
         "The import helper sent a line that is not one of its messages."},
        {"exit 3", "The import ended with exit code 3."},
    };
    for (const TCase& c : cases) {
        UseHelper(c.helper);
        TModelImport import(m_dir.File("model.gltf"), nullptr);
        ASSERT_EQ(import.Start(), TModelImport::eRunning) << c.helper;
        TClock::duration longest;
        EXPECT_EQ(PollToTheEnd(import, longest), TModelImport::eRefused) << c.helper;
        EXPECT_EQ(import.GetReason(), c.reason) << c.helper;
        EXPECT_LT(longest, std::chrono::seconds(2)) << c.helper;
        EXPECT_EQ(import.TakeScene(), nullptr) << c.helper;
    }
    EXPECT_EQ(m_dir.Read("elsewhere/scene"), TCraftedScene{}.Bytes()) << "left as it was";
}

// The same stand-in with a scene that holds what it says is taken: the refusals above are
// the checks' own.
TEST_F(ModelImportHostileTest, AWellFormedSceneFromTheHelperIsTaken) {
    m_dir.Write("scene", TCraftedScene{}.Bytes());
    UseHelper("cp " + m_dir.File("scene") + " \"$scene\"; echo done >&0");
    TModelImport import(m_dir.File("model.gltf"), nullptr);
    ASSERT_EQ(import.Start(), TModelImport::eRunning);
    TClock::duration longest;
    ASSERT_EQ(PollToTheEnd(import, longest), TModelImport::eImported) << import.GetReason();
    const aiScene* scene = import.TakeScene();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->mNumMeshes, 1u);
    aiReleaseImport(scene);
}

}  // namespace
