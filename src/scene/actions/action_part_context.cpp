/*
 * Gives a command handler its view of the part being run, and carries its jumps, passed-over waits
 * and if/else skips back into the pass and the running action. Numbers and links come from the
 * decoded copy while that is current, otherwise from the part. Lookups of scene and characters go
 * through the game control and allow for its absence. Progress that must outlast the pass is
 * written to the action; the rest stays in the pass.
 */
#include "scene/actions/action_part_context.h"

#include <utility>

#include "base/log.h"
#include "base/trace_flags.h"
#include "model/core/value_kind.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "scene/actions/action_command_table.h"
#include "scene/actions/g_action.h"
#include "scene/characters/g_character.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/scene/g_scene.h"

TActionPartContext::TActionPartContext(TGAction& action, TActionPass& pass,
                                       const TQuorvellanObject& part, const TDecodedPart& fields,
                                       TCutsceneSkipState* skipState)
    : m_action(action), m_pass(pass), m_part(part), m_fields(fields), m_skipState(skipState) {}

// A handler that changed a part or a list reads the part itself from then on.
bool TActionPartContext::UsesCopy() const {
    return !m_fields.direct && m_action.ArePartCopiesCurrent();
}

TQuorvellanObject TActionPartContext::L() const {
    if (!UsesCopy())
        return m_part.GetLink(ActionPartLink);
    // The copy holds the stored link, not its target, so the target is looked up at each read.
    return m_action.GetDataAction().GetModel()->GetLinkTarget(m_fields.l);
}

TQuorvellanObject TActionPartContext::L2() const {
    if (!UsesCopy())
        return m_part.GetLink(ActionPartAltLink);
    return m_action.GetDataAction().GetModel()->GetLinkTarget(m_fields.l2);
}

// TDecodedPart carries no strings, so this and S() read the part even while the numbers come from
// the copy.
const std::string& TActionPartContext::P() const {
    return m_part.GetPath(ActionPartPath);
}

int32_t TActionPartContext::I() const {
    return UsesCopy() ? m_fields.i : m_part.GetInt(ActionPartInt);
}

int32_t TActionPartContext::I2() const {
    return UsesCopy() ? m_fields.i2 : m_part.GetInt(ActionPartAltInt);
}

int32_t TActionPartContext::I3() const {
    return UsesCopy() ? m_fields.i3 : m_part.GetInt(ActionPartAltInt2);
}

const std::string& TActionPartContext::S() const {
    return m_part.GetString(ActionPartString);
}

// With number 5, an empty value gives 5, but a set object whose ValueInt is 0 gives 0.
int32_t TActionPartContext::Value(const TQuorvellanObject& value, int32_t number) {
    return value.IsEmpty() ? number : value.GetInt(ValueInt);
}

TQuorvellanObject TActionPartContext::Game() const {
    TGameControlInterface* control = Control();
    return control ? control->GetGameObject() : TQuorvellanObject();
}

TGameControlInterface* TActionPartContext::Control() const {
    return TGameControlInterface::Instance();
}

TGScene* TActionPartContext::Scene() const {
    TGameControlInterface* control = Control();
    return control ? control->GetShownScene() : nullptr;
}

TQuorvellanObject TActionPartContext::SceneOrCurrent(const TQuorvellanObject& scene) const {
    if (!scene.IsEmpty())
        return scene;
    TGScene* shown = Scene();
    return shown ? TQuorvellanObject(*shown) : TQuorvellanObject();
}

TQuorvellanObject TActionPartContext::CharacterOrCurrent(const TQuorvellanObject& character) const {
    if (!character.IsEmpty())
        return character;
    TGameControlInterface* control = Control();
    TGCharacter* current = control ? control->GetCurrentCharacter() : nullptr;
    // Without a runtime character, the link stored in the game object decides.
    return current ? TQuorvellanObject(*current) : Game().GetLink(GameCurrentCharacter);
}

TGCharacter* TActionPartContext::RuntimeCharacter(const TQuorvellanObject& character) const {
    TGameControlInterface* control = Control();
    return control ? control->GetCharacterOrCurrent(character) : nullptr;
}

bool TActionPartContext::IsRefusedWhenFaded(const char* what) const {
    TGScene* scene = Scene();
    if (!scene || !scene->IsFaded())
        return false;
    // The trace flag governs only the warning; the part is refused either way.
    if (TTraceFlags::IsOn(eTraceActions)) {
        LogWarning(
            "'%s' action part of action '%s' (data id: %d) was not executed because "
            "scene is currently faded.",
            what, ActionName(), ActionId());
    }
    return true;
}

std::string TActionPartContext::ActionNamePath() const {
    return m_action.GetDataAction().GetNamePath(3);
}

const std::string& TActionPartContext::ActionName() const {
    return m_action.GetDataAction().GetName();
}

int32_t TActionPartContext::ActionId() const {
    return m_action.GetDataAction().GetId().objectId;
}

TPartResult TActionPartContext::PassOverWait() {
    m_pass.waitSinceJump = true;
    return TPartResult::eNext;
}

void TActionPartContext::JumpTo(int index) {
    // A jump to the same or an earlier part closes a loop. At position 7 with waitSinceJump true,
    // JumpTo(3) sets loopWaits and clears waitSinceJump, so the next round must meet a wait of its
    // own. A forward jump leaves both alone. The test needs the old position, so it comes before
    // the assignment.
    if (index <= m_pass.position) m_pass.loopWaits = std::exchange(m_pass.waitSinceJump, false);
    m_pass.position = index;
    m_action.SetPartIndex(index);
}

void TActionPartContext::JumpToEnd() {
    // The position moves past the last part, while the stored index turns negative, as before a
    // first pass.
    m_pass.position = PartCount();
    m_action.SetPartIndex(-1);
}

int32_t TActionPartContext::SkipDepth() const {
    return m_action.GetSkipDepth();
}

void TActionPartContext::SetSkipDepth(int32_t depth) {
    m_action.SetInt(ActionContinueWaitForEndIfElse, depth, eWriteSet);
}

// A true condition leaves the depth alone; a false one raises it, for example from 0 to 1.
void TActionPartContext::Test(bool condition) {
    if (!condition)
        SetSkipDepth(SkipDepth() + 1);
}

bool TActionPartContext::IsStarted() const {
    return m_action.GetBool(ActionActionPartStarted);
}

// Kept in the action, not the pass, so a part that waits over several passes finds it again.
void TActionPartContext::SetStarted(bool started) {
    m_action.SetBool(ActionActionPartStarted, started, eWriteSet);
}
