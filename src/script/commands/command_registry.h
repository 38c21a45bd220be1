#pragma once

#include <memory>
#include <string>

#include <lua.hpp>

#include "script/commands/command.h"
#include "script/commands/command_definition.h"

class TCommandHistory;

// The definitions of the script commands by name, from start-up to shutdown.
bool RegisterCommand(const std::string& name, std::unique_ptr<TCommandDefinition> definition);
const TCommandDefinition* FindCommandDefinition(const std::string& name);
void DestroyCommandDefinitions();

// The result of the running call; reset at the start of every call.
TCommandValue& CommandResult();
// The history that keeps commands which ask for it; none when null.
void SetCommandHistory(TCommandHistory* history);

// What became of one call before anything was given back to Lua.
// eRaised: binding raised a Lua error, whose value is on the stack.
enum class TCallOutcome {
    eResults,
    eNoSyntax,
    eInvalidSyntax,
    eForeignUserdata,
    eFailed,
    eRaised
};

// The call path shared by every command: find the definition, bind (protected: the
// command's handles live across it), Prepare (which calls Execute). The command is deleted
// or kept by the history before anything is given back to Lua.
TCallOutcome RunCommand(lua_State* L, const char* name, std::unique_ptr<TCommand> command,
                        int& badIndex, int& results);
// Pushes the result and returns the results, or raises the Lua error of the outcome.
int FinishCommandCall(lua_State* L, const char* name, TCallOutcome outcome, int badIndex,
                      int results);

// Keeps the names the binding looks its flags up by (lua_keys.h), so that binding never
// raises.
void KeepFlagKeys(lua_State* L, const TCommandDefinition& definition);

// The Lua function of a command class (with a static kName): nothing of the command lives
// any more when the call raises its error.
template <typename TCmd>
int CallCommand(lua_State* L) {
    int badIndex = 0;
    int results = 0;
    TCallOutcome outcome = RunCommand(L, TCmd::kName, std::make_unique<TCmd>(), badIndex, results);
    return FinishCommandCall(L, TCmd::kName, outcome, badIndex, results);
}

// Sets the global of the command's name to its call function and files its definition,
// filled by the class's static DefineSyntax.
template <typename TCmd>
void RegisterCommandClass(lua_State* L) {
    lua_register(L, TCmd::kName, CallCommand<TCmd>);
    auto definition = std::make_unique<TCommandDefinition>();
    TCmd::DefineSyntax(*definition);
    KeepFlagKeys(L, *definition);
    RegisterCommand(TCmd::kName, std::move(definition));
}

// The base of a command class: Register makes TCmd the Lua global of its kName.
template <typename TCmd, typename TBase = TCommand>
class TRegisteredCommand : public TBase {
public:
    static void Register(lua_State* L) { RegisterCommandClass<TCmd>(L); }
};
