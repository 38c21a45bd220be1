/*
 * Builds small actions out of part rows, runs them through the interpreter and checks which parts
 * ran. A Mark part leaves its number in fixture.marks, so the order and count of those numbers
 * show the path a pass took. Run starts an action and gives back the running instance, or null
 * once it has ended. An action held by a wait goes on only when a test advances the fixture's
 * clock and then calls Frame for another pass. The cases cover branches, jumps, waits, the part
 * limit of one pass, and changes made to an action while it runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "scene/actions/action_fixture.h"
#include "support/log_capture.h"
#include "support/recording_listener.h"

namespace {

// The values the flow cases test: three holds 3.
struct TFlowCase {
    const char* name;
    // A function and not a finished list, because the rows link the value object, which exists
    // only after the test body has made its fixture, while the table of cases is built before.
    std::function<std::vector<TPartRow>(const TQuorvellanObject& three)> parts;
    // The numbers expected in fixture.marks, in order. The flow cases give 6 to 9 to parts that
    // must not run, so a wrong branch shows up by its number.
    std::vector<int> marks;
    // Compared with Run returning null. It is true in each case below, so none of them may leave
    // the action running after its pass.
    bool finished;
};

// The 0 is the operator for "equal". As three holds 3, a value of 3 gives a true test and 4 a
// false one.
TPartRow IfThreeIs(const TQuorvellanObject& three, int value) {
    return {eCmdIfValue, 0, value, 0, three};
}

const TPartRow kElse{eCmdElse};
const TPartRow kEndIf{eCmdEndIf};

class InterpreterFlowTest : public ::testing::TestWithParam<TFlowCase> {};

TEST_P(InterpreterFlowTest, RunsThePartsOfTheTakenBranchesInOrder) {
    TActionFixture fixture;
    const TQuorvellanObject three = fixture.AddValue("three", 3);
    const TQuorvellanObject action = fixture.AddAction("flow", GetParam().parts(three));
    TGAction* running = fixture.Run(action, 1);
    EXPECT_EQ(fixture.marks, GetParam().marks);
    // Checked apart from the marks: an action that ran the right parts but stayed in the running
    // list would pass the check above.
    EXPECT_EQ(running == nullptr, GetParam().finished);
}

// The lambda at the end names each test after its case. GoogleTest needs these names to be unique
// and made of letters and digits only, so a new case must not use spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterpreterFlowTest,
    ::testing::Values(
        TFlowCase{"TrueIfSkipsTheElse",
                  [](auto& v) {
                      // 3 equals 3, so mark 1 runs. The ELSE reached from the taken branch then
                      // skips to the END_IF, and mark 2 shows that the action goes on behind it.
                      return std::vector<TPartRow>{IfThreeIs(v, 3), Mark(1), kElse,
                                                   Mark(9),         kEndIf,  Mark(2)};
                  },
                  {1, 2},
                  true},
        TFlowCase{"FalseIfRunsTheElse",
                  [](auto& v) {
                      return std::vector<TPartRow>{IfThreeIs(v, 4), Mark(9), kElse,
                                                   Mark(1),         kEndIf,  Mark(2)};
                  },
                  {1, 2},
                  true},
        // The inner if of a skipped block is not tested, and its ELSE does not end the
        // outer skipping.
        TFlowCase{"NestedIfInsideASkippedBlock",
                  [](auto& v) {
                      // The inner test would be true if it were made, so 8 would appear. A 7 would
                      // mean that the inner ELSE ended the outer skipping, a 6 that the inner
                      // END_IF did. Only the outer ELSE may end it, which gives 1 and then 2.
                      return std::vector<TPartRow>{
                          IfThreeIs(v, 4), Mark(9), IfThreeIs(v, 3), Mark(8), kElse,  Mark(7),
                          kEndIf,          Mark(6), kElse,           Mark(1), kEndIf, Mark(2)};
                  },
                  {1, 2},
                  true},
        TFlowCase{"FalseInnerIfInsideATrueBranch",
                  [](auto& v) {
                      // The inner test fails and its ELSE runs mark 2. The outer ELSE comes next
                      // and must still count as the end of a taken branch, so 8 is skipped and 3
                      // follows the outer END_IF.
                      return std::vector<TPartRow>{
                          IfThreeIs(v, 3), Mark(1), IfThreeIs(v, 4), Mark(9), kElse,  Mark(2),
                          kEndIf,          kElse,   Mark(8),         kEndIf,  Mark(3)};
                  },
                  {1, 2, 3},
                  true},
        TFlowCase{"AMissingEndIfSkipsTheRest",
                  [](auto& v) {
                      // The skipping finds no END_IF and runs off the end of the list, which ends
                      // the action like any other end.
                      return std::vector<TPartRow>{Mark(1), IfThreeIs(v, 4), Mark(9), Mark(8)};
                  },
                  {1},
                  true},
        TFlowCase{
            "AbsoluteJumpCountsFromOne",
            [](auto&) {
                // The 1 makes the jump absolute and 4 is the fourth part, Mark(2). Counted from
                // zero it would lie behind the last part and 2 would not appear.
                return std::vector<TPartRow>{Mark(1), {eCmdJumpToPart, 1, 4}, Mark(9), Mark(2)};
            },
            {1, 2},
            true},
        TFlowCase{
            "RelativeJump",
            [](auto&) {
                // The 0 makes the jump relative to the jump part itself: from index 1, two further
                // is index 3, Mark(2).
                return std::vector<TPartRow>{Mark(1), {eCmdJumpToPart, 0, 2}, Mark(9), Mark(2)};
            },
            {1, 2},
            true},
        TFlowCase{"JumpOutsideTheListEndsTheAction",
                  [](auto&) {
                      return std::vector<TPartRow>{Mark(1), {eCmdJumpToPart, 1, 10}, Mark(9)};
                  },
                  {1},
                  true},
        TFlowCase{"JumpBeforeTheFirstPartEndsTheAction",
                  [](auto&) {
                      // From index 1 a step of -2 leads to index -1, in front of the list.
                      return std::vector<TPartRow>{Mark(1), {eCmdJumpToPart, 0, -2}, Mark(9)};
                  },
                  {1},
                  true},
        TFlowCase{"StopCurrentActionEndsThePassAtOnce",
                  [](auto&) {
                      return std::vector<TPartRow>{Mark(1), {eCmdStopCurrentAction}, Mark(9)};
                  },
                  {1},
                  true},
        TFlowCase{
            "UnknownCommandsArePassedOver",
            [](auto&) { return std::vector<TPartRow>{Mark(1), {4}, {157}, {-1}, {7}, Mark(2)}; },
            {1, 2},
            true},
        TFlowCase{"AnActionWithoutPartsEndsAtOnce",
                  [](auto&) { return std::vector<TPartRow>{}; },
                  {},
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// Every comparison of IF_VALUE, with the second operand from a value or from I2.
TEST(IfValueTest, ComparesByOperatorAndTakesAnyOtherOperatorAsTrue) {
    struct TCase {
        int op;
        int b;
        bool expected;
    };
    // With a = 5 the rows show the operators: 0 is equal, 1 not equal, 2 at most, 3 less, 4 at
    // least, 5 greater. The rows for 2 to 5 sit on the boundary, where b = 5 tells "at most" from
    // "less". The last two rows use operators outside that range.
    const TCase cases[] = {{0, 5, true},  {0, 6, false}, {1, 6, true}, {1, 5, false},
                           {2, 5, true},  {2, 4, false}, {3, 6, true}, {3, 5, false},
                           {4, 5, true},  {4, 6, false}, {5, 4, true}, {5, 5, false},
                           {7, 99, true}, {-1, 99, true}};
    for (const TCase& c : cases) {
        for (bool fromValue : {false, true}) {
            TActionFixture fixture;
            const TQuorvellanObject a = fixture.AddValue("a", 5);
            TPartRow test{eCmdIfValue, c.op, c.b, 0, a};
            if (fromValue) {
                test.l2 = fixture.AddValue("b", c.b);
                // A linked value must win over the number. With op 0 and b = 5 the test is true
                // only if 5 is compared with the linked 5 and not with -1000.
                test.i2 = -1000;
            }
            fixture.Run(fixture.AddAction("if", {test, Mark(1), kEndIf, Mark(2)}));
            // Mark 2 stands behind the END_IF and is expected either way, so a false test is told
            // apart from an action that broke off.
            const std::vector<int> expected =
                c.expected ? std::vector<int>{1, 2} : std::vector<int>{2};
            EXPECT_EQ(fixture.marks, expected)
                << "op " << c.op << " b " << c.b << " value " << fromValue;
        }
    }
}

TEST(InterpreterWaitTest, WaitsStrictlyLongerThanItsTimeAndGoesOnInTheSamePass) {
    struct TCase {
        TPartRow wait;
        int milliseconds;
    };
    // The second number picks the unit: 1 is seconds, 2 is minutes, and both 0 and the unlisted 7
    // count as milliseconds.
    const TCase cases[] = {{{eCmdWait, 2, 1}, 2000},
                           {{eCmdWait, 1, 2}, 60000},
                           {{eCmdWait, 250, 0}, 250},
                           {{eCmdWait, 250, 7}, 250}};
    for (const TCase& c : cases) {
        TActionFixture fixture;
        const TQuorvellanObject action = fixture.AddAction("wait", {Mark(1), c.wait, Mark(2)});
        ASSERT_NE(fixture.Run(action), nullptr);
        EXPECT_EQ(fixture.marks, std::vector<int>({1}));
        // Exactly the waited time is not enough yet. With 250 the pass at 250 ms still stands on
        // the wait, and the one at 251 ms leaves it.
        fixture.Clock().Advance(c.milliseconds);
        fixture.Frame();
        EXPECT_EQ(fixture.marks, std::vector<int>({1})) << c.milliseconds;
        fixture.Clock().Advance(1);
        fixture.Frame();
        // One Frame both ends the wait and runs the mark behind it. As that was the last part, the
        // action is gone after the same pass.
        EXPECT_EQ(fixture.marks, std::vector<int>({1, 2})) << c.milliseconds;
        EXPECT_EQ(FindRunningDataAction(action), nullptr);
    }
}

TEST(InterpreterWaitTest, TakesTheTimeFromAValueWhenOneIsLinked) {
    TActionFixture fixture;
    const TQuorvellanObject time = fixture.AddValue("time", 30);
    // The linked value of 30 replaces the 5000, so 31 ms are enough to reach the mark.
    const TQuorvellanObject action =
        fixture.AddAction("wait", {{eCmdWait, 5000, 0, 0, time}, Mark(1)});
    fixture.Run(action);
    fixture.Clock().Advance(31);
    fixture.Frame();
    EXPECT_EQ(fixture.marks, std::vector<int>({1}));
}

// A loop of a mark and a jump back: the 10001st part of the pass (a mark) still runs, then
// the action stops on it.
TEST(InterpreterLimitTest, TheTenThousandAndFirstPartOfAPassIsTheLast) {
    TActionFixture fixture;
    const TQuorvellanObject action = fixture.AddAction("long", {Mark(1), {eCmdJumpToPart, 0, -1}});
    TLogCapture log(eLogWarning);
    // Executed directly for a single pass, because Run gives null for an ended action and the
    // checks below need the instance itself.
    TGAction* running = StartAction(action);
    running->Execute();
    EXPECT_TRUE(running->IsFinished());
    // The marks are the odd parts of the pass and the jumps the even ones. Part 10001 is odd, so
    // there are 5000 marks in the first 10000 parts and one more. The index stays at 0, on that
    // last mark.
    EXPECT_EQ(fixture.marks.size(), 5001u);
    EXPECT_EQ(running->GetPartIndex(), 0);
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>({fmt::sprintf(
                  "Warning: Action \"long\" (active id: %d, data id: %d) has executed more than "
                  "10000 action parts without a pause. Action is probably in an endless loop. "
                  "Execution of action is stopped.",
                  running->GetId().objectId, action.GetId().objectId)}));
}

TEST(InterpreterLimitTest, AJumpToItselfEndsOnThePartLimit) {
    TActionFixture fixture;
    TLogCapture log(eLogWarning);
    // An offset of 0 lands on the jump again, so after one mark the rest of the pass is spent on
    // the jump until the limit ends it with a single warning.
    const TQuorvellanObject action = fixture.AddAction("loop", {Mark(1), {eCmdJumpToPart, 0, 0}});
    EXPECT_EQ(fixture.Run(action), nullptr);
    EXPECT_EQ(fixture.marks, std::vector<int>({1}));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(InterpreterTest, StoppingItsOwnDataActionLetsThePassGoOn) {
    TActionFixture fixture;
    // Created without parts first, since one of its parts has to link to the action itself.
    const TQuorvellanObject action = fixture.AddAction("self", {});
    TActionFixture::AddPart(action, Mark(1));
    TActionFixture::AddPart(action, {eCmdStartStopAction, 1, 0, 0, action});
    TActionFixture::AddPart(action, Mark(2));
    TActionFixture::AddPart(action, {eCmdWait, 1000});
    TActionFixture::AddPart(action, Mark(3));
    // Mark 2 shows that the pass went on after the stop, up to the wait. Null shows that the stop
    // did take effect: without it the action would still be waiting here.
    EXPECT_EQ(fixture.Run(action), nullptr);
    EXPECT_EQ(fixture.marks, std::vector<int>({1, 2}));
}

TEST(InterpreterTest, QuitLeavesThePassAtOnce) {
    TActionFixture fixture;
    const TQuorvellanObject action = fixture.AddAction("quit", {{eCmdQuit}, Mark(1)});
    TGAction* running = fixture.Run(action);
    EXPECT_EQ(fixture.Control().controlCalls, std::vector<std::string>({"RequestQuit"}));
    EXPECT_TRUE(fixture.marks.empty());
    ASSERT_NE(running, nullptr);
    // Quitting breaks off the pass but does not end the action, unlike the stop command in the
    // flow cases.
    EXPECT_FALSE(running->IsFinished());
}

TEST(InterpreterTest, AnActionEndingInsideItsCutsceneShowsCursorAndInterfacesAgain) {
    TActionFixture fixture;
    TLogCapture log(eLogInfo);
    // The 0 starts a cutscene, and no part with a 1 follows to end it, so the clean-up has to come
    // from the end of the action.
    const TQuorvellanObject action = fixture.AddAction("scene", {{eCmdCutscene, 0}, Mark(1)});
    StartAction(action);
    fixture.Frame();
    const TQuorvellanObject game = fixture.Game();
    EXPECT_FALSE(game.GetBool(GameHideCursor));
    EXPECT_FALSE(game.GetBool(GameHideInterfaces));
    EXPECT_TRUE(game.GetLink(GameCutsceneAction).IsEmpty());
    EXPECT_EQ(log.Lines(), std::vector<std::string>(
                               {fmt::sprintf("A cutscene was started in action "
                                             "\"%s\" (data id: %d) but was not "
                                             "terminated",
                                             action.GetNamePath(3), action.GetId().objectId)}));
}

TEST(InterpreterTest, AWaitingPartIsExecutedAgainInTheNextPass) {
    TActionFixture fixture;
    const TQuorvellanObject action =
        fixture.AddAction("wait", {Mark(1), {eCmdWait, 10}, Mark(2), {eCmdWait, 10}, Mark(3)});
    // Three passes with the clock standing still: mark 1 must not be repeated, and the index stays
    // on the wait, counted from zero.
    TGAction* running = fixture.Run(action, 3);
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->GetPartIndex(), 1);
    EXPECT_TRUE(running->GetBool(ActionTimerStarted));
    fixture.Clock().Advance(11);
    fixture.Frame();
    // The pass that ends the first wait runs mark 2 and stops at the second wait, which has to
    // wait its own time and does not use up the 11 ms again.
    EXPECT_EQ(running->GetPartIndex(), 3);
    EXPECT_EQ(fixture.marks, std::vector<int>({1, 2}));
}

// The parts are taken again when the action's part list changed while it waited: a part
// added is run, a part deleted is passed over.
TEST(InterpreterTest, PartsChangedWhileTheActionWaitsAreSeenByTheNextPass) {
    const struct {
        const char* what;
        std::function<void(const TQuorvellanObject& action, TQuorvellanObjectList& parts)> change;
        std::vector<int> marks;
    } cases[] = {
        {"a part added",
         [](const TQuorvellanObject& action, TQuorvellanObjectList&) {
             TActionFixture::AddPart(action, Mark(3));
         },
         {1, 2, 3}},
        {"a part deleted",
         [](const TQuorvellanObject&, TQuorvellanObjectList& parts) { parts[1].Delete(); },
         {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TActionFixture fixture;
        const TQuorvellanObject action =
            fixture.AddAction("waits", {{eCmdWait, 10}, Mark(1), Mark(2)});
        ASSERT_NE(fixture.Run(action), nullptr);
        TQuorvellanObjectList parts;
        // The links come in list order, so parts[0] is the wait and parts[1] is Mark(1), the one
        // the second case deletes.
        action.GetOrderedLinks(ActionActionParts, parts);
        c.change(action, parts);
        fixture.Clock().Advance(11);
        fixture.Frame();
        EXPECT_EQ(fixture.marks, c.marks);
    }
}

// A part that ran before is run again with what it holds now: its numbers and links written
// while the action waited or by a listener in the middle of the pass, and its value deleted.
TEST(InterpreterTest, PartsWrittenAfterTheyRanAreRunAsTheyAreNow) {
    struct TGame {
        TQuorvellanObject first, second, other;
        TQuorvellanObjectList parts;
    };
    const struct {
        const char* what;
        // Between the passes, or (duringPass) when the first part has raised "first" to 2.
        std::function<void(TGame&)> change;
        // Chooses who calls change: the test itself between two passes, or the listener in the
        // middle of the second one.
        bool duringPass;
        // The values expected after the second round. A deleted value reads as -1.
        int second, other;
    } cases[] = {
        {"nothing written", [](TGame&) {}, false, 1, 0},
        {"a number written while it waits",
         [](TGame& game) { game.parts[2].SetInt(ActionPartAltInt, 7, eWriteSet); }, false, 7, 0},
        {"a link written while it waits",
         [](TGame& game) { game.parts[2].SetLink(ActionPartLink, game.other, false); }, false, 1,
         1},
        {"the linked value deleted while it waits", [](TGame& game) { game.second.Delete(); },
         false, -1, 0},
        {"a number written by a listener of an earlier part",
         [](TGame& game) { game.parts[2].SetInt(ActionPartAltInt, 9, eWriteSet); }, true, 9, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TActionFixture fixture;
        TGame game{fixture.AddValue("first", 0), fixture.AddValue("second", 0),
                   fixture.AddValue("other", 0), {}};
        // The wait, "first += 1", "second = 1" and the jump back to the wait.
        const TQuorvellanObject action = fixture.AddAction(
            "loop", {{eCmdWait, 10},
                     {eCmdSetValue, 1, 1, 0, game.first},
                     {eCmdSetValue, 0, 1, 0, game.second},
                     {eCmdJumpToPart, 1, 1}});
        action.GetOrderedLinks(ActionActionParts, game.parts);
        TRecordingListener listener;
        // "first" becomes 2 only in the second round, so the change falls after the adding part
        // has run and before parts[2] runs again in the same pass. A copy of the parts taken at
        // the start of the pass would still set 1.
        listener.action = [&] {
            if (game.first.GetInt(ValueInt) == 2)
                c.change(game);
        };
        if (c.duringPass)
            game.first.AddListener(&listener, eEventFieldChanged);
        ASSERT_NE(fixture.Run(action), nullptr);
        fixture.Clock().Advance(11);
        fixture.Frame();  // every part has run once
        // Makes sure that parts[2] has already run with its old contents, otherwise the cases
        // would not test a second run.
        ASSERT_EQ(game.second.GetInt(ValueInt), 1);
        if (!c.duringPass)
            c.change(game);
        fixture.Clock().Advance(11);
        fixture.Frame();
        // Exactly one more round has run, so the other two values come from a single run of the
        // changed part.
        EXPECT_EQ(game.first.GetInt(ValueInt), 2);
        EXPECT_EQ(game.second.GetInt(ValueInt), c.second);
        EXPECT_EQ(game.other.GetInt(ValueInt), c.other);
        // The listener is destroyed before the fixture, so it must not stay attached to the value.
        // The call is also made in the cases that never added it.
        game.first.RemoveListener(&listener);
    }
}

}  // namespace
