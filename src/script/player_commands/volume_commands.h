#pragma once

#include <lua.hpp>

#include "script/commands/command.h"

class TCommandDefinition;

// getVolume(type): the music (eMusicVolume, 0), sound (1) or speech (2) volume.
class CmdGetVolume : public TCommand {
public:
    static constexpr const char* kName = "getVolume";
    static void Register(lua_State* L);
    static void DefineSyntax(TCommandDefinition& definition);
    bool Prepare() override;
    bool Execute() override;

private:
    int m_type = 0;
};

// setVolume(type, volume): sets one of the three volumes, 0 to 100.
class CmdSetVolume : public TCommand {
public:
    static constexpr const char* kName = "setVolume";
    static void Register(lua_State* L);
    static void DefineSyntax(TCommandDefinition& definition);
    bool Prepare() override;
    bool Execute() override;

private:
    int m_type = 0;
    int m_volume = 0;
};
