/*
 * Drives action parts through the running game and checks their effects from outside. Each test
 * builds an action in the loaded database with NewAction and AddPart, hands it to StartAction, and
 * then steps it with ExecuteRunningActions. Results are read back from the game control, from
 * database objects and from the call log of the recording sound system. TakeCalls empties that
 * log, so every check sees only the calls made since the previous one.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/cursor_control/cursor_control.h"
#include "app/loaded_game.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/actions/action_command_ids.h"
#include "scene/actions/g_action.h"
#include "scene/actions/running_actions.h"
#include "scene/interfaces/g_interface.h"
#include "support/recording_sound_interface.h"

namespace {

// The fixture game started, with a recording sound system; the test writes an action into
// its database and lets the game control run it.
class GameControlActionPartsTest : public testing::Test {
protected:
    // The recorder goes in before loading, so that it also receives the calls made while the game
    // starts; the last line discards those. The control owns the recorder after the move, which is
    // why the raw pointer is taken first and is valid only as long as the game.
    void SetUp() override {
        auto recording = std::make_unique<TRecordingSoundInterface>();
        sound = recording.get();
        game.Control().SetSoundInterface(std::move(recording));
        ASSERT_TRUE(game.LoadAndInit());
        game.Control().StartGame();
        sound->TakeCalls();
    }
    // Running actions are kept outside the fixture, so they are deleted here while the game they
    // refer to still exists.
    void TearDown() override { DeleteRunningActions(); }

    TQuorvellanObject Object(int32_t tableId, int32_t id) {
        TQuorvellanObject object;
        game.Game().GetObject({id, tableId}, object, false);
        return object;
    }
    // Parts run in the order they are added. An empty link is left unset, and i, i2 and i3 land in
    // ActionPartInt, ActionPartAltInt and ActionPartAltInt2.
    void AddPart(TQuorvellanObject& action, int32_t command, const TQuorvellanObject& link,
                 int32_t i = 0, int32_t i2 = 0, int32_t i3 = 0, const std::string& path = "") {
        TQuorvellanObject part;
        game.Game().CreateObject(part, eActionParts, action, ActionActionParts);
        part.SetInt(ActionPartCommand, command, eWriteQuiet);
        if (!link.IsEmpty()) part.SetLink(ActionPartLink, link, false);
        part.SetInt(ActionPartInt, i, eWriteQuiet);
        part.SetInt(ActionPartAltInt, i2, eWriteQuiet);
        part.SetInt(ActionPartAltInt2, i3, eWriteQuiet);
        part.SetPath(ActionPartPath, path, eWriteQuiet);
    }
    TQuorvellanObject NewAction() {
        TQuorvellanObject action;
        game.Game().CreateObject(action, eActions, game.GameObject(), GameActions);
        return action;
    }

    TQuorvellanObject hall() { return game.Control().GetScene(); }

    TLoadedGame game;
    TRecordingSoundInterface* sound = nullptr;
};

TEST_F(GameControlActionPartsTest, PartsReachTheSoundCursorDialogAndInterfacesOfTheGame) {
    TQuorvellanObject hall = game.Control().GetScene();
    // Backslash and capital differ from the path in the sound volume part below, yet both must
    // name the same sound. As the scene's music it is scaled by the music volume: 50 percent of 40
    // gives the expected 20.
    hall.SetPath(SceneBackgroundMusic, "sfx\\Loading.wav", eWriteQuiet);
    TQuorvellanObject dialog;
    game.Game().CreateObject(dialog, eDialogs, Object(eCharacters, 0), CharacterDialogs);
    TQuorvellanObject action = NewAction();
    AddPart(action, eCmdSetVolume, {}, 1, 0, 40);
    AddPart(action, eCmdSetSoundVolume, {}, 50, 0, 0, "sfx/loading.wav");
    AddPart(action, eCmdShowDialog, dialog);
    AddPart(action, eCmdSetCursor, Object(eCursors, 1));
    AddPart(action, eCmdShowHideInterface, Object(eInterfaceClasses, 0), 1);
    ASSERT_NE(StartAction(action), nullptr);
    ExecuteRunningActions();

    EXPECT_EQ(sound->GetMusicVolume(), 40);
    EXPECT_EQ(sound->TakeCalls(),
              (std::vector<std::string>{"SetKindVolumes 40 -1 -1",
                                        "SetVolumePan sfx/loading.wav volume=20 pan=0 kind=0"}));
    EXPECT_EQ(game.Control().GetCursorControl()->GetCurrentCursorId(), 1);
    EXPECT_FALSE(Object(eInterfaces, 0).GetBool(InterfaceVisible));
    EXPECT_TRUE(Object(eInterfaces, 1).GetBool(InterfaceVisible));
    EXPECT_TRUE(game.Control().GetDialog().IsShown());
}

TEST_F(GameControlActionPartsTest, ASpokenTextHoldsTheActionUntilItIsSkipped) {
    TQuorvellanObject text;
    game.Game().CreateObject(text, eTexts, TQuorvellanObject(), -1);
    TQuorvellanObjectList entries;
    text.GetLinks(TextAll, 0, entries);
    // Every language entry gets the words, so the text is not empty whichever language is current.
    for (size_t i = 0; i < entries.Count(); ++i) {
        entries[i].SetString(TextLanguageText, "Hello there", eWriteQuiet);
    }
    TQuorvellanObject value;
    game.Game().CreateObject(value, eValues, hall(), SceneValues);
    value.SetInt(ValueInt, 0, eWriteQuiet);
    TQuorvellanObject action = NewAction();
    AddPart(action, eCmdDisplayText, text, 0);
    AddPart(action, eCmdSetValue, value, 0, 1);
    ASSERT_NE(StartAction(action), nullptr);
    ExecuteRunningActions();
    ASSERT_TRUE(game.Control().IsTextShown(text));
    // The clock never advances here, so the text cannot time out: a second pass must leave the
    // value at 0, and only the skip lets the next part set it to 1.
    ExecuteRunningActions();
    EXPECT_EQ(value.GetInt(ValueInt), 0);
    game.Control().SkipCurrentText();
    ExecuteRunningActions();
    EXPECT_FALSE(game.Control().IsTextShown(text));
    EXPECT_EQ(value.GetInt(ValueInt), 1);
}

TEST_F(GameControlActionPartsTest, AVideoPausesOrReleasesTheSoundsAndTheyComeBackByTheMode) {
    struct TCase {
        int handling;
        std::vector<std::string> calls;
    };
    // The mode travels in i2. Mode 2 releases the sounds, so no ResumeAll follows; the other modes
    // listed pair PauseAll with ResumeAll.
    const std::vector<TCase> cases{{0, {"PauseAll", "ResumeAll"}},
                                   {1, {"PauseAll", "ResumeAll"}},
                                   {2, {"ReleaseAll"}},
                                   {5, {"PauseAll", "ResumeAll"}}};
    for (const TCase& c : cases) {
        TQuorvellanObject action = NewAction();
        AddPart(action, eCmdPlayVideo, {}, 0, c.handling, 0, "intro.ogv");
        ASSERT_NE(StartAction(action), nullptr);
        ExecuteRunningActions();
        EXPECT_EQ(sound->TakeCalls(), c.calls) << c.handling;
    }
}

TEST_F(GameControlActionPartsTest, AVideoThatCannotPlayLeavesNoSoundPaused) {
    game.Control().SetVideosEnabled(false);
    TQuorvellanObject action = NewAction();
    AddPart(action, eCmdPlayVideo, {}, 1, 0, 0, "intro.ogv");
    ASSERT_NE(StartAction(action), nullptr);
    ExecuteRunningActions();
    // With videos disabled PauseAll is never called, but ResumeAll still is.
    EXPECT_EQ(sound->TakeCalls(), (std::vector<std::string>{"ResumeAll"}));
}

}  // namespace
