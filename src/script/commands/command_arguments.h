#pragma once

#include <map>
#include <string>
#include <vector>

#include <lua.hpp>

#include "script/commands/command_value.h"

class TCommandDefinition;

// How an argument or a whole call was bound. A userdata of a foreign type where an object
// is asked makes the call raise Lua's argument error for it (once nothing of the command
// lives any more).
enum class TBindResult { eBound, eMismatch, eForeignUserdata };

// The values of one call, bound from the Lua arguments against the command's definition.
class TCommandArguments {
public:
    // Logs the reason of a failure; values bound so far stay. On eForeignUserdata the
    // argument's stack index is in badIndex.
    TBindResult Bind(lua_State* L, const TCommandDefinition& definition, int& badIndex);

    // The value at the 0-based index; null past the end.
    const TCommandValue* GetArgument(size_t index) const;
    size_t GetArgumentCount() const { return m_values.size(); }
    // The value of the flag; null when it was not given.
    const TCommandValue* GetFlag(const std::string& name) const;
    void FreeValues();

private:
    TBindResult BindFlags(lua_State* L, const TCommandDefinition& definition, int index,
                          int& badIndex);

    std::vector<TCommandValue> m_values;
    std::map<std::string, TCommandValue> m_flags;
};

// Converts the Lua value at the index into the value for the expected type.
TBindResult BindLuaArgument(lua_State* L, TCommandValue& value, int type, int index);
// The type a "variant" table takes from its shape; eArgVariant when it has none.
int GetLuaArgumentType(lua_State* L, int index);
// A table with a field "flags".
bool IsLuaFlagsTable(lua_State* L, int index);
