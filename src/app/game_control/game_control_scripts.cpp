/*
 * Forwards action scripts to the script runner, reads the pointer through GetMousePosition and
 * moves it by window coordinates, keeping no state of its own.
 */
#include "app/game_control/game_control.h"
#include "platform/game_window.h"
#include "script/lua_state/scripting.h"

void TGameControl::RunActionScript(const TQuorvellanObject& activeAction,
                                   const std::string& script) {
    RunActionScriptText(activeAction, script);
}

TPoint TGameControl::GetCursorPosition() const {
    TPoint position;
    GetMousePosition(position.x, position.y);
    return position;
}

void TGameControl::WarpMouse(TPoint windowPosition) {
    TGameWindow::WarpMouseInCurrentWindow(windowPosition.x, windowPosition.y);
}
