// 1000 running actions, each stepping once per frame through value and condition parts
// (a wait, value changes, two if-blocks and a jump back), beside a plain loop that does the
// same reads of the parts' fields and the same reads and writes of the values and the
// condition through object handles, on a game of its own. Each iteration runs a frame of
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
#include "scene/action_commands/action_command_ids.h"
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

// One frame of the plain loop for one action: the parts that run in a frame, each read
// through its handle as the interpreter reads it, and the same value and condition work.
void PlainFrame(const TQuorvellanObjectList& parts) {
    for (int round = 0; round < 2; ++round)
        benchmark::DoNotOptimize(parts[0].GetInt(ActionPartCommand));
    TQuorvellanObject counter = parts[1].GetLink(ActionPartLink);
    counter.SetInt(ValueInt, counter.GetInt(ValueInt) + parts[1].GetInt(ActionPartAltInt),
                   eWriteSet);
    const TQuorvellanObject tested = parts[2].GetLink(ActionPartLink);
    if (tested.GetInt(ValueInt) >= parts[2].GetInt(ActionPartAltInt)) {
        TQuorvellanObject sum = parts[3].GetLink(ActionPartLink);
        const TQuorvellanObject added = parts[3].GetLink(ActionPartAltLink);
        sum.SetInt(ValueInt, sum.GetInt(ValueInt) + added.GetInt(ValueInt), eWriteSet);
    }
    benchmark::DoNotOptimize(parts[4].GetInt(ActionPartCommand));
    if (parts[5].GetLink(ActionPartLink).GetBool(ConditionValue) ==
        (parts[5].GetInt(ActionPartInt) == 0)) {
        TQuorvellanObject sum = parts[6].GetLink(ActionPartLink);
        sum.SetInt(ValueInt, sum.GetInt(ValueInt) - parts[6].GetInt(ActionPartAltInt), eWriteSet);
    }
    benchmark::DoNotOptimize(parts[7].GetInt(ActionPartCommand));
    benchmark::DoNotOptimize(parts[8].GetInt(ActionPartAltInt));
}

void BM_ExecuteRunningActions(benchmark::State& state) {
    TManualClock clock;
    TClock::Install(&clock);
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
