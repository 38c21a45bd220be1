#include "script/commands/object_commands.h"

#include "model/core/stop_watch.h"
#include "script/commands/command_registry.h"
#include "script/object_paths/object_path.h"

namespace {

constexpr const char* kGroup = "QvgObjectCmds";

TStopWatch& ScriptClock() {
    static TStopWatch clock;
    return clock;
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
    m_logWarning = logWarning ? logWarning->GetBool() : true;
    return Execute();
}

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
    CmdGetTime::Register(L);
}
