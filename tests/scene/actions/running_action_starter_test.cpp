#include <gtest/gtest.h>

#include <fmt/printf.h>

#include <string>
#include <vector>

#include "base/trace_flags.h"
#include "scene/action_starter/action_starter.h"
#include "scene/actions/action_fixture.h"
#include "support/log_capture.h"

namespace {

// The scene change starts its actions at once: one that already runs gets a pass of its own
// instance, never a second instance.
TEST(RunningActionStarterTest, AStartAtOnceRunsAPassOfTheInstanceAlreadyRunning) {
    TActionFixture fixture;
    TActionStarter& starter = *TActionStarter::Instance();
    const TQuorvellanObject action = fixture.AddAction("a", {Mark(1), {eCmdWait, 100}, Mark(2)});
    starter.StartActionAtOnce(action);
    EXPECT_EQ(fixture.marks, std::vector<int>({1}));
    fixture.Clock().Advance(101);
    starter.StartActionAtOnce(action);
    EXPECT_EQ(fixture.marks, std::vector<int>({1, 2}));
    EXPECT_EQ(CountRunningActions(), 1u);
}

// The dialog stops its old action before it builds it anew, whether that one runs or not;
// when it does not, the action trace tells nothing.
TEST(RunningActionStarterTest, AStopEndsTheRunningInstanceAndIsSilentWithoutOne) {
    TActionFixture fixture;
    TActionStarter& starter = *TActionStarter::Instance();
    const TQuorvellanObject action = fixture.AddAction("a", {{eCmdWait, 100}});
    TLogCapture log(eLogInfo);
    TTraceFlags::Set(eTraceActions);
    starter.StopRunningAction(action);
    starter.StopRunningAction(TQuorvellanObject());
    starter.StartAction(action);
    TGAction* running = FindRunningDataAction(action);
    starter.StopRunningAction(action);
    TTraceFlags::Clear(eTraceActions);

    ASSERT_NE(running, nullptr);
    EXPECT_TRUE(running->IsFinished());
    const int32_t active = running->GetId().objectId;
    const int32_t data = action.GetId().objectId;
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>(
                  {fmt::sprintf("Action added: \"a\" (active id: %d, data id: %d)", active, data),
                   fmt::sprintf("Action stopped: \"a\" (active id: %d, data id: %d)", active,
                                data)}));
}

}  // namespace
