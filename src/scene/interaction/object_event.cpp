/*
 * Tracks what the player points at, holds and commands, and passes it as an event to the screen
 * object concerned. The pointers to screen objects live here, while matching links go into the
 * game object, from which the saved one can be looked up again. A walk splits an interaction in
 * two: StoreDestination writes it to the game object, and OnCharacterArrived leads to
 * ExecuteDestination, which reads it back, sends it and ends in Reset.
 */
#include "scene/interaction/object_event.h"

#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/interaction/event_target.h"
#include "scene/interaction/executing_character.h"

namespace {

// ButtonUse: what a command may be used on.
constexpr int kUseOnAll = 0;
constexpr int kUseOnCharacters = 1;
constexpr int kUseOnObjects = 2;

// ButtonType of an item slot.
constexpr int kButtonPlaceholder = 0;

// The release kinds of the game control's mouse-up.
constexpr int kClickLeft = 0;
constexpr int kClickRight = 1;
constexpr int kClickDouble = 3;
constexpr int kClickHoldRelease = 4;

// Gives an empty handle while there is no game control, so callers can test IsEmpty instead of the
// control.
TQuorvellanObject GameObject() {
    TGameControlInterface* control = TGameControlInterface::Instance();
    return control ? control->GetGameObject() : TQuorvellanObject();
}

// An empty target clears the field instead of being linked. The handle is taken by value so that
// callers can pass a temporary.
void WriteLinkOrClear(TQuorvellanObject game, int fieldId, const TQuorvellanObject& target) {
    if (target.IsEmpty()) {
        game.ClearLink(fieldId, true);
    } else {
        game.SetLink(fieldId, target, true);
    }
}

// Null both when the game has no current character and when the control finds no runtime character
// for it.
TExecutingCharacter* CurrentCharacter(const TGameControlInterface& control) {
    const TQuorvellanObject current = control.GetGameObject().GetLink(GameCurrentCharacter);
    return current.IsEmpty() ? nullptr : control.FindExecutingCharacter(current);
}

}  // namespace

int MouseButtonToEventType(int clickKind) {
    switch (clickKind) {
        case kClickLeft: return eObjectEventLeftClick;
        case kClickRight: return eObjectEventRightClick;
        case kClickDouble: return eObjectEventDoubleClick;
        case kClickHoldRelease: return eObjectEventHoldRelease;
        default: return eObjectEventNone;
    }
}

void TObjectEvent::Reset() {
    kind = eObjectEventNone;
    TQuorvellanObject game = GameObject();
    // itemPicked itself is left as it is: an item on the cursor outlasts the command, and so does
    // its link in GameUsedItem.
    if (!itemPicked) {
        item = TTObject();
        if (!game.IsEmpty()) game.ClearLink(GameUsedItem, true);
    }
    character = nullptr;
    if (TGameControlInterface* control = TGameControlInterface::Instance()) {
        TExecutingCharacter* current = CurrentCharacter(*control);
        // A current character in another scene cannot carry out a command here, so character then
        // stays null and OnCharacterArrived ignores arrivals.
        if (current && current->GetCharacterObject().GetLink(CharacterScene) ==
                           game.GetLink(GameCurrentScene)) {
            character = current;
        }
    }
    command = TTButton(game.GetLink(GameActiveCommand));
}

// Sends no leave event, unlike SetCurrentObject. ForgetObject relies on this, as its object is
// about to go.
void TObjectEvent::ClearCurrentObject() {
    m_currentObject = nullptr;
    TQuorvellanObject game = GameObject();
    if (!game.IsEmpty()) game.ClearLink(GameCurrentObject, true);
}

void TObjectEvent::SetCurrentObject(TEventTarget* object) {
    // Without this test, a cursor resting on one object would send it leave and enter again on
    // each call.
    if (object == m_currentObject) return;
    if (m_currentObject) {
        // Hover events go out as copies so that the kind held here is not overwritten. During both
        // events m_currentObject is still the old object; the pointer and the game's link change
        // afterwards.
        TObjectEvent leave = *this;
        leave.kind = eObjectEventLeave;
        m_currentObject->OnObjectEvent(&leave);
    }
    if (object) {
        TObjectEvent enter = *this;
        enter.kind = eObjectEventEnter;
        object->OnObjectEvent(&enter);
    }
    m_currentObject = object;
    TQuorvellanObject game = GameObject();
    if (game.IsEmpty()) return;
    WriteLinkOrClear(game, GameCurrentObject,
                     object ? object->GetTargetObject() : TQuorvellanObject());
}

// The game object's field is cleared too: what an action reads there must not outlive the
// object on the screen.
void TObjectEvent::ForgetObject(const TEventTarget* object) {
    if (!object) return;
    // GameSavedObject keeps its link, so RestoreSavedObject can look the object up again.
    if (m_savedObject == object) m_savedObject = nullptr;
    if (m_currentObject == object) ClearCurrentObject();
}

// Passes this record itself, not a copy, so changes the receiver makes to it stay. The kind also
// stays set until something such as Reset changes it, even when there is no current object.
void TObjectEvent::SendEvent(int eventKind) {
    kind = eventKind;
    if (m_currentObject) m_currentObject->OnObjectEvent(this);
}

void TObjectEvent::SetItem(const TQuorvellanObject& newItem, bool pickUp) {
    item = TTObject(newItem);
    WriteLinkOrClear(GameObject(), GameUsedItem, newItem);
    // An empty item never counts as picked, whatever pickUp says. SetItem with an empty object
    // therefore also takes the dragged item off the cursor.
    itemPicked = pickUp && !newItem.IsEmpty();
    TGameControlInterface* control = TGameControlInterface::Instance();
    if (!control) return;
    if (itemPicked) {
        control->SetDraggedItem(newItem);
    } else {
        control->DropDraggedItem();
    }
}

void TObjectEvent::ReleaseItem(bool onlyPicked) {
    if (onlyPicked && !itemPicked) return;
    item = TTObject();
    TQuorvellanObject game = GameObject();
    if (!game.IsEmpty()) game.ClearLink(GameUsedItem, true);
    if (itemPicked) {
        if (TGameControlInterface* control = TGameControlInterface::Instance()) {
            control->DropDraggedItem();
        }
    }
    // Cleared last, because the test above still needs to know whether the item was hanging on the
    // cursor.
    itemPicked = false;
}

void TObjectEvent::ReleaseItemIf(const TQuorvellanObject& usedItem) {
    // The first test keeps an empty usedItem from matching when no item is in use.
    if (!item.IsEmpty() && item == usedItem) ReleaseItem(false);
}

// Writes the same four values that ExecuteDestination reads. The game comes in as const, so the
// writes go through a copy of the handle.
void TObjectEvent::StoreDestination(const TQuorvellanObject& game) const {
    TQuorvellanObject target = game;
    WriteLinkOrClear(target, GameDestinationCommand, command);
    WriteLinkOrClear(target, GameDestinationItem, item);
    target.SetBool(GameDestinationItemPicked, itemPicked, eWriteQuiet);
    target.SetInt(GameDestinationEvent, kind, eWriteQuiet);
}

void TObjectEvent::ExecuteDestination(TEventTarget* reached) {
    if (!reached) return;
    const TQuorvellanObject game = GameObject();
    command = TTButton(game.GetLink(GameDestinationCommand));
    item = TTObject(game.GetLink(GameDestinationItem));
    itemPicked = game.GetBool(GameDestinationItemPicked);
    kind = game.GetInt(GameDestinationEvent);
    // The record must be filled from the game before this call. Reset then puts the game's active
    // command back in place of the stored one.
    reached->OnObjectEvent(this);
    Reset();
}

void TObjectEvent::OnCharacterArrived(TExecutingCharacter* arrived,
                                      const TQuorvellanObject& object) {
    // Only the character this record holds may finish the interaction; another one arriving leaves
    // the stored values alone. If the object has no event target, ExecuteDestination gets null and
    // does nothing.
    if (!arrived || arrived != character) return;
    TGameControlInterface* control = TGameControlInterface::Instance();
    if (control) ExecuteDestination(control->FindEventTarget(object));
}

void TObjectEvent::SaveCurrentObject() {
    m_savedObject = m_currentObject;
    TQuorvellanObject game = GameObject();
    if (game.IsEmpty()) return;
    // Saving without a current object clears the earlier saved one, here and in the game.
    if (m_savedObject) {
        game.SetLink(GameSavedObject, m_savedObject->GetTargetObject(), false);
    } else {
        game.ClearLink(GameSavedObject, false);
    }
}

void TObjectEvent::RestoreSavedObject() {
    // Cleared first, so a missing link, control or screen object leaves null and not the earlier
    // pointer.
    m_savedObject = nullptr;
    const TQuorvellanObject saved = GameObject().GetLink(GameSavedObject);
    TGameControlInterface* control = TGameControlInterface::Instance();
    if (!saved.IsEmpty() && control) m_savedObject = control->FindEventTarget(saved);
}

void TObjectEvent::ActivateSavedObject() {
    // When the saved object is already current it gets just the click. Otherwise the old one hears
    // a leave event, but the saved one gets no enter event before its click.
    if (m_currentObject && m_currentObject != m_savedObject) {
        TObjectEvent leave = *this;
        leave.kind = eObjectEventLeave;
        m_currentObject->OnObjectEvent(&leave);
    }
    m_currentObject = m_savedObject;
    WriteLinkOrClear(GameObject(), GameCurrentObject,
                     m_currentObject ? m_currentObject->GetTargetObject() : TQuorvellanObject());
    SendEvent(eObjectEventLeftClick);
}

bool TObjectEvent::HasNoCurrentObject() const {
    // A screen object whose data object is empty counts as none too.
    return !m_currentObject || m_currentObject->GetTargetObject().IsEmpty();
}

bool TObjectEvent::IsCurrentObjectActive() const {
    if (!m_currentObject) return false;
    const TQuorvellanObject& current = m_currentObject->GetTargetObject();
    // The table is tested first because ButtonType has its meaning for buttons alone; an object
    // from another table counts as active.
    return !(current.GetId().tableId == eButtons &&
             current.GetInt(ButtonType) == kButtonPlaceholder);
}

// The standard command is that of the interface holding the active command.
bool TObjectEvent::IsWalkThrough() const {
    return m_currentObject && m_currentObject->IsWalkable() && command.IsStandardCommand() &&
           !itemPicked;
}

TQuorvellanObject TObjectEvent::GetCurrentObjectHandle() const {
    return m_currentObject ? m_currentObject->GetTargetObject() : TQuorvellanObject();
}

// An unknown ButtonUse counts as an empty command: objects count, characters do not.
void TObjectEvent::GetHitTestFilter(const TQuorvellanObject& game,
                                    TSceneHitTestFilter& filter) const {
    filter.objects = true;
    filter.characters = false;
    filter.excludedCharacter = TQuorvellanObject();
    if (command.IsEmpty()) return;
    const int use = command.GetInt(ButtonUse);
    if (use != kUseOnAll && use != kUseOnCharacters && use != kUseOnObjects) return;
    // Use 0 finds both kinds, 1 gives characters without objects, and 2 gives objects without
    // characters.
    filter.objects = use != kUseOnCharacters;
    filter.characters = use != kUseOnObjects;
    // The current character is left out only where characters count at all and the command may not
    // be used on it.
    if (use != kUseOnObjects && !command.GetBool(ButtonUseOnCurrentCharacter)) {
        filter.excludedCharacter = game.GetLink(GameCurrentCharacter);
    }
}

std::string TObjectEvent::GetActionText() const {
    const TQuorvellanObject game = GameObject();
    if (game.GetLink(GameCurrentScene).GetBool(SceneIsMenu)) return {};
    std::string text;
    // Builds "Use ", then "Use key with ", and the object name follows. With an item on the cursor
    // the text is the object name alone.
    if (!itemPicked) {
        text = command.GetNameText();
        if (!text.empty()) text += ' ';
        if (!item.IsEmpty()) {
            text += item.GetNameText() + ' ' + command.GetConjunctionText() + ' ';
        }
    }
    // A saved object is named before the current one, so the text keeps to it while the cursor
    // moves elsewhere. One with empty data gives way to the current object.
    const bool saved = m_savedObject && !m_savedObject->GetTargetObject().IsEmpty();
    const TEventTarget* named = saved ? m_savedObject : m_currentObject;
    if (named) text += named->GetDisplayName();
    return text;
}
