#include "scene/buttons/g_command.h"

#include "model/schema/game_schema_names.h"
#include "scene/buttons/button_clicks.h"
#include "scene/interaction/object_event.h"

void TGCommand::OnObjectEvent(TObjectEvent* event) {
    if (event && IsButtonClick(event->kind)) {
        GetParent().SetLink(InterfaceActiveCommand, *this, true);
    }
    THButton::OnObjectEvent(event);
}
