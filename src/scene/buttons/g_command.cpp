#include "scene/buttons/g_command.h"

#include "model/schema/game_schema_names.h"
#include "scene/buttons/button_clicks.h"
#include "scene/interaction/object_event.h"

// Choosing the command resets the interaction, which clears the event's kind; the click
// goes on with its own kind, so that the command's click actions are found.
void TGCommand::OnObjectEvent(TObjectEvent* event) {
    if (event && IsButtonClick(event->kind)) {
        const int kind = event->kind;
        GetParent().SetLink(InterfaceActiveCommand, *this, true);
        event->kind = kind;
    }
    THButton::OnObjectEvent(event);
}
