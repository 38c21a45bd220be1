#pragma once

#include <lua.hpp>

#include "script/commands/command_registry.h"

// getVolume(type): the music (eMusicVolume, 0), sound (1) or speech (2) volume.
class CmdGetVolume : public TRegisteredCommand<CmdGetVolume> {
public:
    static constexpr const char* kName = "getVolume";
    static void DefineSyntax(TCommandDefinition& definition);
    bool Prepare() override;
    bool Execute() override;

private:
    int m_type = 0;
};

// setVolume(type, volume): sets one of the three volumes, 0 to 100.
class CmdSetVolume : public TRegisteredCommand<CmdSetVolume> {
public:
    static constexpr const char* kName = "setVolume";
    static void DefineSyntax(TCommandDefinition& definition);
    bool Prepare() override;
    bool Execute() override;

private:
    int m_type = 0;
    int m_volume = 0;
};
