#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/cursor_control/cursor_control.h"
#include "app/loaded_game.h"
#include "app/shell/long_press_time.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_text.h"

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

}  // namespace
