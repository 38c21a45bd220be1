#pragma once

#include <lua.hpp>

#include "model/core/quorvellan_object.h"
#include "script/commands/command.h"

class TCommandDefinition;

// startAction(action): starts the action; gives its active action object.
class CmdStartAction : public TCommand {
public:
    static constexpr const char* kName = "startAction";
    static void Register(lua_State* L);
    static void DefineSyntax(TCommandDefinition& definition);
    bool Prepare() override;
    bool Execute() override;

private:
    TQuorvellanObject m_action;
};

// stopAction(action): stops the running action of an action, or the active action given.
class CmdStopAction : public TCommand {
public:
    static constexpr const char* kName = "stopAction";
    static void Register(lua_State* L);
    static void DefineSyntax(TCommandDefinition& definition);
    bool Prepare() override;
    bool Execute() override;

private:
    TQuorvellanObject m_action;
};

// startAnimation(animation [, reverse]): gives the active animation object, also of an
// animation that runs already.
class CmdStartAnimation : public TCommand {
public:
    static constexpr const char* kName = "startAnimation";
    static void Register(lua_State* L);
    static void DefineSyntax(TCommandDefinition& definition);
    bool Prepare() override;
    bool Execute() override;

private:
    TQuorvellanObject m_animation;
    bool m_reverse = false;
};

// stopAnimation(animation).
class CmdStopAnimation : public TCommand {
public:
    static constexpr const char* kName = "stopAnimation";
    static void Register(lua_State* L);
    static void DefineSyntax(TCommandDefinition& definition);
    bool Prepare() override;
    bool Execute() override;

private:
    TQuorvellanObject m_animation;
};
