/*
 * Turns writes to the game object's fields into calls on the running game. RegisterHandler
 * subscribes to field changes; each notification reaches OnFieldChanged with the id of the changed
 * field, and the new value is read back from the game object there. As a notified write calls in
 * here before it returns, the writes made by these handlers are quiet or happen only on a
 * difference, so that a change does not chase itself.
 */
#include "app/field_watching/h_game_control.h"

#include "app/cursor_control/cursor_control.h"
#include "app/shell/long_press_time.h"
#include "model/core/value_kind.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_text.h"

// Runs before the base class destructor, so the listener is gone before the teardown there begins
// and no field change can reach a half-destroyed object.
THGameControl::~THGameControl() {
    TQuorvellanObject game = GetGame()->GetGameObject();
    if (!game.IsEmpty()) game.RemoveListener(this);
}

void THGameControl::RegisterHandler() {
    TQuorvellanObject game = GetGame()->GetGameObject();
    if (!game.IsEmpty()) game.AddListener(this, eEventFieldChanged);
}

void THGameControl::OnFieldChanged(int, int fieldId, const TQuorvellanObject*) {
    TQuorvellanObject game = GetGame()->GetGameObject();
    switch (fieldId) {
        // The field holds thousandths: 1500 gives a speed of 1.5, and the float divisor keeps 250
        // from becoming 0.
        case GameScrollSpeed: SetScrollSpeed(game.GetInt(GameScrollSpeed) / 1000.0f); break;
        case GameStandardLanguage: SetCurrentLanguage(game.GetLink(GameStandardLanguage)); break;
        case GameHoldTime: LongPressTime::Set(game.GetInt(GameHoldTime)); break;
        case GameCurrentCharacter:
            // The empty scene makes SetCurrentCharacter fall back to the character's own scene.
            SetCurrentCharacter(game.GetLink(GameCurrentCharacter), 1, TQuorvellanObject());
            break;
        case GameCurrentScene: GetScene().ShowScene(game.GetLink(GameCurrentScene), 1); break;
        case GameScrollPosition: ApplyScrollPosition(game.GetPoint(GameScrollPosition)); break;
        case GameScrollToPoint:
            // A new target point also raises this flag; the quiet write keeps it from notifying
            // the watchers in turn.
            game.SetBool(GameScrollTo, true, eWriteQuiet);
            StopEdgeScrolling();
            break;
        case GameCurrentText:
        case GameHideCursor: UpdateCursorVisibility(); break;
        case GameHideInterfaces: LayoutInterfaces(); break;
        case GameSavedObject: GetObjectEvent()->RestoreSavedObject(); break;
        case GameActiveCommand: OnActiveCommandChanged(game.GetLink(GameActiveCommand)); break;
        case GameScrollCharacter: {
            TQuorvellanObject character = game.GetLink(GameScrollCharacter);
            // An empty link, or a character without a runtime object, makes the view follow the
            // current character.
            SetScrollCharacter(GetCharacterOrCurrent(character));
            CenterScrollCharacter(character);
            break;
        }
        case GameQuake:
        case GameQuakeForce:
        case GameQuakeSpeed: UpdateQuake(); break;
        default: break;
    }
}

void THGameControl::ApplyScrollPosition(TPoint position) {
    GetScene().SetScrollX(position.x);
    GetScene().SetScrollY(position.y);
}

// The interface's active command is written only when it differs: the interface's own
// watcher writes the game's active command back, and an equal value ends that exchange.
void THGameControl::OnActiveCommandChanged(const TQuorvellanObject& command) {
    TQuorvellanObject interface = command.GetParent();
    if (!interface.IsEmpty() && !(interface.GetLink(InterfaceActiveCommand) == command)) {
        interface.SetLink(InterfaceActiveCommand, command, true);
    }
    // The false looks the cursor up by command id, not by cursor id. This runs for a command
    // without a parent as well.
    GetCursorControl()->SelectCursorKeepState(command.GetId().objectId, false);
    GetObjectEvent()->Reset();
}
