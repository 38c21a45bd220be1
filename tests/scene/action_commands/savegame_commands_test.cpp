/*
 * Runs parts that save, load and delete savegames, run scripts or scroll the slots, and checks the
 * running action and the calls the control records. Hooks on the control run at the moment of a
 * save or load. The first fixture notes there how the action stood, since it may have moved on by
 * the time RunParts returns; the round-trip fixture writes and reads real files. A marking part
 * behind a save or load shows whether the pass went on.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/printf.h>
#include <gtest/gtest.h>

#include "base/trace_flags.h"
#include "model/xml/xml_file_writer.h"
#include "scene/action_commands/action_command_fixture.h"
#include "scene/actions/action_command_ids.h"
#include "support/log_capture.h"
#include "support/temp_directory.h"

namespace {

using TCalls = std::vector<std::string>;

// How the running action stood while the game control saved it.
struct TSavedState {
    int32_t partIndex = -2;
    bool finished = false;
};

class SavegameCommandsTest : public testing::Test {
protected:
    SavegameCommandsTest() : marker(game.Value("Marker", 0)) {
        game.Control().onSave = [this](int) {
            // Takes the action at the end of the running list for the one that is saving, so a
            // test must not have a later one running.
            TGAction* action = GetRunningAction(CountRunningActions() - 1);
            saved.push_back({action->GetPartIndex(), action->IsFinished()});
        };
    }

    TPartFields Mark() const { return {.command = eCmdSetValue, .l = marker, .i = 0, .i2 = 1}; }
    bool Marked() const { return marker.GetInt(ValueInt) == 1; }
    std::string Id(TGAction* action) const {
        return std::to_string(action->GetDataAction().GetId().objectId);
    }

    TActionCommandFixture game;
    TQuorvellanObject marker;
    std::vector<TSavedState> saved;
};

TEST_F(SavegameCommandsTest, AnAutosaveResumingAfterThePartStoresTheNextPartAndGoesOn) {
    TGAction* action = game.RunParts({Mark(),
                                      {.command = eCmdLoadSaveAutosave, .i = 1, .i2 = 7, .i3 = 1},
                                      Mark()});
    EXPECT_EQ(game.Control().TakeCalls(), (TCalls{"SaveSavegameSlot 7"}));
    ASSERT_EQ(saved.size(), 1u);
    // The save is part 1 of 0 to 2. The stored index is already 2, so a loaded game goes on with
    // the last part and does not save again.
    EXPECT_EQ(saved[0].partIndex, 2);
    EXPECT_FALSE(saved[0].finished);
    EXPECT_TRUE(action->IsFinished()) << "the pass ran on to the end";
}

TEST_F(SavegameCommandsTest, AnAutosaveAsLastPartOrWithoutTheActionSavesItFinished) {
    // The part after this only one would be 1, which is past the end, so the action is stored as
    // finished although i3 is 1.
    game.RunParts({{.command = eCmdLoadSaveAutosave, .i = 1, .i2 = 0, .i3 = 1}});
    TGAction* action = game.RunParts({{.command = eCmdLoadSaveAutosave, .i = 1, .i2 = 99, .i3 = 0},
                                      {.command = eCmdWait, .i = 100},
                                      Mark()});
    EXPECT_EQ(game.Control().TakeCalls(), (TCalls{"SaveSavegameSlot 0", "SaveSavegameSlot 99"}));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].partIndex, 1);
    EXPECT_TRUE(saved[0].finished);
    // Left out by i3 = 0, the action is stored as finished. That holds only for the save:
    // afterwards the live action is unfinished again and waits at part 1, where a lasting end
    // would have cut it short.
    EXPECT_EQ(saved[1].partIndex, 0);
    EXPECT_TRUE(saved[1].finished);
    EXPECT_FALSE(action->IsFinished()) << "the action goes on after the save";
    EXPECT_EQ(action->GetPartIndex(), 1);
}

TEST_F(SavegameCommandsTest, SavingTheGameEndsTheActionUnlessI2AsksToGoOn) {
    TGAction* goesOn =
        game.RunParts({{.command = eCmdLoadSaveGame, .i = 1, .i2 = 1}, {.command = eCmdWait}});
    EXPECT_FALSE(goesOn->IsFinished());
    StopAction(goesOn->GetDataAction(), true);
    TGAction* ends = game.RunParts({{.command = eCmdLoadSaveGame, .i = 1, .i2 = 0}, Mark()});
    EXPECT_EQ(game.Control().TakeCalls(), (TCalls{"SaveSavegameSlot -1", "SaveSavegameSlot -1"}));
    ASSERT_EQ(saved.size(), 2u);
    // i2 = 1 stores the next part, 1, in an unfinished action. i2 = 0 has the action finished
    // before the save is made, and Mark is not reached.
    EXPECT_EQ(saved[0].partIndex, 1);
    EXPECT_FALSE(saved[0].finished);
    EXPECT_TRUE(saved[1].finished);
    EXPECT_TRUE(ends->IsFinished());
    EXPECT_FALSE(Marked());
}

TEST_F(SavegameCommandsTest, ALoadEndsThePassAndTheAction) {
    TGAction* autoload =
        game.RunParts({{.command = eCmdLoadSaveAutosave, .i = 0, .i2 = 4}, Mark()});
    TGAction* load = game.RunParts({{.command = eCmdLoadSaveGame, .i = 0}, Mark()});
    EXPECT_EQ(game.Control().TakeCalls(), (TCalls{"LoadSavegameSlot 4", "LoadSavegameSlot -1"}));
    EXPECT_TRUE(autoload->IsFinished());
    EXPECT_TRUE(load->IsFinished());
    EXPECT_FALSE(Marked());
}

// A slot that cannot be loaded ends the pass and the action all the same, with a warning:
// the parts after a load were never meant to run on the game as it was before it.
TEST_F(SavegameCommandsTest, ASlotThatCannotBeLoadedEndsThePassAndTheActionWithAWarning) {
    game.Control().loadSucceeds = false;
    // The warnings hold %s for the data id, which is known only once the action has been made.
    const struct {
        TPartFields load;
        const char* call;
        const char* warning;
    } cases[] = {
        {{.command = eCmdLoadSaveGame, .i = 0}, "LoadSavegameSlot -1",
         "'Load/Save game' action part of action 'Act' (data id: %s) could not load the "
         "savegame of slot -1."},
        {{.command = eCmdLoadSaveAutosave, .i = 0, .i2 = 12}, "LoadSavegameSlot 12",
         "'Load/Save autosave' action part of action 'Act' (data id: %s) could not load the "
         "savegame of slot 12."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        marker.SetInt(ValueInt, 0, eWriteQuiet);
        TLogCapture log;
        // The wait of 100 would keep an action that wrongly went on unfinished, so IsFinished
        // below can tell it from one that was ended.
        TGAction* action = game.RunParts({c.load, Mark(), {.command = eCmdWait, .i = 100}});
        EXPECT_EQ(game.Control().TakeCalls(), (TCalls{c.call}));
        EXPECT_TRUE(action->IsFinished());
        EXPECT_FALSE(Marked()) << "no part after the load ran";
        EXPECT_EQ(log.Lines(), (TCalls{"Warning: " + fmt::sprintf(c.warning, Id(action))}));
    }
}

TEST_F(SavegameCommandsTest, ALoadThatFailedHalfWayEndsTheActionWhoseStateWentWithIt) {
    // Empties the savegame tables before reporting failure, like a load that breaks off halfway.
    // The part then returns to an action whose stored state is gone, and the action must still
    // count as finished.
    game.Control().onLoad = [this](int) {
        game.Db().ClearSaveGameTables();
        return false;
    };
    TLogCapture log;
    TGAction* action = game.RunParts({{.command = eCmdLoadSaveGame, .i = 0}, Mark()});
    EXPECT_TRUE(action->IsFinished());
    EXPECT_FALSE(Marked());
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(SavegameCommandsTest, SlotsOutsideTheBookmarksAreRefused) {
    TLogCapture log;
    // The autosave parts and a delete with i = 1 take their slot from i2 and accept 0 to 99; a
    // delete with i = 0 ignores i2 and passes -1. A refused part is skipped and the action goes
    // on, even when it is a load, unlike a load that was tried and failed.
    TGAction* action = game.RunParts({{.command = eCmdLoadSaveAutosave, .i = 1, .i2 = 100},
                                      {.command = eCmdLoadSaveAutosave, .i = 0, .i2 = -1},
                                      {.command = eCmdDeleteSavegame, .i = 1, .i2 = -3},
                                      {.command = eCmdDeleteSavegame, .i = 1, .i2 = 42},
                                      {.command = eCmdDeleteSavegame, .i = 0, .i2 = 42},
                                      Mark()});
    EXPECT_EQ(game.Control().TakeCalls(), (TCalls{"DeleteSavegame 42", "DeleteSavegame -1"}));
    EXPECT_TRUE(Marked());
    const std::string id = Id(action);
    EXPECT_EQ(log.Lines(),
              (TCalls{"Warning: 'Load/Save autosave' action part of action 'Act' (data id: " + id +
                          ") was not executed because slot 100 is not between 0 and 99.",
                      "Warning: 'Load/Save autosave' action part of action 'Act' (data id: " + id +
                          ") was not executed because slot -1 is not between 0 and 99.",
                      "Warning: 'Delete savegame' action part of action 'Act' (data id: " + id +
                          ") was not executed because slot -3 is not between 0 and 99."}));
}

TEST_F(SavegameCommandsTest, WhileTheSceneIsFadedSavesAndLoadsAreRefused) {
    TTraceFlags::Set(eTraceActions);
    TQuorvellanObject room = game.SceneData();
    // The test does not run this action itself: leaving the room through ShowScene does, while the
    // scene is faded. Both savegame parts are refused, and the pass still reaches Mark.
    TQuorvellanObject leave = game.Action({{.command = eCmdLoadSaveAutosave, .i = 1, .i2 = 3},
                                           {.command = eCmdLoadSaveGame, .i = 0},
                                           Mark()},
                                          "Leave", room);
    leave.SetInt(ActionExecutionType, 32, eWriteQuiet);
    TLogCapture log;
    game.Scene().ShowScene(game.Make(eScenes, GameSceneLinks, "Hall"), 0);
    TTraceFlags::Clear(eTraceActions);
    EXPECT_TRUE(game.Control().TakeCalls().empty());
    EXPECT_TRUE(Marked());
    const std::string id = std::to_string(leave.GetId().objectId);
    TCalls warnings;
    for (const std::string& line : log.Lines()) {
        if (line.find("faded") != std::string::npos) warnings.push_back(line);
    }
    EXPECT_EQ(warnings,
              (TCalls{"Warning: 'Load/Save autosave' action part of action 'Leave' (data id: " +
                          id + ") was not executed because scene is currently faded.",
                      "Warning: 'Load/Save game' action part of action 'Leave' (data id: " + id +
                          ") was not executed because scene is currently faded."}));
}

// The game control writes and reads real savegames of the test's game, one file per slot.
class SavegameRoundTripTest : public SavegameCommandsTest {
protected:
    SavegameRoundTripTest() {
        game.Control().onSave = [this](int slot) {
            // Puts the running actions into the game's tables first, or the file would not hold
            // how they stand now.
            PrepareRunningActionsForSave();
            TXMLFileWriter writer;
            ASSERT_TRUE(game.Db().SaveGame(writer, File(slot)));
            dir.Write(Name(slot), std::string(writer.GetText()));
        };
        game.Control().onLoad = [this](int slot) {
            if (!game.Db().LoadSaveGame(File(slot), dir.Path())) return false;
            // Rebuilds the running actions from the tables just read, so it has to come after
            // LoadSaveGame and is left out when that fails.
            LoadRunningActions();
            return true;
        };
    }
    static std::string Name(int slot) { return "slot" + std::to_string(slot) + ".xml"; }
    std::string File(int slot) const { return dir.File(Name(slot)); }

    TTempDirectory dir;
};

// Loaded, the action goes on after its save part: it neither saves again nor repeats the
// parts before.
TEST_F(SavegameRoundTripTest, AnAutosaveLoadedGoesOnAfterTheSavePart) {
    TQuorvellanObject coins = game.Value("Coins", 0);
    // Coins go from 0 to 1 and then to 11; the file is written in between and holds 1.
    game.RunParts({{.command = eCmdSetValue, .l = coins, .i = 1, .i2 = 1},
                   {.command = eCmdLoadSaveAutosave, .i = 1, .i2 = 1, .i3 = 1},
                   {.command = eCmdSetValue, .l = coins, .i = 1, .i2 = 10}});
    EXPECT_EQ(coins.GetInt(ValueInt), 11);
    RemoveFinishedActions();
    game.RunParts({{.command = eCmdLoadSaveAutosave, .i = 0, .i2 = 1}});
    RemoveFinishedActions();
    // The load put coins back to 1, and the resumed action adds its last 10 to make 11. Repeating
    // the first part as well would give 12, and not resuming at all would leave 1.
    game.Pass();
    EXPECT_EQ(coins.GetInt(ValueInt), 11);
    EXPECT_EQ(game.Control().TakeCalls(), (TCalls{"SaveSavegameSlot 1", "LoadSavegameSlot 1"}));
    EXPECT_EQ(CountRunningActions(), 0u);
}

// Saved without the action, the load does not bring it back; its own pass went on.
TEST_F(SavegameRoundTripTest, AnAutosaveWithoutTheActionLeavesItOutOfTheLoadedGame) {
    TQuorvellanObject coins = game.Value("Coins", 0);
    game.RunParts({{.command = eCmdSetValue, .l = coins, .i = 1, .i2 = 1},
                   {.command = eCmdLoadSaveAutosave, .i = 1, .i2 = 2, .i3 = 0},
                   {.command = eCmdSetValue, .l = coins, .i = 1, .i2 = 10}});
    EXPECT_EQ(coins.GetInt(ValueInt), 11);
    RemoveFinishedActions();
    game.RunParts({{.command = eCmdLoadSaveAutosave, .i = 0, .i2 = 2}});
    RemoveFinishedActions();
    game.Pass();
    // The file holds 1, from before the last part. The action was stored as finished, so the pass
    // adds nothing, where a resumed action would have made it 11.
    EXPECT_EQ(coins.GetInt(ValueInt), 1);
    EXPECT_EQ(CountRunningActions(), 0u);
}

TEST_F(SavegameCommandsTest, ScriptsRunWithTheActiveActionAndTheEditorsLineBreaks) {
    TQuorvellanObject script = game.Make(eScripts, GameScriptLinks, "Greet");
    script.SetString(ScriptScript, "a = 1<br/>b = 2<br/><br/>", eWriteQuiet);
    // Each break tag becomes a newline, also the two at the end of the script. A script part
    // without a script makes no call, but a string part without text still does, so four parts
    // give three calls.
    TGAction* action = game.RunParts({{.command = eCmdExecuteScript, .l = script},
                                      {.command = eCmdExecuteScript},
                                      {.command = eCmdExecuteScriptString, .s = "print(1)<br/>"},
                                      {.command = eCmdExecuteScriptString}});
    const std::string active = std::to_string(action->GetId().objectId);
    EXPECT_EQ(game.Control().TakeCalls(),
              (TCalls{"RunActionScript currentAction=" + active + " script=a = 1\nb = 2\n\n",
                      "RunActionScript currentAction=" + active + " script=print(1)\n",
                      "RunActionScript currentAction=" + active + " script="}));
}

TEST_F(SavegameCommandsTest, ScrollSavegamesScrollsTheMenusSlots) {
    TQuorvellanObject menu = game.Make(eScenes, GameSceneLinks, "Load");
    menu.SetBool(SceneIsMenu, true, eWriteQuiet);
    // Two areas for the three savegames below leave the offsets 0 and 1. The menu opens at the end
    // of the list, at 3 - 2 = 1.
    menu.SetRects(SceneSavegameAreas, {{0, 0, 50, 40}, {60, 0, 50, 40}}, eWriteQuiet);
    menu.SetInt(SceneSavegameScrollStep, 1, eWriteQuiet);
    // Set before ShowScene, because the offset is already worked out when the menu is shown.
    game.Control().savegameNumbers = {1, 3, 7};
    game.Scene().ShowScene(menu, 0);
    EXPECT_EQ(game.Scene().GetSavegameScrollOffset(), 1);
    // i = 1 scrolls back by the step of 1, and i = 0 scrolls forward again.
    game.RunParts({{.command = eCmdScrollSavegames, .i = 1}});
    EXPECT_EQ(game.Scene().GetSavegameScrollOffset(), 0);
    game.RunParts({{.command = eCmdScrollSavegames, .i = 0}});
    EXPECT_EQ(game.Scene().GetSavegameScrollOffset(), 1);
}

}  // namespace
