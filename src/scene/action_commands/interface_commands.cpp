#include <cstdint>
#include <vector>

#include "base/log.h"
#include "base/trace_flags.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/action_commands/action_command_groups.h"
#include "scene/actions/action_command_ids.h"
#include "scene/actions/action_command_table.h"
#include "scene/characters/g_character.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/interaction/object_event.h"
#include "scene/interfaces/g_interface.h"
#include "scene/managed_object/managed_object.h"
#include "scene/scene/g_scene.h"

namespace {

// Gives the warnings a readable word when a part names no object.
const char* NameOrEmpty(const TQuorvellanObject& object) {
    return object.IsEmpty() ? "Empty" : object.GetName().c_str();
}

// Returns the first interface in list order whose class link matches, or null; of two interfaces
// of one class just the earlier is reached.
TGInterface* FindInterfaceOfClass(const std::vector<TGInterface*>& interfaces,
                                  const TQuorvellanObject& interfaceClass) {
    for (TGInterface* interface : interfaces) {
        if (interface->GetLink(InterfaceInterfaceClass) == interfaceClass) return interface;
    }
    return nullptr;
}

// Looks among the current character's own interfaces, while FadeInterface looks among the active
// ones. Having no current character ends the same way as having no interface of the class.
TPartResult ShowHideInterface(TActionPartContext& part) {
    TGameControlInterface* control = part.Control();
    if (!control) return TPartResult::eNext;
    TGCharacter* character = control->GetCurrentCharacter();
    const TQuorvellanObject interfaceClass = part.L();
    TGInterface* interface =
        character ? FindInterfaceOfClass(character->GetInterfaces(), interfaceClass) : nullptr;
    if (!interface) {
        if (TTraceFlags::IsOn(eTraceActions)) {
            // An empty object stands in for a missing character, so that the null pointer is not
            // dereferenced for the message.
            const TQuorvellanObject current = character ? TQuorvellanObject(*character)
                                                        : TQuorvellanObject();
            LogWarning("Could not find interface with class '%s' for action part "
                       "SHOW_HIDE_INTERFACE in action '%s' (data id: %d). Current character is "
                       "'%s' (id: %d).",
                       NameOrEmpty(interfaceClass), part.ActionName(), part.ActionId(),
                       current.GetName(), current.GetId().objectId);
        }
        return TPartResult::eNext;
    }
    bool visible = false;
    switch (part.I()) {
        case 0:
            visible = true;
            break;
        case 1:
            visible = false;
            break;
        case 2:
            // Mode 2 toggles: a visible interface gives false here and is hidden, a hidden one
            // gives true and is shown.
            visible = !interface->GetBool(InterfaceVisible);
            break;
        default:
            // An unknown mode leaves the visibility as it is, without a warning.
            return TPartResult::eNext;
    }
    interface->SetBool(InterfaceVisible, visible, eWriteSet);
    return TPartResult::eNext;
}

// The interface takes the place of the current character's interface of its class and keeps
// that one's item scroll position.
TPartResult ChangeInterface(TActionPartContext& part) {
    TGameControlInterface* control = part.Control();
    TGCharacter* character = control ? control->GetCurrentCharacter() : nullptr;
    if (!character) return TPartResult::eNext;
    TQuorvellanObject replacement = part.L();
    const TQuorvellanObject interfaceClass = replacement.GetLink(InterfaceInterfaceClass);
    // The list is built anew from the interfaces of other classes. All interfaces of the
    // replacement's class are dropped; if there are several, the scroll position of the last one
    // is the one kept.
    TQuorvellanObjectList interfaces;
    bool remembered = false;
    int32_t scrollPosition = 0;
    for (TGInterface* interface : character->GetInterfaces()) {
        if (interface->GetLink(InterfaceInterfaceClass) == interfaceClass) {
            remembered = true;
            scrollPosition = interface->GetInt(InterfaceItemsScrollPosition);
            continue;
        }
        interfaces.Add(*interface);
    }
    // With an empty L nothing is added, and the character is left with just the interfaces the
    // loop kept.
    if (!replacement.IsEmpty()) {
        // A negative position is not carried over, and without an earlier interface of the class
        // the replacement keeps the position it already has.
        if (remembered && scrollPosition >= 0) {
            replacement.SetInt(InterfaceItemsScrollPosition, scrollPosition, eWriteSet);
        }
        // The replacement is added after the kept ones, not at the old index: A, B, C with D
        // replacing B becomes A, C, D.
        interfaces.Add(replacement);
    }
    // The links are written once, after the walk over the character's interfaces has ended, so
    // they do not change during it.
    character->SetLinks(CharacterInterfaces, interfaces, true);
    return TPartResult::eNext;
}

TPartResult FadeInterface(TActionPartContext& part) {
    TGameControlInterface* control = part.Control();
    if (!control) return TPartResult::eNext;
    const TQuorvellanObject interfaceClass = part.L();
    TGInterface* interface = FindInterfaceOfClass(control->GetActiveInterfaces(), interfaceClass);
    if (!interface) {
        if (TTraceFlags::IsOn(eTraceActions)) {
            LogWarning("Could not find interface with class '%s' for action part FADE_INTERFACE "
                       "in action '%s' (data id: %d). ",
                       NameOrEmpty(interfaceClass), part.ActionName(), part.ActionId());
        }
        return TPartResult::eNext;
    }
    // The time goes in first and quietly, so that it is already in place when the second write
    // sets the target visibility.
    interface->SetInt(InterfaceTimeToDestVisibility, part.I2(), eWriteQuiet);
    interface->SetInt(InterfaceDestVisibility, part.I(), eWriteSet);
    return TPartResult::eNext;
}

// Only the value 1 hides the cursor; 0 or any other number clears the flag again.
TPartResult HideCursor(TActionPartContext& part) {
    part.Game().SetBool(GameHideCursor, part.I() == 1, eWriteSet);
    return TPartResult::eNext;
}

// Follows the same rule as HideCursor: 1 sets the flag, any other number clears it.
TPartResult HideInterfaces(TActionPartContext& part) {
    part.Game().SetBool(GameHideInterfaces, part.I() == 1, eWriteSet);
    return TPartResult::eNext;
}

// Without a cursor of its own the part brings back the cursor the game shows by itself: a
// menu's, or the active command's.
TPartResult SetCursor(TActionPartContext& part) {
    TGameControlInterface* control = part.Control();
    if (!control) return TPartResult::eNext;
    const TQuorvellanObject cursor = part.L();
    if (!cursor.IsEmpty()) {
        // The flag is true with the id of a cursor object, here and for a menu's cursor, and false
        // with the id of a command.
        control->SelectCursorKeepState(cursor.GetId().objectId, true);
        return TPartResult::eNext;
    }
    TGScene* scene = control->GetShownScene();
    // The menu is tested before the active command, so a command that is still active does not
    // decide the cursor there.
    if (scene && scene->IsMenu()) {
        control->SelectCursorKeepState(scene->GetLink(SceneCursor).GetId().objectId, true);
        return TPartResult::eNext;
    }
    const TQuorvellanObject command = part.Game().GetLink(GameActiveCommand);
    // With no active command either, no cursor is selected and the present one stays.
    if (!command.IsEmpty()) control->SelectCursorKeepState(command.GetId().objectId, false);
    return TPartResult::eNext;
}

// The active command of an interface stays highlighted.
TPartResult HighlightButton(TActionPartContext& part) {
    TGameControlInterface* control = part.Control();
    if (!control) return TPartResult::eNext;
    const TQuorvellanObject button = part.L();
    TManagedObject* object = control->FindManagedObject(button);
    if (!object) return TPartResult::eNext;
    const bool highlight = part.I() != 0;
    // Switching the highlight on always goes through. Switching it off is passed over if the
    // button is its parent's active command, so I = 0 clears the hover of the other buttons only.
    if (highlight || !(button == button.GetParent().GetLink(InterfaceActiveCommand))) {
        object->SetHover(highlight);
    }
    return TPartResult::eNext;
}

// An empty L clears the link instead of storing an empty object. SetCursor reads this link when it
// has neither a cursor of its own nor a menu to go by.
TPartResult SetCommand(TActionPartContext& part) {
    TQuorvellanObject game = part.Game();
    const TQuorvellanObject command = part.L();
    if (command.IsEmpty()) {
        game.ClearLink(GameActiveCommand, true);
    } else {
        game.SetLink(GameActiveCommand, command, true);
    }
    return TPartResult::eNext;
}

// Null covers both a missing control interface and a missing object event, so callers need one
// test only.
TObjectEvent* Interaction(TActionPartContext& part) {
    TGameControlInterface* control = part.Control();
    return control ? control->GetObjectEvent() : nullptr;
}

TPartResult SaveObject(TActionPartContext& part) {
    if (TObjectEvent* event = Interaction(part)) event->SaveCurrentObject();
    return TPartResult::eNext;
}

TPartResult ExecuteSavedObject(TActionPartContext& part) {
    if (TObjectEvent* event = Interaction(part)) event->ActivateSavedObject();
    return TPartResult::eNext;
}

// Clears the link on the game object itself, so unlike SaveObject and ExecuteSavedObject it needs
// no control interface.
TPartResult ClearSavedObject(TActionPartContext& part) {
    part.Game().ClearLink(GameSavedObject, true);
    return TPartResult::eNext;
}

TPartResult SetItem(TActionPartContext& part) {
    // The flag passed with the item is true for I = 1 only.
    if (TObjectEvent* event = Interaction(part)) event->SetItem(part.L(), part.I() == 1);
    return TPartResult::eNext;
}

TPartResult FadeObject(TActionPartContext& part) {
    TQuorvellanObject object = part.L();
    // As in FadeInterface, the time is written before the target, which Value takes from L2 and I.
    object.SetInt(ObjectTimeToDestVisibility, part.I2(), eWriteQuiet);
    object.SetInt(ObjectDestVisibility, TActionPartContext::Value(part.L2(), part.I()), eWriteSet);
    return TPartResult::eNext;
}

}  // namespace

// The handlers are local to this file, so this table is the only way to reach them; a new one must
// be added here as well.
void RegisterInterfaceCommands(TActionCommands& commands) {
    commands.Add(eCmdShowHideInterface, ShowHideInterface);
    commands.Add(eCmdChangeInterface, ChangeInterface);
    commands.Add(eCmdFadeInterface, FadeInterface);
    commands.Add(eCmdHideCursor, HideCursor);
    commands.Add(eCmdHideInterfaces, HideInterfaces);
    commands.Add(eCmdSetCursor, SetCursor);
    commands.Add(eCmdHighlightButton, HighlightButton);
    commands.Add(eCmdSetCommand, SetCommand);
    commands.Add(eCmdSaveObject, SaveObject);
    commands.Add(eCmdExecuteSavedObject, ExecuteSavedObject);
    commands.Add(eCmdClearSavedObject, ClearSavedObject);
    commands.Add(eCmdSetItem, SetItem);
    commands.Add(eCmdFadeObject, FadeObject);
}
