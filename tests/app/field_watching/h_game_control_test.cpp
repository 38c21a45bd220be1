#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cursor_control/cursor_control.h"
#include "app/loaded_game.h"
#include "app/shell/main_loop_target.h"
#include "app/shell/long_press_time.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_text.h"
#include "support/recording_sound_interface.h"

namespace {

class FieldWatchingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_game.LoadAndInit());
        m_game.Control().RegisterHandler();
    }

    TQuorvellanObject Object(int32_t table, int32_t id) {
        TQuorvellanObject object;
        EXPECT_TRUE(m_game.Game().GetObject({id, table}, object, true));
        return object;
    }

    TLogCapture m_log{eLogWarning};
    TLoadedGame m_game;
};

TEST_F(FieldWatchingTest, EachWatchedFieldReachesItsHandler) {
    THGameControl& control = m_game.Control();
    TCursorControl& cursor = *control.GetCursorControl();
    struct TCase {
        const char* name;
        std::function<void(TQuorvellanObject&)> write;
        std::function<bool()> effect;
    };
    const std::vector<TCase> cases = {
        {"scroll speed", [](auto& g) { g.SetInt(GameScrollSpeed, 500, eWriteSet); },
         [&] { return control.GetScrollSpeed() == 0.5f; }},
        {"hold time", [](auto& g) { g.SetInt(GameHoldTime, 900, eWriteSet); },
         [] { return LongPressTime::Get() == 900; }},
        {"language", [&](auto& g) { g.SetLink(GameStandardLanguage, Object(eLanguages, 1), true); },
         [] { return GetCurrentLanguageId() == 1; }},
        {"hide cursor", [](auto& g) { g.SetBool(GameHideCursor, true, eWriteSet); },
         [&] { return !cursor.IsVisible(); }},
        {"show cursor", [](auto& g) { g.SetBool(GameHideCursor, false, eWriteSet); },
         [&] { return cursor.IsVisible(); }},
        {"current text", [&](auto& g) { g.SetLink(GameCurrentText, Object(eScenes, 0), true); },
         [&] { return !cursor.IsVisible(); }},
        {"no current text", [](auto& g) { g.ClearLink(GameCurrentText, true); },
         [&] { return cursor.IsVisible(); }},
        {"quake force", [](auto& g) { g.SetInt(GameQuakeForce, 4, eWriteSet); },
         [&] { return !control.IsQuakeActive(); }},
        {"quake", [](auto& g) { g.SetBool(GameQuake, true, eWriteSet); },
         [&] { return control.IsQuakeActive(); }},
        {"quake off", [](auto& g) { g.SetBool(GameQuake, false, eWriteSet); },
         [&] { return !control.IsQuakeActive(); }},
        {"active command Use",
         [&](auto& g) { g.SetLink(GameActiveCommand, Object(eButtons, 0), true); },
         [&] { return cursor.GetCurrentCursorId() == 1; }},
        {"active command Look",
         [&](auto& g) { g.SetLink(GameActiveCommand, Object(eButtons, 1), true); },
         [&] {
             return cursor.GetCurrentCursorId() == 0 &&
                    Object(eInterfaces, 0).GetLink(InterfaceActiveCommand) == Object(eButtons, 1);
         }},
        {"scroll character",
         [&](auto& g) { g.SetLink(GameScrollCharacter, Object(eCharacters, 1), true); },
         [&] { return control.GetScrollCharacter()->GetName() == "Sidekick"; }},
        {"current character",
         [&](auto& g) { g.SetLink(GameCurrentCharacter, Object(eCharacters, 1), true); },
         [&] { return control.GetCurrentCharacter()->GetName() == "Sidekick"; }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TQuorvellanObject game = m_game.GameObject();
        c.write(game);
        EXPECT_TRUE(c.effect());
    }
}

TEST_F(FieldWatchingTest, QuietWritesAndWritesBeforeRegistrationReachNoHandler) {
    TQuorvellanObject game = m_game.GameObject();
    game.SetInt(GameHoldTime, 1234, eWriteQuiet);
    game.SetBool(GameHideCursor, true, eWriteQuiet);
    EXPECT_NE(LongPressTime::Get(), 1234);
    EXPECT_TRUE(m_game.Control().GetCursorControl()->IsVisible());

    TLoadedGame unregistered;
    ASSERT_TRUE(unregistered.LoadAndInit());
    unregistered.GameObject().SetBool(GameQuake, true, eWriteSet);
    EXPECT_FALSE(unregistered.Control().IsQuakeActive());
}

// The fixture game started on its hall, its sound recorded, its scenes changing without a
// fade: what a write of a watched field shows on the screen and plays.
class FieldEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto sound = std::make_unique<TRecordingSoundInterface>();
        m_sound = sound.get();
        m_game.Control().SetSoundInterface(std::move(sound));
        ASSERT_TRUE(m_game.LoadAndInit());
        m_game.Control().RegisterHandler();
        m_game.Control().StartGame();
        m_game.GameObject().SetInt(GameFadeEffect, 0, eWriteQuiet);
    }

    TQuorvellanObject Object(int32_t table, int32_t id) {
        TQuorvellanObject object;
        EXPECT_TRUE(m_game.Game().GetObject({id, table}, object, true));
        return object;
    }
    // The draw calls of one frame.
    std::vector<std::string> Frame() {
        m_game.Renderer().ClearCalls();
        m_game.Control().DrawFrame(true);
        return m_game.Renderer().Calls();
    }
    // What the frame draws first, the scene's background: its part of the picture and where
    // on the screen, as "(x,y,w,h)->(x,y,w,h)".
    std::string Background() {
        for (const std::string& call : Frame()) {
            const size_t at = call.find('(');
            if (call.starts_with("DrawGraphics") && at != std::string::npos) {
                return call.substr(at, call.find(' ', at) - at);
            }
        }
        return "";
    }
    // Whether a frame draws the panel, 320 x 40, at the bottom of the game.
    bool PanelDrawn() {
        const std::vector<std::string> calls = Frame();
        return std::any_of(calls.begin(), calls.end(), [](const std::string& call) {
            return call.find("(0,0,320,40)->(0,200,320,40)") != std::string::npos;
        });
    }
    bool Played(const std::string& start) {
        const std::vector<std::string> calls = m_sound->TakeCalls();
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string& call) { return call.starts_with(start); });
    }

    TLogCapture m_log{eLogWarning};
    TLoadedGame m_game;
    TRecordingSoundInterface* m_sound = nullptr;
};

constexpr int kHall = 0;
constexpr int kGallery = 700;

// The scene written as the current one is shown at once, with its music and its beginning
// action; the characters stay where they are.
TEST_F(FieldEffectsTest, TheSceneWrittenAsTheCurrentOneIsShownWithItsMusic) {
    ASSERT_EQ(Background(), "(0,0,32,24)->(0,0,32,24)");
    m_sound->TakeCalls();
    m_game.GameObject().SetLink(GameCurrentScene, Object(eScenes, kGallery), true);
    EXPECT_TRUE(m_game.Control().GetScene() == Object(eScenes, kGallery));
    EXPECT_EQ(Background(), "(0,0,320,240)->(0,0,320,240)");
    const std::vector<std::string> calls = m_sound->TakeCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        "Play sfx/gallery.wav volume=80 pan=0 loop=1 keep=0 fadeIn=1 kind=0"),
              calls.end());
    EXPECT_NE(std::find_if(calls.begin(), calls.end(),
                           [](const std::string& call) {
                               return call.starts_with("Play sfx/gallery_enter.wav");
                           }),
              calls.end());
    EXPECT_EQ(m_game.Control().GetCurrentCharacter()->GetLink(CharacterScene).GetName(), "Hall");

    m_game.GameObject().SetLink(GameCurrentScene, Object(eScenes, kHall), true);
    EXPECT_EQ(Background(), "(0,0,32,24)->(0,0,32,24)");
    EXPECT_TRUE(Played("FadeOut sfx/gallery.wav"));
}

// A scroll position written by an action moves the view there at once, kept within the
// scene; the next frame keeps it there.
TEST_F(FieldEffectsTest, AWrittenScrollPositionMovesTheViewWithinTheScene) {
    m_game.GameObject().SetLink(GameCurrentScene, Object(eScenes, kGallery), true);
    const struct {
        TPoint written;
        const char* background;
    } cases[] = {
        {{200, 0}, "(200,0,320,240)->(0,0,320,240)"},
        {{1000, 50}, "(320,0,320,240)->(0,0,320,240)"},
        {{-5, -5}, "(0,0,320,240)->(0,0,320,240)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.background);
        m_game.GameObject().SetPoint(GameScrollPosition, c.written, eWriteSet);
        EXPECT_EQ(Background(), c.background);
        m_game.Clock().Advance(20);
        m_game.Control().Update();
        EXPECT_EQ(Background(), c.background);
    }
}

// Hiding the interfaces, as a cutscene does, gives the scene the whole game: the panel
// docked at the bottom is neither drawn nor found under the pointer, and the scene is seen
// to the bottom of the game. Shown again, the panel takes its room back.
TEST_F(FieldEffectsTest, HiddenInterfacesLeaveTheSceneTheWholeGameUntilShownAgain) {
    m_game.GameObject().SetLink(GameCurrentScene, Object(eScenes, kGallery), true);
    Object(eInterfaces, 500).SetInt(InterfaceDisplacement, 1, eWriteSet);
    ASSERT_EQ(Background(), "(0,0,320,200)->(0,0,320,200)");
    ASSERT_TRUE(PanelDrawn());
    const struct {
        bool hidden;
        const char* background;
        bool panel;
    } steps[] = {
        {true, "(0,0,320,240)->(0,0,320,240)", false},
        {false, "(0,0,320,200)->(0,0,320,200)", true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.hidden);
        m_game.GameObject().SetBool(GameHideInterfaces, step.hidden, eWriteSet);
        EXPECT_EQ(Background(), step.background);
        EXPECT_EQ(PanelDrawn(), step.panel);
        m_game.Control().DispatchMouseEvent(eMouseMove, {25, 220});
        EXPECT_EQ(m_game.GameObject().GetLink(GameCurrentObject).GetName(),
                  step.panel ? "Use" : "");
        m_game.Control().DispatchMouseEvent(eMouseMove, {160, 60});
    }
}

// The object an action saved is the one the action text names, wherever the pointer is,
// until the field is cleared; a saved object that is not on the scene names none, and a
// write without notification changes nothing. No command is chosen: the text is the name.
TEST_F(FieldEffectsTest, TheSavedObjectIsTheOneTheActionTextNames) {
    m_game.Control().DispatchMouseEvent(eMouseMove, {170, 135});
    ASSERT_EQ(m_game.Control().GetObjectEvent()->GetActionText(), "Chest");
    m_game.Control().DispatchMouseEvent(eMouseMove, {120, 80});
    ASSERT_EQ(m_game.Control().GetObjectEvent()->GetActionText(), "");
    TQuorvellanObject game = m_game.GameObject();
    const TQuorvellanObject chest = Object(eObjects, 503);
    const struct {
        const char* what;
        std::function<void()> write;
        const char* text;
    } steps[] = {
        {"the chest saved", [&] { game.SetLink(GameSavedObject, chest, true); }, "Chest"},
        {"cleared", [&] { game.ClearLink(GameSavedObject, true); }, ""},
        {"the chest saved quietly", [&] { game.SetLink(GameSavedObject, chest, false); }, ""},
        {"the gallery's entrance saved",
         [&] { game.SetLink(GameSavedObject, Object(eObjects, 700), true); }, ""},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.write();
        EXPECT_EQ(m_game.Control().GetObjectEvent()->GetActionText(), step.text);
    }
}

}  // namespace
