#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "model/table_classes/tt_condition.h"
#include "scene/actions/action_command_ids.h"
#include "support/log_capture.h"
#include "scene/action_commands/action_command_fixture.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

struct TSetValueCase {
    const char* name;
    int32_t before;
    int32_t op;
    int32_t operand;
    bool operandFromValue;  // L2 is a value holding the operand; I2 is then 1000
    int32_t after;
};

void PrintTo(const TSetValueCase& c, std::ostream* out) { *out << c.name; }

class SetValueTest : public testing::TestWithParam<TSetValueCase> {};

TEST_P(SetValueTest, StoresTheResultOfTheOperator) {
    const TSetValueCase& c = GetParam();
    TActionCommandFixture game;
    TQuorvellanObject value = game.Value("Coins", c.before);
    TPartFields part{.command = eCmdSetValue, .l = value, .i = c.op, .i2 = c.operand};
    if (c.operandFromValue) {
        part.l2 = game.Value("Operand", c.operand);
        part.i2 = 1000;
    }
    game.RunParts({part});
    EXPECT_EQ(value.GetInt(ValueInt), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Operators, SetValueTest,
    testing::Values(TSetValueCase{"Assign", 5, 0, 3, false, 3},
                    TSetValueCase{"Add", 5, 1, 3, false, 8},
                    TSetValueCase{"AddTakesL2OverI2", 5, 1, 3, true, 8},
                    TSetValueCase{"Subtract", 5, 2, 7, false, -2},
                    TSetValueCase{"Multiply", -4, 3, 6, false, -24},
                    TSetValueCase{"DivideTruncates", -7, 4, 2, false, -3},
                    TSetValueCase{"DivideByL2", 20, 4, 5, true, 4},
                    TSetValueCase{"UnknownOperatorWritesNothing", 5, 5, 3, false, 5},
                    TSetValueCase{"NegativeOperatorWritesNothing", 5, -1, 3, false, 5},
                    TSetValueCase{"AddSaturatesAtTheTop", kMax - 1, 1, 10, false, kMax},
                    TSetValueCase{"SubtractSaturatesAtTheBottom", kMin + 1, 2, 10, false, kMin},
                    TSetValueCase{"MultiplySaturates", 1 << 20, 3, 1 << 20, false, kMax},
                    TSetValueCase{"MultiplySaturatesNegative", 1 << 20, 3, -(1 << 20), false,
                                  kMin},
                    TSetValueCase{"SmallestDividedByMinusOneSaturates", kMin, 4, -1, false,
                                  kMax}),
    [](const testing::TestParamInfo<TSetValueCase>& info) { return info.param.name; });

TEST(SetValueFailures, DivisionByZeroKeepsTheValueAndWarns) {
    TActionCommandFixture game;
    TLogCapture log;
    TQuorvellanObject value = game.Value("Coins", 12);
    TQuorvellanObject zero = game.Value("Zero", 0);
    TGAction* action = game.RunParts({{.command = eCmdSetValue, .l = value, .l2 = zero, .i = 4},
                                      {.command = eCmdSetValue, .l = value, .i = 4, .i2 = 0},
                                      {.command = eCmdSetValue, .l = value, .i = 1, .i2 = 1}});
    EXPECT_EQ(value.GetInt(ValueInt), 13);
    EXPECT_TRUE(action->IsFinished());
    const std::string warning =
        "Warning: Value 'Coins' in 'Set value' action part of action 'Act' (data id: " +
        std::to_string(action->GetDataAction().GetId().objectId) +
        ") is not changed because the divisor is 0";
    // The second warning is counted, for a line before the next other message.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{warning}));
}

TEST(SetValueFailures, AnEmptyTargetWarnsAndThePassGoesOn) {
    TActionCommandFixture game;
    TLogCapture log;
    TQuorvellanObject other = game.Value("Other", 1);
    TGAction* action = game.RunParts({{.command = eCmdSetValue, .i = 0, .i2 = 9},
                                      {.command = eCmdSetValue, .l = other, .i = 0, .i2 = 2}});
    EXPECT_EQ(other.GetInt(ValueInt), 2);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "Warning: Value '' in 'Set value' action part of action 'Act' (data id: " +
                  std::to_string(action->GetDataAction().GetId().objectId) +
                  ") cannot be set because it is empty"}));
}

TEST(SetRandomValue, DrawsWithinTheRangeOfTheFields) {
    TActionCommandFixture game;
    TQuorvellanObject value = game.Value("Dice", 0);
    TQuorvellanObject action =
        game.Action({{.command = eCmdSetRandomValue, .l = value, .i = 3, .i2 = 5}});
    std::set<int32_t> seen;
    for (int run = 0; run < 60; ++run) {
        game.Run(action);
        RemoveFinishedActions();
        seen.insert(value.GetInt(ValueInt));
    }
    EXPECT_EQ(seen, (std::set<int32_t>{3, 4, 5}));
}

TEST(SetCondition, IZeroSetsTrueAndAnyOtherFalse) {
    TActionCommandFixture game;
    TQuorvellanObject condition = game.Db().Create(eConditions, game.SceneData(), SceneConditions);
    condition.SetBool(ConditionIsVariable, true, eWriteQuiet);
    game.RunParts({{.command = eCmdSetCondition, .l = condition, .i = 0}});
    EXPECT_TRUE(TTCondition(condition).Evaluate());
    game.RunParts({{.command = eCmdSetCondition, .l = condition, .i = 2}});
    EXPECT_FALSE(TTCondition(condition).Evaluate());
}

}  // namespace
