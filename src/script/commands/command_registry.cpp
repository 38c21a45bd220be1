/*
 * Holds the command definitions by name and carries a call from lookup to its answer. RunCommand
 * resets the shared result, binds the arguments, runs the command and reports an outcome;
 * FinishCommandCall then turns that outcome into pushed values or a Lua error. The split matters
 * because raising an error may jump out without running destructors, so the command has to be gone
 * by then. The result travels between the two in the value behind CommandResult.
 */
#include "script/commands/command_registry.h"

#include <unordered_map>

#include "base/log.h"
#include "script/commands/command_history.h"
#include "script/conversion/lua_keys.h"
#include "script/lua_state/protected_call.h"
#include "script/object_types/object_userdata.h"

namespace {

// Created on first use, so registration does not depend on the order in which static objects are
// initialised.
std::unordered_map<std::string, std::unique_ptr<TCommandDefinition>>& Registry() {
    static std::unordered_map<std::string, std::unique_ptr<TCommandDefinition>> registry;
    return registry;
}

TCommandHistory* g_history = nullptr;

}  // namespace

bool RegisterCommand(const std::string& name, std::unique_ptr<TCommandDefinition> definition) {
    if (!definition) return false;
    // The first definition of a name wins; the refused one is deleted with its pointer.
    if (Registry().contains(name)) {
        LogError("Command \"%s\" already defined.", name);
        return false;
    }
    Registry().emplace(name, std::move(definition));
    return true;
}

// The pointer stays valid while further commands are registered, as the map owns each definition
// separately, and ends with DestroyCommandDefinitions.
const TCommandDefinition* FindCommandDefinition(const std::string& name) {
    auto found = Registry().find(name);
    return found == Registry().end() ? nullptr : found->second.get();
}

void DestroyCommandDefinitions() { Registry().clear(); }

TCommandValue& CommandResult() {
    static TCommandValue result;
    return result;
}

void SetCommandHistory(TCommandHistory* history) { g_history = history; }

void KeepFlagKeys(lua_State* L, const TCommandDefinition& definition) {
    KeepLuaKey(L, "flags");
    for (const auto& [name, flag] : definition.GetFlags()) {
        KeepLuaKey(L, name);
        if (!flag.alternativeName.empty()) KeepLuaKey(L, flag.alternativeName);
    }
}

namespace {

// The result leaves the shared value before it is pushed: a script's __gc that runs during
// the push may call a command, which resets the shared value. The push runs protected, as
// the value holds handles and lists; the error is raised again once they are gone.
int PushCommandResult(lua_State* L) {
    auto take = [](TCommandValue& result) {
        result = std::move(CommandResult());
        CommandResult().Reset();
    };
    return PushHeldProtected<TCommandValue>(
        L, take, [](lua_State* state, const TCommandValue& result) { result.PushToLua(state); });
}

}  // namespace

TCallOutcome RunCommand(lua_State* L, const char* name, std::unique_ptr<TCommand> command,
                        int& badIndex, int& results) {
    const TCommandDefinition* definition = FindCommandDefinition(name);
    if (!definition) {
        LogError("No syntax defined for command %s", name);
        return TCallOutcome::eNoSyntax;
    }
    // Cleared before binding, so a command that sets no result cannot return the one of an earlier
    // call.
    CommandResult().Reset();
    TBindResult bound = TBindResult::eMismatch;
    auto bind = [&](lua_State* state) {
        bound = command->Arguments().Bind(state, *definition, badIndex);
    };
    // The arguments are handed to the protected call, so binding sees them from stack index 1. An
    // error raised inside comes back as false, and the command is still destroyed normally.
    if (!CallProtected(L, lua_gettop(L), 0, bind)) return TCallOutcome::eRaised;
    switch (bound) {
        case TBindResult::eMismatch: return TCallOutcome::eInvalidSyntax;
        case TBindResult::eForeignUserdata: return TCallOutcome::eForeignUserdata;
        case TBindResult::eBound: break;
    }
    if (!command->Prepare()) return TCallOutcome::eFailed;
    // Read only after Prepare has run the command, since that is what sets the result. A result
    // without a type means nothing is returned to Lua.
    results = CommandResult().HasType() ? 1 : 0;
    // Ownership moves only for a command that asks for it. Otherwise the command dies with the
    // parameter, before CallCommand reaches FinishCommandCall.
    if (g_history && command->KeepInHistory()) g_history->Push(std::move(command));
    return TCallOutcome::eResults;
}

int FinishCommandCall(lua_State* L, const char* name, TCallOutcome outcome, int badIndex,
                      int results) {
    switch (outcome) {
        case TCallOutcome::eResults: return results ? PushCommandResult(L) : 0;
        // Raises the binding's own error again, with the value left on top of the stack.
        case TCallOutcome::eRaised: return lua_error(L);
        // A command without a definition returns nothing and raises no error; the log entry is the
        // only sign.
        case TCallOutcome::eNoSyntax: return 0;
        case TCallOutcome::eInvalidSyntax:
            return luaL_error(L, "Invalid syntax for command %s", name);
        case TCallOutcome::eForeignUserdata: return luaL_typerror(L, badIndex, kObjectTypeName);
        case TCallOutcome::eFailed: return luaL_error(L, "Failed to execute command %s", name);
    }
    return 0;
}
