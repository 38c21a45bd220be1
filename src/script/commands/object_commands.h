#pragma once

#include <string>

#include <lua.hpp>

#include "model/core/quorvellan_object.h"
#include "script/commands/command_registry.h"

// getObject(path_or_tuple [, logWarning]): the object a path names, or the empty object.
class CmdGetObject : public TRegisteredCommand<CmdGetObject> {
public:
    static constexpr const char* kName = "getObject";
    static void DefineSyntax(TCommandDefinition& definition);
    bool Prepare() override;
    bool Execute() override;

private:
    std::string m_path;
    bool m_logWarning = true;
};

// getTime(): milliseconds on one clock that runs from the script start-up, for measuring
// the time between two calls.
class CmdGetTime : public TRegisteredCommand<CmdGetTime> {
public:
    static constexpr const char* kName = "getTime";
    static void DefineSyntax(TCommandDefinition& definition);
    bool Prepare() override { return Execute(); }
    bool Execute() override;
};

// Both commands, getObject first; starts getTime's clock.
void RegisterObjectCommands(lua_State* L);
