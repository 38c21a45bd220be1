// 1000 running actions, each stepping once per frame through value and condition parts
// (a wait, value changes, two if-blocks and a jump back), beside a plain loop on a game of its
// own that reads, through object handles, what the interpreter needs of each part it runs
// (the command, and the fields the command uses; the interpreter reads them from copies it
// keeps while no part is written, the plain loop from the parts in every frame) and does the
// same reads and writes of the values and the condition. Each iteration runs a frame of
// both, so that both see the same machine; their times are the thread's CPU time, which
// other processes on the core do not add to. The counter x_plain is the ratio of the
// interpreter's time to the plain loop's, and both must have stepped once per frame.
#include <benchmark/benchmark.h>

#include <time.h>

#include <memory>
#include <vector>

#include "base/clock.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/action_commands/action_commands.h"
#include "scene/actions/action_command_ids.h"
#include "scene/actions/running_actions.h"
#include "support/game_test_database.h"

namespace {

constexpr int kActions = 1000;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct TPartFields {
    int command;
    int i;
    int i2;
    int i3;
    TQuorvellanObject l;
    TQuorvellanObject l2;
};

// The game: per action a counter, a sum and a condition, and the action's parts.
class TActionGame {
public:
    TActionGame() {
        TQuorvellanObject game = m_db.GetGameObject();
        TQuorvellanObject scene = m_db.Create(eScenes, game, GameSceneLinks);
        for (int n = 0; n < kActions; ++n) {
            TQuorvellanObject counter = m_db.Create(eValues, scene, SceneValues);
            counter.SetInt(ValueInt, 0, eWriteQuiet);
            TQuorvellanObject sum = m_db.Create(eValues, scene, SceneValues);
            TQuorvellanObject flag = m_db.Create(eConditions, scene, SceneConditions);
            flag.SetBool(ConditionIsVariable, true, eWriteQuiet);
            flag.SetBool(ConditionValue, true, eWriteQuiet);
            TQuorvellanObject action = m_db.Create(eActions, game, GameActions);
            for (const TPartFields& part :
                 std::vector<TPartFields>{{eCmdWait, 0, 0, 0, {}, {}},
                                          {eCmdSetValue, 1, 1, 0, counter, {}},
                                          {eCmdIfValue, 4, 0, 0, counter, {}},
                                          {eCmdSetValue, 1, 0, 0, sum, counter},
                                          {eCmdEndIf, 0, 0, 0, {}, {}},
                                          {eCmdIfCondition, 0, 0, 0, flag, {}},
                                          {eCmdSetValue, 2, 1, 0, sum, {}},
                                          {eCmdEndIf, 0, 0, 0, {}, {}},
                                          {eCmdJumpToPart, 1, 1, 0, {}, {}}}) {
                AddPart(action, part);
            }
            m_actions.push_back(action);
        }
    }

    void AddPart(const TQuorvellanObject& action, const TPartFields& fields) {
        TQuorvellanObject part = m_db.Create(eActionParts, action, ActionActionParts);
        part.SetInt(ActionPartCommand, fields.command, eWriteQuiet);
        part.SetInt(ActionPartInt, fields.i, eWriteQuiet);
        part.SetInt(ActionPartAltInt, fields.i2, eWriteQuiet);
        part.SetInt(ActionPartAltInt2, fields.i3, eWriteQuiet);
        if (!fields.l.IsEmpty())
            part.SetLink(ActionPartLink, fields.l, false);
        if (!fields.l2.IsEmpty())
            part.SetLink(ActionPartAltLink, fields.l2, false);
    }

    const std::vector<TQuorvellanObject>& Actions() const { return m_actions; }
    // The counter the first action raises once per frame.
    int32_t FirstCounter() const {
        TQuorvellanObjectList parts;
        m_actions.front().GetOrderedLinks(ActionActionParts, parts);
        return parts[1].GetLink(ActionPartLink).GetInt(ValueInt);
    }

private:
    TGameTestDatabase m_db;
    std::vector<TQuorvellanObject> m_actions;
};

// What the interpreter reads of a part to run it: its command, and for a value command its
// operands and operator. The second operand is the value at L2, or the number I2 without one.
int32_t Command(const TQuorvellanObject& part) {
    return part.GetInt(ActionPartCommand);
}

int32_t SecondOperand(const TQuorvellanObject& part) {
    const TQuorvellanObject value = part.GetLink(ActionPartAltLink);
    return value.IsEmpty() ? part.GetInt(ActionPartAltInt) : value.GetInt(ValueInt);
}

// SET_VALUE of this game: the operator I adds (1) or subtracts (2).
void SetValue(const TQuorvellanObject& part) {
    TQuorvellanObject value = part.GetLink(ActionPartLink);
    const int32_t a = value.GetInt(ValueInt);
    const int32_t b = SecondOperand(part);
    value.SetInt(ValueInt, part.GetInt(ActionPartInt) == 1 ? a + b : a - b, eWriteSet);
}

// One frame of the plain loop for one action: the parts that run in a frame, in their order,
// each read through its handle as the interpreter reads it, and the same value and condition
// work.
void PlainFrame(const TQuorvellanObjectList& parts) {
    // The wait begun in the last frame ends: without a value linked it waits I milliseconds.
    benchmark::DoNotOptimize(Command(parts[0]));
    benchmark::DoNotOptimize(
        parts[0].GetLink(ActionPartLink).IsEmpty() ? parts[0].GetInt(ActionPartInt) : 0);
    benchmark::DoNotOptimize(parts[0].GetInt(ActionPartAltInt));
    benchmark::DoNotOptimize(Command(parts[1]));
    SetValue(parts[1]);
    // IF_VALUE with the operator I (4: at least).
    benchmark::DoNotOptimize(Command(parts[2]));
    const int32_t tested = parts[2].GetLink(ActionPartLink).GetInt(ValueInt);
    const bool atLeast = parts[2].GetInt(ActionPartInt) == 4;
    const bool holds = atLeast && tested >= SecondOperand(parts[2]);
    benchmark::DoNotOptimize(Command(parts[3]));
    if (holds)
        SetValue(parts[3]);
    benchmark::DoNotOptimize(Command(parts[4]));
    // IF_CONDITION: a variable condition's value against I (0: true).
    benchmark::DoNotOptimize(Command(parts[5]));
    const TQuorvellanObject condition = parts[5].GetLink(ActionPartLink);
    const bool value = condition.GetBool(ConditionIsVariable) && condition.GetBool(ConditionValue);
    const bool met = value == (parts[5].GetInt(ActionPartInt) == 0);
    benchmark::DoNotOptimize(Command(parts[6]));
    if (met)
        SetValue(parts[6]);
    benchmark::DoNotOptimize(Command(parts[7]));
    // JUMP_TO_PART with I set: to the part numbered I2, the wait, which begins again.
    benchmark::DoNotOptimize(Command(parts[8]));
    benchmark::DoNotOptimize(parts[8].GetInt(ActionPartInt) != 0 ? parts[8].GetInt(ActionPartAltInt)
                                                                 : 0);
    benchmark::DoNotOptimize(Command(parts[0]));
}

void BM_ExecuteRunningActions(benchmark::State& state) {
    TManualClock clock;
    TClock::Install(&clock);
    InstallActionCommands();
    {
        TActionGame game;
        TActionGame plainGame;
        for (const TQuorvellanObject& action : game.Actions()) StartAction(action);
        ExecuteRunningActions();  // every action now waits on its first part
        std::vector<std::unique_ptr<TQuorvellanObjectList>> parts;
        for (const TQuorvellanObject& action : plainGame.Actions()) {
            parts.push_back(std::make_unique<TQuorvellanObjectList>());
            action.GetOrderedLinks(ActionActionParts, *parts.back());
        }
        double seconds = 0.0;
        double plainSeconds = 0.0;
        for (auto _ : state) {
            clock.Advance(1);
            double start = ThreadSeconds();
            ExecuteRunningActions();
            seconds += ThreadSeconds() - start;
            start = ThreadSeconds();
            for (const auto& list : parts) PlainFrame(*list);
            plainSeconds += ThreadSeconds() - start;
        }
        const int32_t frames = int32_t(state.iterations());
        const bool ran = game.FirstCounter() == frames && plainGame.FirstCounter() == frames;
        DeleteRunningActions();
        if (ran) {
            const double partsPerFrame = 10.0 * kActions;
            state.counters["ns_per_part"] = seconds * 1e9 / (double(frames) * partsPerFrame);
            state.counters["x_plain"] = plainSeconds > 0 ? seconds / plainSeconds : 0;
        } else {
            state.SkipWithError("the actions or the plain loop did not step once per frame");
        }
    }
    TClock::Install(nullptr);
}
BENCHMARK(BM_ExecuteRunningActions)->Unit(benchmark::kMillisecond);

}  // namespace
