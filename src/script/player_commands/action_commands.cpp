/*
 * Implements the script commands that start and stop actions and animations. DefineSyntax declares
 * the arguments and help texts; Prepare then copies the object argument into m_object and calls
 * Execute, which hands it to the scene's functions. The start commands set the active object as
 * their result, while the stop commands set none. Each Execute returns true, even when nothing was
 * started or stopped.
 */
#include "script/player_commands/action_commands.h"

#include "model/schema/game_schema_names.h"
#include "scene/actions/g_action.h"
#include "scene/actions/running_actions.h"
#include "scene/animations/g_animation.h"
#include "scene/animations/running_animations.h"
#include "scene/characters/started_animations.h"
#include "script/player_commands/player_command_group.h"

namespace {

constexpr const char* kActionDoc = "Quorvellan object which specifies an action.";
constexpr const char* kAnimationDoc = "Quorvellan object which specifies an animation.";

void DefineObject(TCommandDefinition& definition, const char* description, const char* name,
                  const char* doc) {
    definition.SetDescription(kPlayerCommandGroup, description);
    // Prepare reads argument 0 without a null check, so it relies on this argument being required.
    definition.AddArgument(eArgObject, true);
    definition.AddArgumentDoc(name, doc);
}

// The active object of a running action or animation; the empty object for none.
void ReturnActiveObject(const TQuorvellanObject* active) {
    CommandResult().SetObject(active ? *active : TQuorvellanObject());
}

}  // namespace

bool TObjectArgumentCommand::Prepare() {
    // Stored before Execute, which is virtual: the derived command's version runs and finds its
    // object here.
    m_object = Arguments().GetArgument(0)->GetObject();
    return Execute();
}

void CmdStartAction::DefineSyntax(TCommandDefinition& definition) {
    DefineObject(definition,
                 "Starts an action. If the action is already running a new active action for "
                 "the action data object is started.",
                 "action", kActionDoc);
    definition.AddReturnDoc("quorvellanObject",
                            "The quorvellan object representing the active action.");
}

bool CmdStartAction::Execute() {
    ReturnActiveObject(StartAction(m_object));
    return true;
}

void CmdStopAction::DefineSyntax(TCommandDefinition& definition) {
    DefineObject(definition,
                 "Stops a running action. If the action is not found (because it is not "
                 "running) nothing happens.",
                 "action", kActionDoc);
}

// Scripts pass either an action or an active action (currentAction, or what startAction
// gave them).
bool CmdStopAction::Execute() {
    // The flag tells which kind of object is passed. One from the eActiveActions table, such as a
    // result of startAction, gives false; an object with any other table id gives true.
    StopAction(m_object, m_object.GetId().tableId != eActiveActions);
    return true;
}

void CmdStartAnimation::DefineSyntax(TCommandDefinition& definition) {
    DefineObject(definition,
                 "Starts an animation. If the animation is already running the existing "
                 "animation is returned.",
                 "animation", kAnimationDoc);
    // Optional, unlike the object, so Prepare has to cope with its absence.
    definition.AddArgument(eArgBool, false);
    definition.AddArgumentDoc("reverse",
                              "If true the animation is played in reverse order. Default value "
                              "is false.");
    definition.AddReturnDoc("quorvellanObject",
                            "The quorvellan object representing the active animation.");
}

bool CmdStartAnimation::Prepare() {
    const TCommandValue* reverse = Arguments().GetArgument(1);
    // A missing argument gives a null pointer and counts as false. The member is assigned on every
    // call, so a reverse from an earlier call cannot linger.
    m_reverse = reverse && reverse->GetBool();
    // Has to come last, because the base Prepare already runs Execute, which uses m_reverse.
    return TObjectArgumentCommand::Prepare();
}

bool CmdStartAnimation::Execute() {
    TGAnimation* running = StartAnimation(m_object, m_reverse);
    // When StartAnimation gives null, the animation may be running already, so its active object
    // is looked up instead. If that finds none either, the script gets the empty object.
    ReturnActiveObject(running ? running : FindRunningAnimation(m_object));
    return true;
}

void CmdStopAnimation::DefineSyntax(TCommandDefinition& definition) {
    DefineObject(definition,
                 "Stops a running animation. If the animation is preloaded but not active or "
                 "not active at all then nothing happens.",
                 "animation", kAnimationDoc);
}

bool CmdStopAnimation::Execute() {
    StopAnimation(m_object);
    return true;
}
