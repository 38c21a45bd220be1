/*
 * Publishes a fixed table of named integers as Lua globals, so that a script can write a name such
 * as eFadeIn where a field holds 1. The table is built at compile time and never changes; one
 * registration function walks it and sets a global per entry in the state it is given. Numbers are
 * unique only within a group of names: eFadeNo, eAlignLeft and eMusicVolume are all 0, so a value
 * says nothing without the field it belongs to.
 */
#include "script/lua_state/script_constants.h"

namespace {

struct TEnumConstant {
    // The exact, case-sensitive spelling scripts use: after a rename here, a script with the old
    // name reads nil instead of a number. It must end in a zero byte, as lua_setglobal takes a C
    // string.
    const char* name;
    // Signed, since eTransparencyUndefined is -1.
    int value;
};

// The values follow the fields whose values they name. The command kinds come twice, once
// for the commands and once among the button types, with the same values.
constexpr TEnumConstant kEnumConstants[] = {
    {"eTransparencyUndefined", -1}, {"eTransparencyNone", 0}, {"eTransparencyColorKey", 1},
    {"eTransparencyAlpha", 2},
    {"eExecutionTypeRightMouseClick", 0}, {"eExecutionTypeMouseEntersArea", 1},
    {"eExecutionTypeMouseLeavesArea", 2}, {"eExecutionTypeFixtureDropped", 3},
    {"eExecutionTypeCalledByOtherAction", 5}, {"eExecutionTypeActionCommand", 6},
    {"eExecutionTypeLeftMouseClickIm", 7}, {"eExecutionTypeLeftMouseDblClick", 12},
    {"eExecutionTypeLeftMouseDblClickIm", 13}, {"eExecutionTypeLeftMouseHold", 14},
    {"eExecutionTypeLeftMouseHoldIm", 15}, {"eExecutionTypeRightMouseClickIm", 16},
    {"eExecutionTypeActionCommandIm", 17}, {"eExecutionTypeCommandMouseClickIm", 18},
    {"eExecutionTypeCombinedCommandMouseClickIm", 19}, {"eExecutionTypeFixtureDroppedIm", 20},
    {"eExecutionTypeActionCommandBoth", 21}, {"eExecutionTypeActionCommandImBoth", 22},
    {"eExecutionTypeActionCommandOther", 23}, {"eExecutionTypeActionCommandImOther", 24},
    {"eExecutionTypeFixtureDroppedBoth", 25}, {"eExecutionTypeFixtureDroppedImBoth", 26},
    {"eExecutionTypeFixtureDroppedOther", 27}, {"eExecutionTypeFixtureDroppedImOther", 28},
    {"eAtBeginningOfScene", 31}, {"eAtEndOfScene", 32},
    {"eReplayNormal", 0}, {"eReplayReverse", 1}, {"eReplayRandom", 2},
    {"eButtonNormal", 0}, {"eButtonCombined", 1}, {"eButtonGive", 2},
    {"eButtonPlaceholder", 0}, {"eButtonScrollUp", 1}, {"eButtonScrollDown", 2},
    {"eButtonCommand", 3}, {"eButtonActionArea", 4}, {"eButtonCommandGroup", 5},
    {"eButtonCommandInGroup", 6}, {"eButtonNormal", 0}, {"eButtonCombined", 1},
    {"eButtonGive", 2},
    {"eUseOnAll", 0}, {"eUseOnCharacters", 1}, {"eUseOnObjects", 2},
    {"eDialogReturnToSame", 0}, {"eDialogReturnToUpper", 1}, {"eDialogReturnToEnd", 2},
    {"eIndividualAction", 0}, {"eActivateStandardCommand", 1}, {"eActivateNextCommand", 2},
    {"eStandardAction", 3}, {"eSandardActionWithIndividual", 4},
    {"eLinearInterpolation", 0}, {"eNearestNeighborInterpolation", 1},
    {"eTriLinearInterpolation", 2},
    {"eMainContainer", 0}, {"eSingleContainer", 1}, {"eMultipleContainers", 2},
    {"eSetStdCommandAlways", 0}, {"eSetStdCommandNever", 1}, {"eSetStdCommandOnSuccess", 2},
    {"eTextAndSpeechOutput", 0}, {"eOnlySpeechOutput", 1}, {"eOnlyTextOutput", 2},
    {"eDrawNoActionText", 0}, {"eDrawActionTextAtCurrentPos", 1},
    {"eDrawActionTextAtRect", 2},
    {"eDisableInteractionNever", 0}, {"eDisableInteractionCharacterAnim", 1},
    {"eDisableInteractionAlways", 2},
    {"eFadeNo", 0}, {"eFadeIn", 1}, {"eFadeOut", 2}, {"eFadeInAndOut", 3}, {"eFadeToNew", 4},
    {"eShiftLeft", 5}, {"eShiftRight", 6}, {"eTunnelEffect", 7},
    {"eInterfaceDisplacementTop", 0}, {"eInterfaceDisplacementBottom", 1},
    {"eInterfaceDisplacementLeft", 2}, {"eInterfaceDisplacementRight", 3},
    {"eInterfaceDisplacementAbsolute", 4}, {"eInterfaceDisplacementRelative", 5},
    {"eScriptTypeExecution", 0}, {"eScriptTypeDefinition", 1},
    {"eAlignLeft", 0}, {"eAlignRight", 1}, {"eAlignCentered", 2},
    {"eAlignLeftWithCenterPos", 3}, {"eAlignRightWithCenterPos", 4},
    {"eAlignCenteredWithLeftPos", 5},
    {"eMusicVolume", 0}, {"eSoundVolume", 1}, {"eSpeechVolume", 2},
};

}  // namespace

// Overwrites globals that already have these names, and scripts can reassign them later, as they
// are ordinary globals. Setting a global can raise a Lua error, for instance when memory runs out.
void RegisterEnumConstants(lua_State* L) {
    // Runs in table order, so for a name listed twice the later entry wins; eButtonGive is set to
    // 2 both times.
    for (const TEnumConstant& constant : kEnumConstants) {
        lua_pushinteger(L, constant.value);
        // Pops the value just pushed, so the stack is level after each entry and needs one free
        // slot however long the table grows.
        lua_setglobal(L, constant.name);
    }
}
