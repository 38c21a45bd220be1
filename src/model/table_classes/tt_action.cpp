/*
 * Classifies the integer codes of actions and action parts by searching short fixed lists; a code
 * that is not listed, zero and negative ones included, gives false.
 */
#include "model/table_classes/tt_action.h"

#include <algorithm>
#include <array>

bool IsImmediateExecutionType(int32_t executionType) {
    static constexpr std::array<int32_t, 13> kImmediate = {1,  2,  7,  13, 15, 16, 18,
                                                           19, 20, 22, 24, 26, 28};
    return std::find(kImmediate.begin(), kImmediate.end(), executionType) != kImmediate.end();
}

bool IsIfActionPart(int32_t command) {
    static constexpr std::array<int32_t, 8> kIfCommands = {69, 79, 84, 92, 95, 103, 123, 140};
    return std::find(kIfCommands.begin(), kIfCommands.end(), command) != kIfCommands.end();
}
