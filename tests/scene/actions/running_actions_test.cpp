/*
 * Drives the list of running actions through starting, stopping, the menu pause, the preparation
 * of a savegame and the printed listing, on a clock that moves when a test advances it. The parts
 * of an action leave numbers in fixture.marks, so the marks tell which parts ran and in what
 * order, while a wait keeps an action open. StartAction puts an action on the list without running
 * its parts; fixture.Run and fixture.Frame make the pass that runs them. A stopped action is
 * finished at once but stays listed until the finished ones are removed.
 */
#include <gtest/gtest.h>

#include "base/trace_flags.h"
#include "scene/actions/action_fixture.h"
#include "scene/menu_pause/menu_pause_timer.h"
#include "support/log_capture.h"

namespace {

// Starting an action that already runs gives back the running instance and creates no second
// active object. Once stopped it no longer blocks a start, so the next one makes a new instance
// even while the old one is still listed.
TEST(RunningActionsTest, AnActionRunsOnceAtATimeAndAgainOnceStopped) {
    TActionFixture fixture;
    const TQuorvellanObject action = fixture.AddAction("a", {{eCmdWait, 100}});
    TGAction* first = StartAction(action);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "a");
    EXPECT_EQ(first->GetLink(ActionSavedObject), action);
    EXPECT_EQ(StartAction(action), first);
    EXPECT_EQ(fixture.ActiveObjectCount(), 1);

    StopAction(action, true);
    EXPECT_TRUE(first->IsFinished());
    TGAction* second = StartAction(action);
    EXPECT_NE(second, first);
    EXPECT_EQ(CountRunningActions(), 2u);
    // Two instances of the same action are listed up to here; the removal drops the finished one
    // together with its active object, which moves the second to index 0.
    RemoveFinishedActions();
    EXPECT_EQ(CountRunningActions(), 1u);
    EXPECT_EQ(fixture.ActiveObjectCount(), 1);
    EXPECT_EQ(GetRunningAction(0), second);

    // This stop is given the active object, the one above the data action; either ends the
    // instance.
    StopAction(*second, false);
    RemoveFinishedActions();
    EXPECT_EQ(CountRunningActions(), 0u);
    EXPECT_EQ(fixture.ActiveObjectCount(), 0);
    EXPECT_EQ(StartAction(TQuorvellanObject()), nullptr);
}

// The started action gets as far as its own wait within the same call of Run, so 2 is marked and 3
// is not.
TEST(RunningActionsTest, AnActionStartedByAPartRunsInTheSameFrame) {
    TActionFixture fixture;
    const TQuorvellanObject started = fixture.AddAction("b", {Mark(2), {eCmdWait, 10}, Mark(3)});
    const TQuorvellanObject starter =
        fixture.AddAction("a", {Mark(1), {eCmdStartStopAction, 0, 0, 0, started}});
    fixture.Run(starter);
    EXPECT_EQ(fixture.marks, std::vector<int>({1, 2}));
}

// Two actions whose parts start each other: each one started again in the pass in which it
// ran waits for the next pass, with a warning, so the pass ends.
TEST(RunningActionsTest, AnActionStartedAgainInThePassItRanInWaitsForTheNext) {
    TActionFixture fixture;
    TLogCapture log;
    const TQuorvellanObject second = fixture.AddAction("b", {Mark(2)});
    const TQuorvellanObject first =
        fixture.AddAction("a", {Mark(1), {eCmdStartStopAction, 0, 0, 0, second}});
    // The two actions need each other: b must exist before a part of a can link to it, so the part
    // that leads back to a is added afterwards.
    TActionFixture::AddPart(second, {eCmdStartStopAction, 0, 0, 0, first});
    fixture.Run(first);
    EXPECT_EQ(fixture.marks, std::vector<int>({1, 2}));
    EXPECT_EQ(log.Lines(), std::vector<std::string>({"Warning: Action \"a\" was started again in "
                                                     "the pass in which it ran; it runs in the "
                                                     "next pass"}));
    // In the new pass neither action has run yet, so the circle goes round once more: a marks 1
    // and starts b, b marks 2 and starts a, which is put off again.
    fixture.Frame();
    EXPECT_EQ(fixture.marks, std::vector<int>({1, 2, 1, 2}));
}

// 3 s waited, 20 s in a menu: the wait goes on with 3 s waited, and a savegame written in the
// menu stores those 3 s.
TEST(RunningActionsTest, MenuTimeDoesNotCountAsWaited) {
    TActionFixture fixture;
    // With 1 as its third value the wait counts in seconds, so it lasts 10000 ms of the clock.
    const TQuorvellanObject action = fixture.AddAction("a", {{eCmdWait, 10, 1}, Mark(1)});
    TGAction* running = fixture.Run(action);
    fixture.Clock().Advance(3000);
    MenuPauseTimer().Restart();
    PauseRunningActionsForMenu();
    // Started after the pause was set, so it is not paused: an action of the menu itself has to
    // run while the menu is open.
    const TQuorvellanObject inMenu = fixture.AddAction("menu", {{eCmdWait, 10}});
    TGAction* menuAction = StartAction(inMenu);
    fixture.Clock().Advance(20000);
    fixture.Frame();
    EXPECT_TRUE(running->IsPaused());
    EXPECT_FALSE(menuAction->IsPaused());
    PrepareRunningActionsForSave();
    EXPECT_EQ(running->GetInt(ActionPauseTime), 3000);
    EXPECT_FALSE(running->IsExcludedFromSave());

    ContinueRunningActionsAfterMenu();
    EXPECT_FALSE(running->IsPaused());
    EXPECT_EQ(running->GetWaitWatch().GetElapsed(), 3000);
    // 3000 ms from before the menu and 7000 ms now make exactly 10000, which does not end the wait
    // yet; it takes one millisecond more.
    fixture.Clock().Advance(7000);
    fixture.Frame();
    EXPECT_TRUE(fixture.marks.empty());
    fixture.Clock().Advance(1);
    fixture.Frame();
    EXPECT_EQ(fixture.marks, std::vector<int>({1}));
}

TEST(RunningActionsTest, AFinishedActionIsLeftOutOfTheSavegame) {
    TActionFixture fixture;
    TGAction* running = fixture.Run(fixture.AddAction("a", {{eCmdWait, 10}}));
    // The stopped action is still on the list, as nothing has removed the finished ones, so the
    // preparation itself must keep it out of the savegame.
    StopAction(running->GetDataAction(), true);
    PrepareRunningActionsForSave();
    EXPECT_TRUE(running->IsExcludedFromSave());
}

TEST(RunningActionsTest, TheConsoleFindsListsAndPrintsTheRunningActions) {
    TActionFixture fixture;
    std::vector<std::string> lines;
    PrintRunningActions(lines);
    EXPECT_EQ(lines, std::vector<std::string>({"No actions running"}));

    const TQuorvellanObject waiting =
        fixture.AddAction("waiting", {Mark(1), {eCmdWait, 10}, Mark(2)});
    TGAction* first = fixture.Run(waiting);
    // Started but given no pass, so it has no current part and the listing below prints no part
    // line for it. The waiting action has run up to its wait, the second of three parts, hence
    // 2/3.
    TGAction* fresh = StartAction(fixture.AddAction("fresh", {Mark(3)}));
    EXPECT_EQ(FindRunningActionByName("fresh"), *fresh);
    EXPECT_EQ(FindRunningActionById(first->GetId().objectId), *first);
    // The search by name is case-sensitive, and no match gives an empty object.
    EXPECT_TRUE(FindRunningActionByName("Fresh").IsEmpty());
    TQuorvellanObjectList all;
    CollectRunningActions(all);
    ASSERT_EQ(all.Count(), 2u);
    EXPECT_EQ(all[1], *fresh);

    TQuorvellanObjectList parts;
    waiting.GetOrderedLinks(ActionActionParts, parts);
    lines.clear();
    PrintRunningActions(lines);
    EXPECT_EQ(lines,
              std::vector<std::string>(
                  {"Running Actions:",
                   fmt::sprintf("Action \"waiting\" (active id: %d, data id: %d)",
                                first->GetId().objectId, waiting.GetId().objectId),
                   fmt::sprintf("Current action part: \"%s\" (id: %d, nr: 2/3)", parts[1].GetName(),
                                parts[1].GetId().objectId),
                   "",
                   fmt::sprintf("Action \"fresh\" (active id: %d, data id: %d)",
                                fresh->GetId().objectId, fresh->GetDataAction().GetId().objectId),
                   ""}));
}

TEST(RunningActionsTest, TheActionTraceTellsWhatHappensToTheList) {
    TActionFixture fixture;
    TLogCapture log(eLogInfo);
    const TQuorvellanObject action = fixture.AddAction("a", {{eCmdWait, 10}});
    StartAction(action);
    EXPECT_TRUE(log.Lines().empty());

    TTraceFlags::Set(eTraceActions);
    const TObjectId data = action.GetId();
    // The active id is read while the action runs, because the expected lines need it after the
    // stop.
    const int32_t active = FindRunningDataAction(action)->GetId().objectId;
    StartAction(action);
    StopAction(action, true);
    // The action is still listed here but already finished, so this second stop reports it as not
    // running.
    StopAction(action, true);
    StartAction(TQuorvellanObject());
    TTraceFlags::Clear(eTraceActions);
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>(
                  {fmt::sprintf("Action not added because it is already running: \"a\" (data "
                                "id: %d)",
                                data.objectId),
                   fmt::sprintf("Action stopped: \"a\" (active id: %d, data id: %d)", active,
                                data.objectId),
                   fmt::sprintf("Action was not stopped because it is not running: \"a\" (data "
                                "id: %d)",
                                data.objectId),
                   "Warning: Action not added because it is empty: \"\" (data id: -1)"}));
}

// The database can drop an active object under its running action (a savegame being read):
// the action then ends without running a part.
TEST(RunningActionsTest, AnActionWhoseActiveObjectIsGoneEnds) {
    TActionFixture fixture;
    TGAction* running = StartAction(fixture.AddAction("a", {Mark(1)}));
    // Deletes the database object through a handle made from the running action; the TGAction
    // stays on the list until the next frame finds its object gone and removes it.
    TQuorvellanObject(*running).Delete();
    fixture.Frame();
    EXPECT_TRUE(fixture.marks.empty());
    EXPECT_EQ(CountRunningActions(), 0u);
}

}  // namespace
