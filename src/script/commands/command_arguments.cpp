/*
 * Turns the Lua arguments of one call into stored values, checked against the command's
 * definition. Bind walks the stack from the first argument and appends one value per position; a
 * table with a "flags" field ends that walk and goes to BindFlags, which stores its values by flag
 * name. Each conversion is left to BindLuaArgument, and the first one that fails ends the binding.
 */
#include "script/commands/command_arguments.h"

#include "base/log.h"
#include "script/commands/command_definition.h"
#include "script/conversion/lua_values.h"

const TCommandValue* TCommandArguments::GetArgument(size_t index) const {
    return index < m_values.size() ? &m_values[index] : nullptr;
}

const TCommandValue* TCommandArguments::GetFlag(const std::string& name) const {
    auto found = m_flags.find(name);
    return found == m_flags.end() ? nullptr : &found->second;
}

void TCommandArguments::FreeValues() {
    m_values.clear();
    m_flags.clear();
}

namespace {

// Used when the call brought no flags table, so the first mandatory flag found is enough to refuse
// it.
bool MissingMandatoryFlag(const TCommandDefinition& definition) {
    for (const auto& [name, flag] : definition.GetFlags()) {
        if (flag.mandatory) {
            LogError("Mandatory flag %s is missing.", name);
            return true;
        }
    }
    return false;
}

}  // namespace

TBindResult TCommandArguments::Bind(lua_State* L, const TCommandDefinition& definition,
                                    int& badIndex) {
    const std::vector<int>& types = definition.GetArgumentTypes();
    int count = lua_gettop(L);
    int mandatory = static_cast<int>(definition.GetMandatoryCount());
    // An explicit nil counts here but then fails the type check below, so an optional argument is
    // left out by ending the call earlier, not by passing nil.
    if (count < mandatory) {
        LogError("Command has too few arguments.");
        return TBindResult::eMismatch;
    }
    for (int i = 1; i <= count; ++i) {
        // Tested before the argument's type, so a table with a "flags" field is taken as flags
        // even where a table argument is expected. With two mandatory arguments it is refused at
        // position 2 and accepted at position 3, if it is the last.
        if (IsLuaFlagsTable(L, i)) {
            if (i <= mandatory) {
                LogError("Command has too few arguments, flags found instead of Argument #%d.", i);
                return TBindResult::eMismatch;
            }
            if (i < count) {
                LogError("Flags must be last parameter.");
                return TBindResult::eMismatch;
            }
            return BindFlags(L, definition, i, badIndex);
        }
        if (i > static_cast<int>(types.size())) {
            LogError("Command has more arguments than defined in command syntax.");
            return TBindResult::eMismatch;
        }
        TCommandValue value;
        TBindResult bound = BindLuaArgument(L, value, types[i - 1], i);
        if (bound == TBindResult::eForeignUserdata) badIndex = i;
        if (bound != TBindResult::eBound) {
            if (bound == TBindResult::eMismatch) {
                LogError("Wrong argument type for Argument #%d (expected %s)", i,
                         CommandValueTypeName(types[i - 1]));
            }
            return bound;
        }
        m_values.push_back(std::move(value));
    }
    return MissingMandatoryFlag(definition) ? TBindResult::eMismatch : TBindResult::eBound;
}

TBindResult TCommandArguments::BindFlags(lua_State* L, const TCommandDefinition& definition,
                                         int index, int& badIndex) {
    for (const auto& [name, flag] : definition.GetFlags()) {
        RawField(L, index, name.c_str());
        // The alternative name is tried only when the main one is nil. The value is stored under
        // the main name either way, so GetFlag needs just that one.
        if (lua_isnil(L, -1) && !flag.alternativeName.empty()) {
            lua_pop(L, 1);
            RawField(L, index, flag.alternativeName.c_str());
        }
        TBindResult bound = TBindResult::eBound;
        if (!lua_isnil(L, -1)) {
            TCommandValue value;
            // The field's value lies on top of the stack, so the top is its absolute index.
            bound = BindLuaArgument(L, value, flag.type, lua_gettop(L));
            if (bound == TBindResult::eBound) m_flags[name] = std::move(value);
            if (bound == TBindResult::eMismatch) {
                LogError("Wrong argument type for Flag %s (expected %s)", name,
                         CommandValueTypeName(flag.type));
            }
            if (bound == TBindResult::eForeignUserdata) badIndex = index;
        } else if (flag.mandatory) {
            LogError("Mandatory flag %s is missing.", name);
            bound = TBindResult::eMismatch;
        }
        // Popped before the outcome is looked at, so that an early return leaves the stack as
        // balanced as a full round does.
        lua_pop(L, 1);
        if (bound != TBindResult::eBound) return bound;
    }
    return TBindResult::eBound;
}
