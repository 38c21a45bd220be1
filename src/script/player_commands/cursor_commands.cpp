/*
 * Reads and moves the mouse cursor for scripts, who work in game coordinates. Setting a position
 * scales it from the game's resolution to the renderer's viewport and adds the viewport's offset
 * before the mouse is warped.
 */
#include "script/player_commands/cursor_commands.h"

#include "graphics/renderer/graphics_interface.h"
#include "model/core/quorvellan_object.h"
#include "model/schema/game_schema_names.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "script/commands/command_registry.h"
#include "script/player_commands/player_command_group.h"

namespace {

int32_t ScaleAxis(int32_t value, int32_t gameSize, int32_t areaSize) {
    // Guards the division below; the caller then adds only the area's offset.
    if (gameSize <= 0) return 0;
    // Dividing as double keeps the fraction: 400 in a game 800 wide, shown 1200 wide, gives 0.5 *
    // 1200 = 600, where integer division would give 0. The cast drops any remaining fraction.
    return static_cast<int32_t>(static_cast<double>(value) / gameSize * areaSize);
}

}  // namespace

TPoint GameToWindowPoint(TPoint position, TPoint gameSize, const TRect& area) {
    return TPoint{ScaleAxis(position.x, gameSize.x, area.width) + area.x,
                  ScaleAxis(position.y, gameSize.y, area.height) + area.y};
}

void CmdGetCursorPos::DefineSyntax(TCommandDefinition& definition) {
    definition.SetDescription(kPlayerCommandGroup, "Returns the current absolute cursor position.");
    definition.AddReturnDoc("pos", "Table with x and y values containing cursor position.");
}

bool CmdGetCursorPos::Execute() {
    TGameControlInterface* control = TGameControlInterface::Instance();
    // Without a control interface the script still gets a point, a default one.
    CommandResult().SetPoint(control ? control->GetCursorPosition() : TPoint{});
    return true;
}

void CmdSetCursorPos::DefineSyntax(TCommandDefinition& definition) {
    definition.SetDescription(kPlayerCommandGroup, "Sets the absolute cursor position.");
    definition.AddArgument(eArgPoint, true);
    definition.AddArgumentDoc("pos", "The position where the cursor will be set to.");
}

bool CmdSetCursorPos::Prepare() {
    m_position = Arguments().GetArgument(0)->GetPoint();
    return Execute();
}

bool CmdSetCursorPos::Execute() {
    TGameControlInterface* control = TGameControlInterface::Instance();
    TGraphicsInterface* renderer = TGraphicsInterface::Instance();
    // Both are needed, one for the game size and one for the viewport; without them the call
    // succeeds and moves nothing.
    if (!control || !renderer) return true;
    TPoint gameSize = control->GetGameObject().GetPoint(GameWindowResolution);
    control->WarpMouse(GameToWindowPoint(m_position, gameSize, renderer->GetViewport()));
    return true;
}
