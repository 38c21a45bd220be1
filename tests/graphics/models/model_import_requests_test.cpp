#include <assimp/cimport.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "graphics/models/model_import.h"
#include "graphics/models/model_import_queue.h"
#include "helper_stand_in.h"
#include "support/log_capture.h"
#include "support/temp_directory.h"
#include "import_polling.h"

namespace {

std::string Fixture(const char* name) { return std::string(QV_MODEL_FIXTURES) + "/" + name; }

const std::string kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl red\nf 1 2 3\n";

// This process's children that have not ended: the helpers running.
std::vector<pid_t> LiveChildren() {
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // "pid (name) state ppid ...": the name may hold spaces, the last ")" ends it.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int parent = 0;
        if (sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) != 2) continue;
        if (parent == getpid() && state != 'Z') children.push_back(std::stoi(line));
    }
    return children;
}

int CountLiveChildren() { return int(LiveChildren().size()); }

class ModelImportRequestsTest : public ::testing::Test {
protected:
    void SetUp() override { TModelImport::SetHelper(QV_MODEL_IMPORT_HELPER); }
    void TearDown() override { TModelImport::SetHelper(QV_MODEL_IMPORT_HELPER); }

    static TModelImport::TState AskToTheEnd(TModelImportQueue& queue, const std::string& key) {
        TModelImport::TState state;
        while ((state = queue.Ask(key, nullptr)) == TModelImport::eRunning) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return state;
    }
    // A stand-in for the helper: a shell script, given the helper's job.
    std::string StandIn(const std::string& name, const std::string& script) {
        m_dir.Write(name, kStandInJob + script + "\n");
        std::filesystem::permissions(m_dir.File(name), std::filesystem::perms::owner_all);
        return m_dir.File(name);
    }

    TTempDirectory m_dir;
};

// The importer opens about six names for each material library to see which is there;
// only the files it reads count against the bound of files.
TEST_F(ModelImportRequestsTest, AnObjWithManyMaterialLibrariesImports) {
    std::string obj;
    for (int i = 0; i < 40; ++i) obj += fmt::format("mtllib m{}.mtl\n", i);
    m_dir.Write("game/a.obj", obj + kTriangle);
    m_dir.Write("game/m0.mtl", "newmtl red\nKd 1 0 0\n");
    TModelImport import(m_dir.File("game/a.obj"), nullptr, m_dir.File("game"));
    ASSERT_EQ(import.Start(), TModelImport::eRunning);
    EXPECT_EQ(PollImportToTheEnd(import), TModelImport::eImported) << import.GetReason();
    aiReleaseImport(import.TakeScene());
}

// A companion named by ".." that leaves the game is not given: the import goes on without
// it, and the log names it once. (The importer puts the model's folder in front of an
// absolute name; a helper asking for one is below.)
TEST_F(ModelImportRequestsTest, ACompanionOutsideTheGameIsRefusedAndTheImportGoesOn) {
    m_dir.Write("secret.mtl", "newmtl red\nKd 1 0 0\n");
    m_dir.Write("game/models/a.obj", "mtllib ../../secret.mtl\n" + kTriangle);
    TLogCapture log(eLogInfo);
    TModelImport import(m_dir.File("game/models/a.obj"), nullptr, m_dir.File("game"));
    ASSERT_EQ(import.Start(), TModelImport::eRunning);
    EXPECT_EQ(PollImportToTheEnd(import), TModelImport::eImported) << import.GetReason();
    aiReleaseImport(import.TakeScene());
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "The model \"" + m_dir.File("game/models/a.obj") + "\" may not read \"" +
                             m_dir.File("secret.mtl") + "\": it is not one of the game's files."),
              1);
}

// What a helper says is outside input: a helper that breaks the protocol or ends without
// its scene is refused with the reason, and the queue goes on with the next model.
TEST_F(ModelImportRequestsTest, AHelperThatBreaksTheProtocolIsRefusedWithTheReason) {
    // One line, which a stand-in can read as an answer.
    m_dir.Write("model.obj", "v 0 0 0\n");
    m_dir.Write("secret.mtl", "newmtl red\n");
    const std::string secret = m_dir.File("secret.mtl");
    const std::string around = m_dir.File("model.obj") + "/../../../../../../../.." + secret;
    struct TCase {
        std::string script;
        std::string reason;
    };
    const TCase cases[] = {
        {"echo 'hello there' >&0; exec sleep 30",
         "The import helper sent a line that is not one of its messages."},
        {"exec 3<&0; head -c 70000 /dev/zero | tr '\\000' a >&3; exec sleep 30",
         "The import helper sent a line that is not one of its messages."},
        {"exit 3", "The import ended with exit code 3."},
        {"kill -9 $$", "The import ended on signal 9 (Killed)."},
        {"echo \"exists $2\" >&0; read answer; exit 0", "The import ended with exit code 0."},
        // Asking whether a file is there sends nothing and is not counted ...
        {"i=0; while [ $i -lt 300 ]; do echo \"exists $2\" >&0; read a; i=$((i+1)); done; "
         "echo \"fail asked $i times: $a\" >&0; exit 1",
         "asked 300 times: yes"},
        // ... reading one is.
        {"for i in $(seq 257); do echo \"open $2\" >&0; read size; read bytes; done; "
         "exec sleep 30",
         "The import read more than 256 files."},
        // Nothing outside the game, by whatever name.
        {fmt::format("r=; for f in {} {}; do echo \"exists $f\" >&0; read a; "
                     "echo \"open $f\" >&0; read b; r=\"$r$a $b \"; done; "
                     "echo \"fail $r\" >&0; exit 1",
                     secret, around),
         "none none none none "},
        // Nothing of the player's environment.
        {"echo \"fail ${QV_PLAYER_ONLY:-unset} ${LD_PRELOAD:-unset}\" >&0; exit 1",
         "unset unset"},
    };
    setenv("QV_PLAYER_ONLY", "set", 1);
    TModelImportQueue queue;
    int number = 0;
    for (const TCase& c : cases) {
        TModelImport::SetHelper(StandIn(fmt::format("stand-in-{}", ++number), c.script));
        const std::string key = m_dir.File("model.obj");
        EXPECT_EQ(AskToTheEnd(queue, key), TModelImport::eRefused) << c.script;
        EXPECT_EQ(queue.Take(key)->GetReason(), c.reason) << c.script;
    }
    TModelImport::SetHelper(QV_MODEL_IMPORT_HELPER);
    EXPECT_EQ(AskToTheEnd(queue, Fixture("gnome.gltf")), TModelImport::eImported);
    aiReleaseImport(queue.Take(Fixture("gnome.gltf"))->TakeScene());
    unsetenv("QV_PLAYER_ONLY");
    // The spare for the next import alone.
    EXPECT_EQ(CountLiveChildren(), 1);
}

// A large file goes a piece at a time over several polls, whole and unchanged.
TEST_F(ModelImportRequestsTest, ALargeFileArrivesWholeOverSeveralPolls) {
    std::string large(32 * 1024 * 1024, '\0');
    for (size_t i = 0; i < large.size(); ++i) large[i] = char(i * 7919 % 251);
    m_dir.Write("large.bin", large);
    TModelImport::SetHelper(StandIn("stand-in", "echo \"open $2\" >&0; read size; "
                                                "head -c \"$size\" | cmp -s - \"$2\" && "
                                                "echo \"fail same $size\" >&0; exit 1"));
    TModelImport import(m_dir.File("large.bin"), nullptr, m_dir.Path());
    ASSERT_EQ(import.Start(), TModelImport::eRunning);
    int polls = 1;
    while (import.Poll() == TModelImport::eRunning) ++polls;
    EXPECT_EQ(import.GetReason(), "same 33554432");
    EXPECT_GT(polls, 2);
}

// A scene that asks for ten models at once gets them all, at most the cap of helpers
// running at any time.
TEST_F(ModelImportRequestsTest, TenModelsAskedForAtOnceAllLoadWithinTheCapOfHelpers) {
    std::vector<std::string> keys;
    for (int i = 0; i < 10; ++i) {
        keys.push_back(m_dir.File(fmt::format("gnome-{}.gltf", i)));
        std::filesystem::copy_file(Fixture("gnome.gltf"), keys.back());
    }
    TModelImportQueue queue;
    std::vector<TModelImport::TState> states(keys.size(), TModelImport::eRunning);
    int mostRunning = 0, mostChildren = 0;
    while (std::count(states.begin(), states.end(), TModelImport::eRunning) > 0) {
        for (size_t i = 0; i < keys.size(); ++i) {
            if (states[i] == TModelImport::eRunning) states[i] = queue.Ask(keys[i], nullptr);
        }
        mostRunning = std::max(mostRunning, queue.CountRunning());
        mostChildren = std::max(mostChildren, CountLiveChildren());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(states[i], TModelImport::eImported) << keys[i];
        std::unique_ptr<TModelImport> import = queue.Take(keys[i]);
        ASSERT_NE(import, nullptr);
        aiReleaseImport(import->TakeScene());
    }
    EXPECT_EQ(mostRunning, TModelImportQueue::kMaxRunning);
    // And the spare waiting for its job.
    EXPECT_LE(mostChildren, TModelImportQueue::kMaxRunning + 1);
    EXPECT_GT(mostChildren, 0);
}

// Each import takes the helper started ahead of it and leaves a spare for the next, which
// the queue takes with it when it goes.
TEST_F(ModelImportRequestsTest, AnImportTakesTheSpareHelperAndNoneOutlivesTheQueue) {
    {
        TModelImportQueue queue;
        for (const char* name : {"gnome.gltf", "cube.gltf"}) {
            EXPECT_EQ(AskToTheEnd(queue, Fixture(name)), TModelImport::eImported) << name;
            aiReleaseImport(queue.Take(Fixture(name))->TakeScene());
            EXPECT_EQ(CountLiveChildren(), 1) << name;
        }
        // A spare that has gone is replaced, and the import goes on.
        const std::vector<pid_t> before = LiveChildren();
        ASSERT_EQ(before.size(), 1u);
        kill(before[0], SIGKILL);
        while (CountLiveChildren() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(AskToTheEnd(queue, Fixture("gnome.gltf")), TModelImport::eImported);
        aiReleaseImport(queue.Take(Fixture("gnome.gltf"))->TakeScene());
    }
    EXPECT_EQ(CountLiveChildren(), 0);
}

}  // namespace
