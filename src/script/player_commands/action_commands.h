#pragma once

#include "model/core/quorvellan_object.h"
#include "script/commands/command_registry.h"

// A command whose first argument is the object it works on.
class TObjectArgumentCommand : public TCommand {
public:
    bool Prepare() override;

protected:
    TQuorvellanObject m_object;
};

// startAction(action): starts the action; gives its active action object.
class CmdStartAction : public TRegisteredCommand<CmdStartAction, TObjectArgumentCommand> {
public:
    static constexpr const char* kName = "startAction";
    static void DefineSyntax(TCommandDefinition& definition);
    bool Execute() override;
};

// stopAction(action): stops the running action of an action, or the active action given.
class CmdStopAction : public TRegisteredCommand<CmdStopAction, TObjectArgumentCommand> {
public:
    static constexpr const char* kName = "stopAction";
    static void DefineSyntax(TCommandDefinition& definition);
    bool Execute() override;
};

// startAnimation(animation [, reverse]): gives the active animation object, also of an
// animation that runs already.
class CmdStartAnimation : public TRegisteredCommand<CmdStartAnimation, TObjectArgumentCommand> {
public:
    static constexpr const char* kName = "startAnimation";
    static void DefineSyntax(TCommandDefinition& definition);
    bool Prepare() override;
    bool Execute() override;

private:
    bool m_reverse = false;
};

// stopAnimation(animation).
class CmdStopAnimation : public TRegisteredCommand<CmdStopAnimation, TObjectArgumentCommand> {
public:
    static constexpr const char* kName = "stopAnimation";
    static void DefineSyntax(TCommandDefinition& definition);
    bool Execute() override;
};
