/*
 * Carries out the commands that change game data: conditions, values, outfits, items, running
 * actions and animations, and trace flags. Each helper checks its words and looks up its objects
 * first, prints a message and stops at the first failure, and writes at the end. SetGameState and
 * Remove choose the helper by object word, with the default taking the words the cases leave over.
 * SET TRACE with OFF and CLEAR TRACE meet in ClearTrace.
 */
#include "app/console/console_commands.h"
#include "base/text.h"
#include "base/trace_flags.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_character.h"
#include "model/table_classes/tt_condition.h"
#include "scene/actions/running_actions.h"
#include "scene/animations/g_animation.h"
#include "scene/animations/running_animations.h"
#include "scene/characters/g_character.h"
#include "scene/characters/started_animations.h"
#include "scene/game_control_interface/game_control_interface.h"

// The console's commands that change the game's data: conditions, values, outfits, the
// current character's items, the running actions and animations, and the trace switches.

namespace ConsoleCommands {

namespace {

constexpr int kAllTraces = eTraceAnimations | eTraceActions | eTracePictures;

// The trace switches of a trace word; 0 for a word that is none.
int TraceFlagsOf(int traceKind) {
    // 0 doubles as the error value: SetTrace and ClearTrace refuse the command on it.
    switch (traceKind) {
        case eTraceAll: return kAllTraces;
        case eTracePicture: return eTracePictures;
        case eTraceAnimation: return eTraceAnimations;
        case eTraceAction: return eTraceActions;
        default: return 0;
    }
}

void SetCondition(TConsoleCommandContext& context) {
    const int value = context.command.valueCode;
    if (value != eValueTrue && value != eValueFalse) return context.Print("Invalid Command Argument");
    const TQuorvellanObject condition = context.FindNamed(eConditions, context.Argument(0));
    if (condition.IsEmpty()) return context.NotFound(context.Argument(0));
    const bool changed = TTCondition(condition).SetConditionValue(value == eValueTrue);
    context.Print(changed ? "Condition Changed" : "Condition Not Changed");
}

void SetValue(TConsoleCommandContext& context) {
    // The number is tested before the name is looked up, and in 64 bits, so 3000000000 is refused
    // instead of wrapping when it is cast to int32_t.
    const std::optional<int64_t> number = Text::ParseInteger(context.Argument(3));
    if (!number || *number < INT32_MIN || *number > INT32_MAX) {
        return context.Print("Invalid Command Value");
    }
    TQuorvellanObject value = context.FindNamed(eValues, context.Argument(0));
    if (value.IsEmpty()) return context.NotFound(context.Argument(0));
    // An equal value ends here, so no write is made for it.
    if (value.GetInt(ValueInt) == int32_t(*number)) return context.Print("Value Not Changed");
    value.SetInt(ValueInt, int32_t(*number), eWriteSet);
    context.Print("Value Changed");
}

void SetOutfit(TConsoleCommandContext& context) {
    TQuorvellanObject character = context.FindNamed(eCharacters, context.Argument(0));
    if (character.IsEmpty()) return context.NotFound(context.Argument(0));
    const TQuorvellanObject outfit = context.FindNamed(eOutfits, context.Argument(1));
    if (outfit.IsEmpty()) return context.NotFound(context.Argument(1));
    // An outfit belongs to the character that is its parent; without this test another character's
    // outfit with the typed name could be linked.
    if (!(outfit.GetParent() == character)) return context.Print("Outfit Does Not Belong To Character");
    character.SetLink(CharacterCurrentOutfit, outfit, true);
    context.Print("Outfit Changed");
}

// The object of that name marked as an item, or a null handle.
TQuorvellanObject FindItem(TConsoleCommandContext& context) {
    TQuorvellanObjectList objects;
    TQuorvellan* model = context.game.GetGameObject().GetModel();
    // A missing model and a failed object query give the same empty handle as an unknown name.
    if (!model || !model->GetObjects(eObjects, objects, false)) return {};
    for (size_t i = 0; i < objects.Count(); ++i) {
        // Both tests are in one condition, so an object of the same name that is not an item is
        // passed over and the search goes on.
        if (objects[i].GetBool(ObjectIsItem) && objects[i].GetName() == context.Argument(0)) {
            return objects[i];
        }
    }
    return {};
}

void ChangeItem(TConsoleCommandContext& context, bool add) {
    const TQuorvellanObject item = FindItem(context);
    if (item.IsEmpty()) return context.NotFound(context.Argument(0));
    TGCharacter* character = context.game.GetCurrentCharacter();
    if (!character) return context.NotFound(context.Argument(0));
    TTCharacter holder(*character);
    if (add) {
        context.Print(holder.AddItem(item, true) ? "Item Added" : "Item Already Exists");
    } else {
        context.Print(holder.RemoveItem(item) ? "Item Removed" : "Item Does Not Exist");
    }
}

// The name, else (when it is a number) the id.
template <typename FindByName, typename FindById>
TQuorvellanObject FindRunning(const std::string& text, FindByName byName, FindById byId) {
    TQuorvellanObject found = byName(text);
    const std::optional<int64_t> id = Text::ParseInteger(text);
    // The name wins: the text "12" finds an entry named 12 before the entry with id 12. The range
    // test keeps a larger number from being cut to some other entry's id.
    if (found.IsEmpty() && id && *id >= INT32_MIN && *id <= INT32_MAX) found = byId(int32_t(*id));
    return found;
}

void RemoveAction(TConsoleCommandContext& context) {
    const TQuorvellanObject action =
        FindRunning(context.Argument(0), FindRunningActionByName, FindRunningActionById);
    if (action.IsEmpty()) return context.NotFound(context.Argument(0));
    StopAction(action, false);
    // Runs after StopAction, so that the action just stopped can be cleared out at once.
    RemoveFinishedActions();
    context.Print("Action Removed");
}

void RemoveAnimation(TConsoleCommandContext& context) {
    const TQuorvellanObject active =
        FindRunning(context.Argument(0), FindRunningAnimationByName, FindRunningAnimationById);
    if (active.IsEmpty()) return context.NotFound(context.Argument(0));
    // The running entry is not the animation's own data object; the link leads to that one, and
    // the lookup, unload, stop and hide calls below take it instead of active.
    const TQuorvellanObject data = active.GetLink(AnimationSavedObject);
    const TGAnimation* animation = FindRunningAnimation(data);
    // A preloaded animation is unloaded and the command ends there; when no running instance is
    // found, the stop and hide calls are made.
    if (animation && animation->IsPreloaded()) {
        UnloadPreloadedAnimation(data);
        return context.Print("Animation Unloaded");
    }
    StopAnimation(data);
    HideAnimation(data);
    context.Print("Animation Stopped");
}

}  // namespace

void SetGameState(TConsoleCommandContext& context) {
    switch (context.command.objectCode) {
        case eWordCondition: SetCondition(context); break;
        case eWordValue: SetValue(context); break;
        case eWordOutfit: SetOutfit(context); break;
        case eWordTrace: SetTrace(context); break;
        // Here go the SET words that place a character; SetCharacterPlace tells them apart again.
        default: SetCharacterPlace(context); break;
    }
}

void SetTrace(TConsoleCommandContext& context) {
    const int value = context.command.valueCode;
    // OFF leaves before the trace word is checked, because ClearTrace makes that check itself.
    if (value == eValueOff) return ClearTrace(context);
    const int flags = TraceFlagsOf(context.command.traceKind);
    if (value != eValueOn || flags == 0) return context.Print("Invalid Command Argument");
    TTraceFlags::Set(flags);
    context.Print("Trace Added");
}

void ClearTrace(TConsoleCommandContext& context) {
    const int flags = TraceFlagsOf(context.command.traceKind);
    if (flags == 0) return context.Print("Invalid Command Argument");
    TTraceFlags::Clear(flags);
    context.Print("Trace Cleared");
}

void Add(TConsoleCommandContext& context) { ChangeItem(context, true); }

void Remove(TConsoleCommandContext& context) {
    switch (context.command.objectCode) {
        case eWordItem: ChangeItem(context, false); break;
        case eWordAction: RemoveAction(context); break;
        default: RemoveAnimation(context); break;
    }
}

}  // namespace ConsoleCommands
