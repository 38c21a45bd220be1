#pragma once

#include <lua.hpp>

#include "base/geometry.h"
#include "script/commands/command_registry.h"

// getCursorPos(): the cursor position in game coordinates, {x, y}.
class CmdGetCursorPos : public TRegisteredCommand<CmdGetCursorPos> {
public:
    static constexpr const char* kName = "getCursorPos";
    static void DefineSyntax(TCommandDefinition& definition);
    bool Prepare() override { return Execute(); }
    bool Execute() override;
};

// setCursorPos(pos): moves the mouse to the game position, inside the displayed game area
// of the window.
class CmdSetCursorPos : public TRegisteredCommand<CmdSetCursorPos> {
public:
    static constexpr const char* kName = "setCursorPos";
    static void DefineSyntax(TCommandDefinition& definition);
    bool Prepare() override;
    bool Execute() override;

private:
    TPoint m_position;
};

// The window point of a game position, with the game of gameSize shown in the area
// (in window pixels); a game without size maps to the area's origin.
TPoint GameToWindowPoint(TPoint position, TPoint gameSize, const TRect& area);
