#pragma once

#include "script/commands/command_arguments.h"

// One call of a script command. The call binds the Lua arguments into the arguments, then
// Prepare reads them into the command's own fields, checks them and calls Execute, which
// does the work and sets the result value (CommandResult). False from either is a failure.
class TCommand {
public:
    virtual ~TCommand() = default;

    virtual bool KeepInHistory() const { return false; }
    virtual bool Prepare() = 0;
    virtual bool Execute() = 0;
    // Called before the history deletes the command.
    virtual void BeforeRemove() {}

    TCommandArguments& Arguments() { return m_arguments; }
    const TCommandArguments& Arguments() const { return m_arguments; }

private:
    TCommandArguments m_arguments;
};
