/*
 * Gives scripts getObject and getTime. A getObject call reaches ParseObjectPath by one of two
 * routes: straight from GetObjectCall for the plain argument shapes, or through CallCommand, where
 * Prepare copies the bound arguments into members and Execute resolves them. getTime reads one
 * clock shared by the whole process, which RegisterObjectCommands restarts.
 */
#include "script/commands/object_commands.h"

#include "model/core/stop_watch.h"
#include "script/commands/command_registry.h"
#include "script/object_paths/object_path.h"
#include "script/object_types/object_userdata.h"

namespace {

constexpr const char* kGroup = "QvgObjectCmds";

// Built on first use and shared by all Lua states, so registering the commands for another state
// restarts the count for scripts already running.
TStopWatch& ScriptClock() {
    static TStopWatch clock;
    return clock;
}

// getObject(path) and getObject(path, logWarning) are what scripts call in their loops: they
// resolve the path straight from Lua's text into the userdata they return, without the
// command object, the bound copies and the result value of the general call, which cost
// several times the lookup itself. Every other call takes the general call, with its errors.
int GetObjectCall(lua_State* L) {
    const int count = lua_gettop(L);
    // The types are tested strictly: getObject(5) and getObject("a", nil) are not plain, since
    // lua_type reports a number and a nil.
    const bool plain = lua_type(L, 1) == LUA_TSTRING &&
                       (count == 1 || (count == 2 && lua_type(L, 2) == LUA_TBOOLEAN));
    if (!plain) return CallCommand<CmdGetObject>(L);
    size_t length = 0;
    const char* path = lua_tolstring(L, 1, &length);
    const bool logWarning = count == 1 || lua_toboolean(L, 2);
    // The string stays at index 1, which keeps path valid during the parse, and the new userdata
    // stays on top as the one result.
    ParseObjectPath(std::string_view(path, length), PushNewObjectUserdata(L), logWarning);
    return 1;
}

}  // namespace

void CmdGetObject::DefineSyntax(TCommandDefinition& definition) {
    definition.SetDescription(kGroup, "");
    definition.AddArgument(eArgString, true);
    definition.AddArgument(eArgBool, false);
    definition.AddArgumentDoc(
        "path_or_tuple",
        "Path to a Quorvellan Object. The path has to start with a table name, then follows the "
        "object name in brackets ('[',']') - only the game table does not have an object name. "
        "Optionally a field name (field type must either be t_link or t_links) can follow after "
        "a dot '.'. For t_links fields you must specify an object name in brackets ('[',']'). "
        "For t_link fields there are no brackets. Alternatively you can also pass in a tuple "
        "with the table id and the object id, e.g. \"(0,3)\".");
    definition.AddArgumentDoc("logWarning",
                              "If true (default) a warning will be printed to the log file if "
                              "the object could not be found.");
    definition.AddReturnDoc("quorvellanObject",
                            "The found quorvellan object or an empty object if no object was "
                            "found.");
}

bool CmdGetObject::Prepare() {
    m_path = Arguments().GetArgument(0)->GetString();
    const TCommandValue* logWarning = Arguments().GetArgument(1);
    // A null argument means true, the documented default; a value that is not a bool would read as
    // false through GetBool.
    m_logWarning = logWarning ? logWarning->GetBool() : true;
    return Execute();
}

// Returns true even when the path names nothing: a failed lookup is no command error, and the
// script gets the object as ParseObjectPath left it.
bool CmdGetObject::Execute() {
    TQuorvellanObject object;
    ParseObjectPath(m_path, object, m_logWarning);
    CommandResult().SetObject(object);
    return true;
}

void CmdGetTime::DefineSyntax(TCommandDefinition& definition) {
    definition.SetDescription(
        kGroup,
        "Returns the number of milli seconds since a specific point in time. Only use this "
        "command for relative time measurements. E.g. call this command twice at different "
        "locations and calculate the time differential to see the time passed. Never use the "
        "absolute time returned from this command on its own because the point in time which "
        "defines 0 milli seconds is undefined.");
    definition.AddReturnDoc("time", "Milli seconds");
}

bool CmdGetTime::Execute() {
    CommandResult().SetInt(ScriptClock().GetElapsed());
    return true;
}

void RegisterObjectCommands(lua_State* L) {
    ScriptClock().Restart();
    CmdGetObject::Register(L);
    // Has to follow Register, so that GetObjectCall is what the global name holds in the end.
    lua_register(L, CmdGetObject::kName, GetObjectCall);
    CmdGetTime::Register(L);
}
