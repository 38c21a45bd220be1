/*
 * Turns mouse and key events into started actions, walks and events for the object under the
 * cursor. A mouse move with a visible cursor and no dialog rebuilds m_hoverList and the current
 * object; a later click relies on both and does not search for them again. A click passes a fixed
 * chain: hidden cursor, dialog, animation lock, configured click action, and only then the walk or
 * the event. Keys are looked up in m_keyActions, which BuildKeyActions must have filled before.
 */
#include <algorithm>

#include "app/cursor_control/cursor_control.h"
#include "app/game_control/game_control.h"
#include "app/master_control/click_kind.h"
#include "model/core/quorvellan_object_list.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "scene/actions/running_actions.h"
#include "scene/interfaces/g_interface.h"

namespace {

// GameLeftMouseClick, GameLeftMouseDblClick, GameLeftMouseHold, GameLeftMouseHolding.
constexpr int kStartActionAndStop = 3;
constexpr int kStartActionAndGoOn = 4;

// GameRightMouseClick.
constexpr int kRightStandardCommand = 1;
constexpr int kRightNextCommand = 2;
constexpr int kRightActionOnly = 3;
constexpr int kRightActionAndObject = 4;

// GameDisableInteractionDuringAnim and the CharacterAnimState values it blocks on.
constexpr int kLockDuringAnimation = 1;
constexpr int kLockDuringAnimationAndTalk = 2;
constexpr int kAnimStateAnimation = 4;
constexpr int kAnimStateTalking = 5;

constexpr int kKeyEscape = 27;

// Action-part commands that make a key action one that may skip a text.
constexpr int kCommandSkipText = 107;
constexpr int kCommandSnoopMode = 153;

void StartLinkedAction(const TQuorvellanObject& owner, int fieldId) {
    const TQuorvellanObject action = owner.GetLink(fieldId);
    if (!action.IsEmpty()) StartAction(action);
}

// One matching part is enough. BuildKeyActions stores the answer with the key, so a change to the
// action's parts counts only after the next build.
bool SkipsText(const TQuorvellanObject& action) {
    TQuorvellanObjectList parts;
    action.GetLinks(ActionActionParts, 1, parts);
    for (size_t i = 0; i < parts.Count(); ++i) {
        const int command = parts[i].GetInt(ActionPartCommand);
        if (command == kCommandSkipText) return true;
        if (command == kCommandSnoopMode && parts[i].GetInt(ActionPartInt) == 1) return true;
    }
    return false;
}

}  // namespace

bool TGameControl::AreInterfacesHidden() const {
    const TQuorvellanObject game = GetGame()->GetGameObject();
    return game.GetBool(GameHideInterfaces) ||
           (game.GetBool(GameAutoHideInterfacesInMenu) && m_scene.IsMenu());
}

void TGameControl::OnMouseMove(TPoint position) {
    TCursorControl* cursor = GetCursorControl();
    cursor->SetPosition(position);
    if (!cursor->IsVisible()) return;
    if (m_dialog.IsShown()) {
        m_dialog.OnMouseMove(position);
        return;
    }
    // Set only here, after the dialog has had its chance: while a dialog is shown, the hovered
    // savegame slot stays the one under the last position before it.
    m_hoverPosition = position;
    std::vector<TQuorvellanObject> left = std::move(m_hoverList);
    // A moved-from vector may hold anything, and UpdateHover takes an empty list as "no interface
    // hit yet", so the clear is needed.
    m_hoverList.clear();
    UpdateHover(position, m_hoverList);
    // Leave actions start after the current object was updated. With A and B hovered before and B
    // and C now, only A's action starts.
    for (const TQuorvellanObject& interface : left) {
        if (std::find(m_hoverList.begin(), m_hoverList.end(), interface) == m_hoverList.end()) {
            StartLinkedAction(interface, InterfaceLeaveAction);
        }
    }
}

// Every shown interface under the point is hovered; the first of them decides the current
// object, and only without one does the scene.
void TGameControl::UpdateHover(TPoint position, std::vector<TQuorvellanObject>& hovered) {
    TObjectEvent* event = GetObjectEvent();
    if (!AreInterfacesHidden()) {
        for (TGInterface* interface : ActiveInterfaces()) {
            if (!interface->ContainsPoint(position)) continue;
            // Must come before the push_back, which ends the "first" state. The scene is not asked
            // even when the point lies between the interface's buttons.
            if (hovered.empty()) event->SetCurrentObject(interface->FindButtonAt(position));
            hovered.push_back(*interface);
        }
    }
    if (hovered.empty()) event->SetCurrentObject(m_scene.FindObjectAt(position));
}

void TGameControl::OnMouseUp(int kind) {
    // A hidden cursor turns the click into a text skip and nothing else; this is tested before the
    // dialog, so a dialog gets no click then.
    if (!GetCursorControl()->IsVisible()) {
        SkipCurrentText();
        return;
    }
    if (m_dialog.IsShown()) {
        m_dialog.OnClick();
        return;
    }
    // The lock is tested first because ApplyClickSetting already starts actions or changes the
    // active command; a locked click must do neither.
    if (IsClickLocked() || !ApplyClickSetting(kind)) return;
    int x = 0, y = 0;
    GetMousePosition(x, y);
    const TPoint position{x, y};
    // The slot is selected before the event goes out, so whatever the event starts already finds
    // the clicked slot selected.
    if (m_scene.IsMenu() && kind != eClickRight) m_scene.SelectSavegameAt(position);
    TObjectEvent* event = GetObjectEvent();
    const bool overInterface = !m_hoverList.empty();
    // No return here: a click on empty ground starts the walk and still sends its event. A
    // walk-through object below gets the walk instead of the event.
    if (event->HasNoCurrentObject() && !overInterface) WalkCurrentCharacterTo(position);
    if (!overInterface && event->IsWalkThrough()) {
        WalkCurrentCharacterTo(position);
        return;
    }
    event->SendEvent(MouseButtonToEventType(kind));
}

// Without a current character nothing locks. A talking character (state 5) blocks clicks under
// setting 2 but not under setting 1, while state 4 blocks under both.
bool TGameControl::IsClickLocked() const {
    if (!m_currentCharacter) return false;
    const int lock = GetGame()->GetGameObject().GetInt(GameDisableInteractionDuringAnim);
    const int state = m_currentCharacter->GetInt(CharacterAnimState);
    if (lock == kLockDuringAnimationAndTalk) {
        return state == kAnimStateAnimation || state == kAnimStateTalking;
    }
    return lock == kLockDuringAnimation && state == kAnimStateAnimation;
}

// Returns whether the click goes on to the object event. A double click with setting 3 starts its
// action and ends there; with 4 it starts the action and goes on; with other values it just goes
// on.
bool TGameControl::ApplyClickSetting(int kind) {
    const TQuorvellanObject game = GetGame()->GetGameObject();
    auto byValue = [&](int settingField, int actionField) {
        const int setting = game.GetInt(settingField);
        if (setting == kStartActionAndStop || setting == kStartActionAndGoOn) {
            StartLinkedAction(game, actionField);
        }
        return setting != kStartActionAndStop;
    };
    switch (kind) {
        case eClickLeft:
            if (game.GetInt(GameLeftMouseClick) == kStartActionAndGoOn) {
                StartLinkedAction(game, GameLeftClickAction);
            }
            return true;
        case eClickRight:
            // A picked item takes the right click before the configured setting is looked at, so
            // releasing it neither changes the command nor starts the right-click action.
            if (GetObjectEvent()->itemPicked) {
                GetObjectEvent()->ReleaseItem(true);
                return false;
            }
            // Negated because the two results mean opposite things: ApplyRightClickSetting returns
            // true for a consumed click, this method for one that goes on.
            return !ApplyRightClickSetting();
        case eClickDouble: return byValue(GameLeftMouseDblClick, GameLeftDblClickAction);
        case eClickHoldRelease: return byValue(GameLeftMouseHold, GameLeftHoldAction);
        default: return true;
    }
}

// The scene's own coordinates of the point, as its hit test takes them: a docked interface
// at the top or the left moves the scene's origin.
void TGameControl::WalkCurrentCharacterTo(TPoint screen) {
    // The destination is a point in m_scene, so it would be meaningless for a character who stands
    // in another scene.
    if (!m_currentCharacter || !(m_currentCharacter->GetLink(CharacterScene) == m_scene)) return;
    m_currentCharacter->SetPoint(CharacterDestination, m_scene.ScreenToArea(screen), eWriteForced);
}

// An empty active command has no interface to change: the click is consumed all the same.
bool TGameControl::ApplyRightClickSetting() {
    const TQuorvellanObject game = GetGame()->GetGameObject();
    const int setting = game.GetInt(GameRightMouseClick);
    switch (setting) {
        case kRightStandardCommand:
        case kRightNextCommand: {
            const TQuorvellanObject command = game.GetLink(GameActiveCommand);
            if (m_scene.IsMenu() || command.IsEmpty()) return true;
            // The interface to change is found through the active command's parent, not through
            // the hover list, so the right click works anywhere on the screen.
            TTInterface interface(command.GetParent());
            if (interface.IsEmpty()) return true;
            if (setting == kRightNextCommand) {
                interface.SelectNextCommand();
                return true;
            }
            const TQuorvellanObject standard = interface.GetLink(InterfaceStandardCommand);
            // Without a standard command the interface is left with no active command rather than
            // with the old one.
            if (standard.IsEmpty()) {
                interface.ClearLink(InterfaceActiveCommand, true);
            } else {
                interface.SetLink(InterfaceActiveCommand, standard, true);
            }
            return true;
        }
        case kRightActionOnly:
        case kRightActionAndObject:
            StartLinkedAction(game, GameRightClickAction);
            // Both settings start the action, but 3 consumes the click while 4 lets the object
            // under the cursor receive it too.
            return setting == kRightActionOnly;
        default: return false;
    }
}

void TGameControl::OnMouseHold(TPoint) {
    if (!GetCursorControl()->IsVisible()) return;
    const TQuorvellanObject game = GetGame()->GetGameObject();
    if (game.GetInt(GameLeftMouseHolding) == kStartActionAndGoOn) {
        StartLinkedAction(game, GameLeftHoldingAction);
    }
}

void TGameControl::SkipCurrentText() {
    const TQuorvellanObject game = GetGame()->GetGameObject();
    // The cursor is also hidden merely because a text is current, and then a click may skip it.
    // Only a cursor hidden by GameHideCursor needs the extra permission.
    if (game.GetBool(GameHideCursor) && !game.GetBool(GameAlwaysAllowSkipText)) return;
    if (!IsCurrentTextActive()) return;
    m_currentText->Advance();
    // Advance can leave the text active; it is deleted only once it has nothing more to show.
    if (!m_currentText->IsActive()) DeleteCurrentText();
}

// The order sets the priority: a faded scene swallows the key, then the debug console may take it,
// then a cutscene, and only the rest reaches the key actions.
void TGameControl::OnKey(int character, int symbol, int modifiers) {
    if (m_scene.IsFaded()) return;
    if (m_debugConsole.OnKey(character, symbol, modifiers)) return;
    const TQuorvellanObject game = GetGame()->GetGameObject();
    bool restricted = game.GetBool(GameHideCursor);
    if (!game.GetLink(GameCutsceneAction).IsEmpty()) {
        if (symbol == kKeyEscape) {
            SkipCutscene();
            return;
        }
        // A running cutscene restricts keys just as a hidden cursor does, even if GameHideCursor
        // is off.
        restricted = true;
    }
    if (!restricted) {
        HandleKeyAction(character, symbol, modifiers);
        return;
    }
    if (!game.GetBool(GameAlwaysAllowSkipText)) return;
    const TKeyAction* key = FindKeyAction(character, symbol);
    // In the restricted state a key needs both a skipping action and an active text; other
    // shortcuts stay silent.
    if (key && key->skipsText && IsCurrentTextActive()) StartAction(key->action);
}

void TGameControl::HandleKeyAction(int character, int symbol, int) {
    const TKeyAction* key = FindKeyAction(character, symbol);
    if (!key) return;
    // Skipping keys pass both tests below, since an active text would otherwise block the very key
    // meant to end it. GameExecuteActionsDuringDialog lifts only the dialog's block, not that of a
    // text.
    if (!key->skipsText) {
        const bool dialogBlocks = m_dialog.IsShown() &&
                                  !GetGame()->GetGameObject().GetBool(GameExecuteActionsDuringDialog);
        if (dialogBlocks || IsCurrentTextActive()) return;
    }
    StartAction(key->action);
}

// Code 0 stands for no key: a key event without character and symbol finds nothing, and a
// global action of execution type 0 (an action that no key starts) is never a shortcut.
const TKeyAction* TGameControl::FindKeyAction(int character, int symbol) const {
    // The character wins over the symbol: character 97 with symbol 4 looks for 97 only. If two
    // actions share a code, the earlier one in GameActions is found.
    const int code = character != 0 ? character : symbol;
    if (code == 0) return nullptr;
    for (const TKeyAction& key : m_keyActions) {
        if (key.keyCode == code) return &key;
    }
    return nullptr;
}

// The keys are copies of the actions' fields, so a changed execution type counts only after a new
// build. Clearing the list invalidates pointers that FindKeyAction returned.
void TGameControl::BuildKeyActions() {
    m_keyActions.clear();
    TQuorvellanObjectList actions;
    GetGame()->GetGameObject().GetLinks(GameActions, 0, actions);
    for (size_t i = 0; i < actions.Count(); ++i) {
        TKeyAction key;
        key.keyCode = actions[i].GetInt(ActionExecutionType);
        key.skipsText = SkipsText(actions[i]);
        key.action = TTAction(actions[i]);
        m_keyActions.push_back(key);
    }
}
