#include "script/player_commands/action_commands.h"

#include "model/schema/game_schema_names.h"
#include "scene/actions/g_action.h"
#include "scene/actions/running_actions.h"
#include "scene/animations/g_animation.h"
#include "scene/animations/running_animations.h"
#include "script/commands/command_registry.h"
#include "script/player_commands/player_command_group.h"

namespace {

void DefineObjectArgument(TCommandDefinition& definition, const char* name, const char* doc) {
    definition.AddArgument(eArgObject, true);
    definition.AddArgumentDoc(name, doc);
}

constexpr const char* kActionDoc = "Quorvellan object which specifies an action.";
constexpr const char* kAnimationDoc = "Quorvellan object which specifies an animation.";

TQuorvellanObject FirstObject(const TCommand& command) {
    return command.Arguments().GetArgument(0)->GetObject();
}

}  // namespace

void CmdStartAction::Register(lua_State* L) { RegisterCommandClass<CmdStartAction>(L); }

void CmdStartAction::DefineSyntax(TCommandDefinition& definition) {
    definition.SetDescription(kPlayerCommandGroup,
                              "Starts an action. If the action is already running a new active "
                              "action for the action data object is started.");
    DefineObjectArgument(definition, "action", kActionDoc);
    definition.AddReturnDoc("quorvellanObject",
                            "The quorvellan object representing the active action.");
}

bool CmdStartAction::Prepare() {
    m_action = FirstObject(*this);
    return Execute();
}

bool CmdStartAction::Execute() {
    TGAction* running = StartAction(m_action);
    CommandResult().SetObject(running ? static_cast<const TQuorvellanObject&>(*running)
                                      : TQuorvellanObject());
    return true;
}

void CmdStopAction::Register(lua_State* L) { RegisterCommandClass<CmdStopAction>(L); }

void CmdStopAction::DefineSyntax(TCommandDefinition& definition) {
    definition.SetDescription(kPlayerCommandGroup,
                              "Stops a running action. If the action is not found (because it "
                              "is not running) nothing happens.");
    DefineObjectArgument(definition, "action", kActionDoc);
}

bool CmdStopAction::Prepare() {
    m_action = FirstObject(*this);
    return Execute();
}

// Scripts pass either an action or an active action (currentAction, or what startAction
// gave them).
bool CmdStopAction::Execute() {
    StopAction(m_action, m_action.GetId().tableId != eActiveActions);
    return true;
}

void CmdStartAnimation::Register(lua_State* L) { RegisterCommandClass<CmdStartAnimation>(L); }

void CmdStartAnimation::DefineSyntax(TCommandDefinition& definition) {
    definition.SetDescription(kPlayerCommandGroup,
                              "Starts an animation. If the animation is already running the "
                              "existing animation is returned.");
    DefineObjectArgument(definition, "animation", kAnimationDoc);
    definition.AddArgument(eArgBool, false);
    definition.AddArgumentDoc("reverse",
                              "If true the animation is played in reverse order. Default value "
                              "is false.");
    definition.AddReturnDoc("quorvellanObject",
                            "The quorvellan object representing the active animation.");
}

bool CmdStartAnimation::Prepare() {
    m_animation = FirstObject(*this);
    const TCommandValue* reverse = Arguments().GetArgument(1);
    m_reverse = reverse && reverse->GetBool();
    return Execute();
}

bool CmdStartAnimation::Execute() {
    TGAnimation* running = StartAnimation(m_animation, m_reverse);
    if (!running) running = FindRunningAnimation(m_animation);
    CommandResult().SetObject(running ? static_cast<const TQuorvellanObject&>(*running)
                                      : TQuorvellanObject());
    return true;
}

void CmdStopAnimation::Register(lua_State* L) { RegisterCommandClass<CmdStopAnimation>(L); }

void CmdStopAnimation::DefineSyntax(TCommandDefinition& definition) {
    definition.SetDescription(kPlayerCommandGroup,
                              "Stops a running animation. If the animation is preloaded but not "
                              "active or not active at all then nothing happens.");
    DefineObjectArgument(definition, "animation", kAnimationDoc);
}

bool CmdStopAnimation::Prepare() {
    m_animation = FirstObject(*this);
    return Execute();
}

bool CmdStopAnimation::Execute() {
    StopAnimation(m_animation);
    return true;
}
