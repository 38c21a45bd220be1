#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "scene/scene_fixture.h"

namespace {

using TCalls = std::vector<std::string>;

// The game control as a scene change sees it: every call it gets, in order, named with the
// scene the game is on at that moment where that matters.
class TChangeRecordingControl : public TTestGameControl {
public:
    using TTestGameControl::TTestGameControl;

    TCalls calls;
    // Runs once, while the changed scene is drawn: an action that changes the scene again.
    std::function<void()> whileDrawing;

    void HandOverMusic(const TQuorvellanObject& scene) override {
        calls.push_back("HandOverMusic " + scene.GetName());
    }
    void FinishSoundFade() override { calls.push_back("FinishFade"); }
    void StartMusicFade(int kind, int durationMs, bool fadeOutAll) override {
        calls.push_back(fmt::format("MusicFade {} {} {}", kind, durationMs, int(fadeOutAll)));
    }
    void PlaySceneMusic(const TQuorvellanObject& scene, bool fade) override {
        calls.push_back(fmt::format("SceneMusic {} {}", scene.GetName(), int(fade)));
    }
    void PlayTransition(int kind, int durationMs, std::unique_ptr<TSpriteGraphics>,
                        std::unique_ptr<TSpriteGraphics>) override {
        calls.push_back(fmt::format("Transition {} {}", kind, durationMs));
    }
    void ReattachObjectTexts() override { calls.push_back("ReattachTexts"); }
    void PauseForMenu() override { calls.push_back("PauseForMenu"); }
    void ContinueAfterMenu() override { calls.push_back("ContinueAfterMenu"); }
    void CenterOnCurrentCharacter() override { calls.push_back("Center"); }
    void CenterScrollCharacter(const TQuorvellanObject&) override {
        calls.push_back("CenterScroll");
    }
    void ShowSceneTexts() override { calls.push_back("Texts"); }
    void SelectSceneCursor(const TQuorvellanObject& scene) override {
        calls.push_back("Cursor " + scene.GetName());
    }
    void DrawChangedScene(bool interfaces) override {
        calls.push_back(fmt::format(
            "Draw {} {}", GetGameObject().GetLink(GameCurrentScene).GetName(), int(interfaces)));
        if (whileDrawing)
            std::exchange(whileDrawing, nullptr)();
    }
    void DropNextClick() override { calls.push_back("DropClick"); }
};

// A game of named scenes, changed by a scene of its own, its control recording.
class SceneChangeTest : public ::testing::Test {
protected:
    SceneChangeTest() : m_control(m_db) {
        TClock::Install(&m_clock);
        m_control.scene = &m_scene;
    }
    ~SceneChangeTest() override {
        m_control.scene = nullptr;
        TClock::Install(nullptr);
    }

    TQuorvellanObject AddScene(const char* name, bool menu = false) {
        TQuorvellanObject scene = m_db.Create(eScenes, m_db.GetGameObject(), GameSceneLinks);
        scene.SetName(name);
        scene.SetBool(SceneIsMenu, menu, eWriteQuiet);
        return scene;
    }
    void SetEffect(int effect, int delay) {
        m_db.GetGameObject().SetInt(GameFadeEffect, effect, eWriteQuiet);
        m_db.GetGameObject().SetInt(GameFadeDelay, delay, eWriteQuiet);
    }
    TCalls Show(const TQuorvellanObject& scene, int fadeMode) {
        m_control.calls.clear();
        m_scene.ShowScene(scene, fadeMode);
        return m_control.calls;
    }

    TManualClock m_clock;
    TGameTestDatabase m_db;
    TChangeRecordingControl m_control;
    THScene m_scene;
};

// What every change from one playable scene to another does around its transitions.
TCalls PlayableChange(const std::string& to, const TCalls& out, bool interfaces, const TCalls& in) {
    TCalls calls{"HandOverMusic " + to};
    calls.insert(calls.end(), out.begin(), out.end());
    for (const char* call : {"ReattachTexts", "Center", "Texts"}) calls.push_back(call);
    calls.push_back("Cursor " + to);
    calls.push_back(fmt::format("Draw {} {}", to, int(interfaces)));
    calls.push_back("FinishFade");
    calls.insert(calls.end(), in.begin(), in.end());
    for (const char* call : {"FinishFade", "DropClick", "CenterScroll"}) calls.push_back(call);
    return calls;
}

TEST_F(SceneChangeTest, EachFadeEffectRunsItsMusicFadesAndTransitionsInOrder) {
    const struct TCase {
        int effect;
        int delay;
        int fadeMode;
        TCalls out;
        bool interfaces;
        TCalls in;
    } cases[] = {
        {0, 600, 1, {}, true, {"SceneMusic B 1", "MusicFade 0 600 0"}},
        {1,
         600,
         1,
         {"FinishFade"},
         true,
         {"SceneMusic B 1", "MusicFade 1 600 0", "Transition 1 600"}},
        // A fade to black is not followed by one from black; the music starts unfaded.
        {2,
         600,
         1,
         {"FinishFade", "MusicFade 2 600 1", "Transition 2 600"},
         true,
         {"SceneMusic B 0"}},
        // Halves are whole milliseconds.
        {3,
         1001,
         1,
         {"FinishFade", "MusicFade 2 500 1", "Transition 2 500"},
         true,
         {"SceneMusic B 1", "MusicFade 1 500 0", "Transition 1 500"}},
        // Without a renderer the old frame is not captured: no transition, the music fades.
        {4, 600, 1, {"FinishFade"}, true, {"SceneMusic B 1", "MusicFade 4 600 0"}},
        {5, 600, 1, {"FinishFade"}, false, {"SceneMusic B 1", "MusicFade 4 600 0"}},
        {6, 600, 1, {"FinishFade"}, false, {"SceneMusic B 1", "MusicFade 4 600 0"}},
        {7,
         600,
         1,
         {"FinishFade", "MusicFade 2 300 1", "Transition 8 300"},
         true,
         {"SceneMusic B 1", "MusicFade 1 300 0", "Transition 9 300"}},
        // Without the fade flag only the music fades.
        {3, 600, 0, {}, true, {"SceneMusic B 1", "MusicFade 1 300 0"}},
        {2, 600, 0, {}, true, {"SceneMusic B 0"}},
    };
    const TQuorvellanObject a = AddScene("A");
    const TQuorvellanObject b = AddScene("B");
    for (const TCase& c : cases) {
        SCOPED_TRACE(fmt::format("effect {} delay {} fade {}", c.effect, c.delay, c.fadeMode));
        SetEffect(0, 0);
        Show(a, 0);
        SetEffect(c.effect, c.delay);
        EXPECT_EQ(Show(b, c.fadeMode), PlayableChange("B", c.out, c.interfaces, c.in));
        EXPECT_FALSE(m_scene.IsFaded());
        EXPECT_FALSE(m_db.GetGameObject().GetBool(GameHideCursor));
    }
}

// The scene starts as if a menu were shown: a first menu scene is a change from menu to
// menu and pauses nothing, a first playable scene leaves the menu. Only entering a menu from
// the game keeps the view where it was.
TEST_F(SceneChangeTest, MenusPauseTheGameOnceAndTheFirstSceneLeavesAMenu) {
    SetEffect(0, 0);
    const TQuorvellanObject hall = AddScene("Hall");
    const TQuorvellanObject menu = AddScene("Menu", true);
    const TQuorvellanObject options = AddScene("Options", true);
    auto has = [](const TCalls& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    struct TStep {
        const TQuorvellanObject& to;
        bool pauses;
        bool continues;
        bool centres;
    };
    const std::vector<std::vector<TStep>> games = {
        {{hall, false, true, true},
         {menu, true, false, false},
         {options, false, false, true},
         {hall, false, true, true}},
        {{menu, false, false, true}, {hall, false, true, true}, {options, true, false, false}},
    };
    for (const auto& steps : games) {
        THScene scene;
        m_control.scene = &scene;
        for (const TStep& step : steps) {
            SCOPED_TRACE(fmt::format("{} after {}", step.to.GetName(), steps[0].to.GetName()));
            m_control.calls.clear();
            scene.ShowScene(step.to, 0);
            EXPECT_EQ(has(m_control.calls, "PauseForMenu"), step.pauses);
            EXPECT_EQ(has(m_control.calls, "ContinueAfterMenu"), step.continues);
            EXPECT_EQ(has(m_control.calls, "Center"), step.centres);
            EXPECT_EQ(scene.IsMenu(), step.to.GetBool(SceneIsMenu));
        }
        m_control.scene = &m_scene;
    }
}

// A change asked for while one runs (an end or beginning action's) follows it whole.
TEST_F(SceneChangeTest, AChangeDuringAChangeIsQueuedBehindIt) {
    SetEffect(0, 0);
    const TQuorvellanObject a = AddScene("A");
    const TQuorvellanObject b = AddScene("B");
    const TQuorvellanObject c = AddScene("C");
    Show(a, 0);
    m_control.whileDrawing = [&] {
        m_scene.ShowScene(c, 0);
        // Not yet: the running change has not ended.
        EXPECT_EQ(m_db.GetGameObject().GetLink(GameCurrentScene), b);
    };
    const TCalls calls = Show(b, 0);
    const auto at = [&](const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) - calls.begin();
    };
    ASSERT_LT(at("Draw C 1"), long(calls.size()));
    const long firstClick = at("DropClick");
    EXPECT_LT(at("Draw B 1"), firstClick);
    EXPECT_LT(firstClick, at("HandOverMusic C"));
    EXPECT_EQ(m_db.GetGameObject().GetLink(GameCurrentScene), c);
    EXPECT_FALSE(m_scene.IsChanging());
    EXPECT_FALSE(m_scene.IsFaded());
}

}  // namespace
