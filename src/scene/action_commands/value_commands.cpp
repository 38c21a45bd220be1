/*
 * Handlers that change the game's values and conditions: arithmetic on a value, a random value and
 * a condition's state. Each does its work in one call and returns eNext, so none makes an action
 * wait.
 */
#include <cstdint>

#include "base/log.h"
#include "base/saturated_int.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_condition.h"
#include "model/table_classes/tt_value.h"
#include "scene/action_commands/action_command_groups.h"
#include "scene/actions/action_command_ids.h"
#include "scene/actions/action_command_table.h"

namespace {

// These numbers are stored in the game data as the part's first number, so they must not be
// renumbered.
enum TValueOperator : int32_t {
    eAssign = 0,
    eAdd = 1,
    eSubtract = 2,
    eMultiply = 3,
    eDivide = 4,
};

TPartResult SetValue(TActionPartContext& part) {
    TQuorvellanObject value = part.L();
    if (value.IsEmpty()) {
        LogWarning("Value '%s' in 'Set value' action part of action '%s' (data id: %d) cannot be "
                   "set because it is empty",
                   value.GetName(), part.ActionName(), part.ActionId());
        return TPartResult::eNext;
    }
    // Both operands are widened to 64 bits, so no operation below can overflow: 2000000000 +
    // 2000000000 gives 4000000000, which is stored as 2147483647.
    const int64_t a = value.GetInt(ValueInt);
    const int64_t b = TActionPartContext::Value(part.L2(), part.I2());
    int64_t result = 0;
    switch (part.I()) {
        case eAssign:
            result = b;
            break;
        case eAdd:
            result = a + b;
            break;
        case eSubtract:
            result = a - b;
            break;
        case eMultiply:
            result = a * b;
            break;
        case eDivide:
            if (b == 0) {
                LogWarning("Value '%s' in 'Set value' action part of action '%s' (data id: %d) "
                           "is not changed because the divisor is 0",
                           value.GetName(), part.ActionName(), part.ActionId());
                return TPartResult::eNext;
            }
            // Division drops the fraction towards zero: -7 / 2 gives -3.
            result = a / b;
            break;
        // An unknown operator leaves the value untouched, without a warning.
        default:
            return TPartResult::eNext;
    }
    value.SetInt(ValueInt, SaturateToInt32(result), eWriteSet);
    return TPartResult::eNext;
}

TPartResult SetRandomValue(TActionPartContext& part) {
    TTValue(part.L()).SetRandom(part.I(), part.I2());
    return TPartResult::eNext;
}

TPartResult SetCondition(TActionPartContext& part) {
    // The number is inverted: 0 makes the condition true, anything else false.
    TTCondition(part.L()).SetConditionValue(part.I() == 0);
    return TPartResult::eNext;
}

}  // namespace

void RegisterValueCommands(TActionCommands& commands) {
    commands.Add(eCmdSetValue, SetValue);
    commands.Add(eCmdSetRandomValue, SetRandomValue);
    commands.Add(eCmdSetCondition, SetCondition);
}
