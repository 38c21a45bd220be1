/*
 * Carries out the action parts that steer an action itself: conditions, jumps, waits, cutscene
 * limits, quitting and starting or stopping other actions. The If handlers compute a truth value
 * and hand it to the part's Test, then return eNext; which parts run next is decided through the
 * skip depth, not here. Handlers that set the position themselves return eHold or eStop instead of
 * eNext. A wait keeps its progress in the action, so it survives from one call to the next.
 */
#include <cstdint>

#include "base/log.h"
#include "base/trace_flags.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_condition.h"
#include "model/table_classes/tt_text.h"
#include "scene/action_commands/action_command_groups.h"
#include "scene/actions/action_command_ids.h"
#include "scene/actions/action_command_table.h"
#include "scene/actions/g_action.h"
#include "scene/actions/running_actions.h"
#include "scene/characters/g_character.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/interaction/object_event.h"
#include "scene/scene/g_scene.h"

namespace {

TPartResult Else(TActionPartContext& part) {
    // An Else is executed only at the end of a branch that was taken, so the parts after it are to
    // be passed over, one level deep.
    part.SetSkipDepth(1);
    return TPartResult::eNext;
}

// Has no effect when executed; it serves as the mark where a passed-over branch ends.
TPartResult EndIf(TActionPartContext&) {
    return TPartResult::eNext;
}

TPartResult StopCurrentAction(TActionPartContext& part) {
    TGAction& action = part.Action();
    // The finished mark ends the action; eStop alone would only pause it until the next call.
    action.SetFinished(true);
    if (TTraceFlags::IsOn(eTraceActions)) {
        LogInfo("Current action stopped: \"%s\" (active id: %d, data id: %d)", action.GetName(),
                action.GetId().objectId, part.ActionId());
    }
    return TPartResult::eStop;
}

int64_t WaitMilliseconds(const TActionPartContext& part) {
    // Held in 64 bits because the factors can exceed 32: 40000 in unit 2 gives 2400000000. An
    // amount of 3 gives 3000 in unit 1, 180000 in unit 2 and 3 in any other.
    const int64_t amount = TActionPartContext::Value(part.L(), part.I());
    switch (part.I2()) {
        case 1:
            return amount * 1000;
        case 2:
            return amount * 60000;
        default:
            return amount;
    }
}

TPartResult Wait(TActionPartContext& part) {
    if (part.IsSkipping())
        return part.PassOverWait();
    TGAction& action = part.Action();
    // The first call only starts the watch and holds the part, so even a wait of 0 lasts beyond
    // this pass.
    if (!action.GetBool(ActionTimerStarted)) {
        action.SetBool(ActionTimerStarted, true, eWriteSet);
        action.GetWaitWatch().Restart();
        return TPartResult::eStop;
    }
    // The elapsed time must exceed the wait: 1000 milliseconds end at 1001 at the earliest.
    if (action.GetWaitWatch().GetElapsed() <= WaitMilliseconds(part))
        return TPartResult::eStop;
    // Cleared so that the next wait of the same action starts the watch anew.
    action.SetBool(ActionTimerStarted, false, eWriteSet);
    return TPartResult::eNext;
}

TPartResult Quit(TActionPartContext& part) {
    if (TGameControlInterface* control = part.Control())
        control->RequestQuit();
    return TPartResult::eQuit;
}

bool CompareValues(int32_t op, int32_t a, int32_t b) {
    switch (op) {
        case 0:
            return a == b;
        case 1:
            return a != b;
        case 2:
            return a <= b;
        case 3:
            return a < b;
        case 4:
            return a >= b;
        case 5:
            return a > b;
        default:
            // An unknown operator counts as fulfilled.
            return true;
    }
}

TPartResult IfValue(TActionPartContext& part) {
    const int32_t a = part.L().GetInt(ValueInt);
    // The left side comes from a value object; the right side is worked out from L2() and the
    // number I2().
    part.Test(CompareValues(part.I(), a, TActionPartContext::Value(part.L2(), part.I2())));
    return TPartResult::eNext;
}

TPartResult JumpToPart(TActionPartContext& part) {
    const int64_t target =
        part.I() != 0 ? int64_t{part.I2()} - 1 : int64_t{part.Index()} + part.I2();
    // A target outside the action, before its start included, leads to its end.
    if (target < 0 || target >= part.PartCount()) {
        part.JumpToEnd();
        return TPartResult::eHold;
    }
    part.JumpTo(static_cast<int>(target));
    // A jump leaves whatever branch it stood in, so the target part must not be passed over. eHold
    // keeps the position just set.
    part.SetSkipDepth(0);
    return TPartResult::eHold;
}

TPartResult IfCurrentCharacter(TActionPartContext& part) {
    const TQuorvellanObject character = part.L();
    // The test for empty comes first, so that an empty operand does not match a game without a
    // current character.
    part.Test(!character.IsEmpty() && character == part.Game().GetLink(GameCurrentCharacter));
    return TPartResult::eNext;
}

TQuorvellanObject ShownScene(const TActionPartContext& part) {
    TGameControlInterface* control = part.Control();
    TGScene* scene = control ? control->GetShownScene() : nullptr;
    return scene ? TQuorvellanObject(*scene) : TQuorvellanObject();
}

TPartResult IfCharacterOnScene(TActionPartContext& part) {
    TGameControlInterface* control = part.Control();
    const TGCharacter* character = control ? control->GetCharacterOrCurrent(part.L()) : nullptr;
    // Without a named scene the shown one is meant. If that is missing too, the test fails, even
    // for a character that is on no scene.
    const TQuorvellanObject scene = part.L2().IsEmpty() ? ShownScene(part) : part.L2();
    part.Test(character && !scene.IsEmpty() && character->GetLink(CharacterScene) == scene);
    return TPartResult::eNext;
}

TPartResult IfLanguage(TActionPartContext& part) {
    const TQuorvellanObject language = part.L();
    part.Test(!language.IsEmpty() && language.GetId().objectId == GetCurrentLanguageId());
    return TPartResult::eNext;
}

TPartResult IfCommand(TActionPartContext& part) {
    const TQuorvellanObject command = part.L();
    part.Test(!command.IsEmpty() && command == part.Game().GetLink(GameActiveCommand));
    return TPartResult::eNext;
}

bool TestCurrentObject(const TQuorvellanObject& object, int32_t test) {
    // The -1 for an empty object matches no table, so tests 2 to 4 fail without reading its
    // fields.
    const int32_t table = object.IsEmpty() ? -1 : object.GetId().tableId;
    switch (test) {
        case 0:
            return !object.IsEmpty();
        case 1:
            return object.IsEmpty();
        case 2:
            return table == eObjects && !object.GetBool(ObjectIsItem);
        case 3:
            return table == eObjects && object.GetBool(ObjectIsItem);
        case 4:
            return table == eCharacters;
        default:
            return true;
    }
}

TPartResult IfCurrentObject(TActionPartContext& part) {
    TGameControlInterface* control = part.Control();
    TObjectEvent* event = control ? control->GetObjectEvent() : nullptr;
    // Without an event the current object is empty: test 0 then fails and test 1 holds.
    const TQuorvellanObject current = event ? event->GetCurrentObjectHandle() : TQuorvellanObject();
    part.Test(TestCurrentObject(current, part.I()));
    return TPartResult::eNext;
}

TPartResult IfSavegameExists(TActionPartContext& part) {
    int slot = 0;
    switch (part.I()) {
        case 0:
            slot = -1;
            break;
        case 1:
            slot = -2;
            break;
        case 2:
            slot = -3;
            break;
        case 3:
            slot = part.I2();
            break;
        default:
            // An unknown kind makes no test at all, so the parts that follow run on as before.
            return TPartResult::eNext;
    }
    TGameControlInterface* control = part.Control();
    part.Test(control && control->SavegameExists(slot));
    return TPartResult::eNext;
}

TPartResult IfCondition(TActionPartContext& part) {
    // I() of 0 asks for a true condition, any other value for a false one: a false condition with
    // I() of 1 passes the test.
    part.Test(TTCondition(part.L()).Evaluate() == (part.I() == 0));
    return TPartResult::eNext;
}

TPartResult Cutscene(TActionPartContext& part) {
    TQuorvellanObject game = part.Game();
    const bool begins = part.I() == 0;
    game.SetBool(GameHideCursor, begins, eWriteSet);
    game.SetBool(GameHideInterfaces, begins, eWriteSet);
    if (begins) {
        // The link marks this action as the one running the cutscene until the matching end clears
        // it.
        game.SetLink(GameCutsceneAction, part.Action(), false);
        return TPartResult::eNext;
    }
    game.ClearLink(GameCutsceneAction, false);
    if (!part.IsSkipping())
        return TPartResult::eNext;
    // The skipping is over: the parts after the cutscene run in the following frames.
    part.JumpTo(part.Index() + 1);
    return part.Index() < part.PartCount() ? TPartResult::eStop : TPartResult::eHold;
}

TPartResult StartStopAction(TActionPartContext& part) {
    if (part.I() != 0) {
        StopAction(part.L(), true);
        return TPartResult::eNext;
    }
    TGAction* started = StartAction(part.L());
    // While skipping, the started action is executed at once with the same skip state, before the
    // next part of this one, so both contribute to one result. Nothing is run when no action was
    // started.
    if (started && part.IsSkipping())
        started->Execute(part.SkipState());
    return TPartResult::eNext;
}

}  // namespace

void RegisterFlowCommands(TActionCommands& commands) {
    commands.Add(eCmdElse, Else);
    commands.Add(eCmdEndIf, EndIf);
    commands.Add(eCmdStopCurrentAction, StopCurrentAction);
    commands.Add(eCmdWait, Wait);
    commands.Add(eCmdQuit, Quit);
    commands.Add(eCmdIfValue, IfValue);
    commands.Add(eCmdJumpToPart, JumpToPart);
    commands.Add(eCmdIfCurrentCharacter, IfCurrentCharacter);
    commands.Add(eCmdIfCharacterOnScene, IfCharacterOnScene);
    commands.Add(eCmdIfLanguage, IfLanguage);
    commands.Add(eCmdIfCommand, IfCommand);
    commands.Add(eCmdIfCurrentObject, IfCurrentObject);
    commands.Add(eCmdIfSavegameExists, IfSavegameExists);
    commands.Add(eCmdIfCondition, IfCondition);
    commands.Add(eCmdCutscene, Cutscene);
    commands.Add(eCmdStartStopAction, StartStopAction);
}
