#include "base/log.h"
#include "base/trace_flags.h"
#include "mmedialib/sound/sound_interface.h"
#include "model/core/value_kind.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "scene/actions/action_command_ids.h"
#include "scene/actions/action_command_table.h"
#include "scene/actions/cutscene_skip_state.h"
#include "scene/actions/g_action.h"
#include "scene/game_control_interface/game_control_interface.h"

namespace {

constexpr int kPartLimit = 10000;

}  // namespace

// A paused, finished or executing action is left alone before anything else, the clean-up
// of a skipped cutscene included: that clean-up runs the actions its parts started in skip
// mode, and an action that started itself (or two that started each other) would otherwise
// recurse without end.
void TGAction::Execute(TCutsceneSkipState* skipState) {
    if (m_paused || m_finished || m_executing)
        return;
    // Without its active object (the database dropped it) the run has no progress to go on
    // from.
    if (IsEmpty()) {
        m_finished = true;
        return;
    }
    m_executing = true;
    TActionPass pass(GetParts());
    if (skipState && !skipState->resumed && GetPartIndex() >= 0)
        CleanUpSkippedParts(pass, *skipState);
    if (m_paused || m_finished) {
        m_executing = false;
        return;
    }
    if (GetPartIndex() < 0)
        SetPartIndex(0);
    pass.position = GetPartIndex();
    TStep step =
        pass.position < static_cast<int>(pass.parts.Count()) ? TStep::eGoOn : TStep::eLeave;
    while (step == TStep::eGoOn) step = RunPart(pass, skipState);
    // Quitting leaves the pass at once: the game ends.
    if (step == TStep::eQuit)
        return;
    EndPass(pass);
}

// Parts are data of the game, which play does not change; the list is kept between passes
// and taken again only when a part was added or deleted. Until the database sees a change of
// any link list, a deletion or a move among siblings, it is not even looked at.
const TQuorvellanObjectList& TGAction::GetParts() {
    const TQuorvellan* model = m_dataAction.GetModel();
    if (model && model->GetListChanges() == m_partsCheckedAt)
        return m_parts;
    bool current = m_parts.Count() == m_dataAction.GetListCount(ActionActionParts);
    for (size_t i = 0; current && i < m_parts.Count(); ++i) current = !m_parts[i].IsEmpty();
    if (!current)
        m_dataAction.GetOrderedLinks(ActionActionParts, m_parts);
    m_partsCheckedAt = model ? model->GetListChanges() : kNeverChecked;
    return m_parts;
}

// Play does not write the parts' fields either: while the database has written none of them
// and changed no list, a part's command, numbers and links are read from a copy, which spares
// the walk through the part's storage on every run.
const TDecodedPart& TGAction::GetPartFields(size_t position) {
    if (!ArePartCopiesCurrent()) {
        ++m_copyGeneration;
        const TQuorvellan* model = m_dataAction.GetModel();
        m_copiesListChanges = model ? model->GetListChanges() : kNeverChecked;
        m_copiesPartWrites = model ? model->GetFieldWrites(eActionParts) : kNeverChecked;
    }
    if (m_partFields.size() != m_parts.Count())
        m_partFields.assign(m_parts.Count(), TDecodedPart{});
    TDecodedPart& fields = m_partFields[position];
    if (fields.generation != m_copyGeneration) {
        fields.Decode(m_parts[position]);
        fields.generation = m_copyGeneration;
    }
    return fields;
}

TGAction::TStep TGAction::RunPart(TActionPass& pass, TCutsceneSkipState* skipState) {
    const TQuorvellanObject& part = pass.parts[static_cast<size_t>(pass.position)];
    const TDecodedPart& fields = GetPartFields(static_cast<size_t>(pass.position));
    const int32_t command = fields.direct ? part.GetInt(ActionPartCommand) : fields.command;
    const int32_t depth = GetSkipDepth();
    TPartResult result = TPartResult::eNext;
    if (depth >= 1) {
        PassOverSkipped(command, depth);
    } else if (TActionCommandHandler handler = TActionCommands::Get().Find(command)) {
        TActionPartContext context(*this, pass, part, fields, skipState);
        result = handler(context);
    }
    if (result == TPartResult::eQuit)
        return TStep::eQuit;
    bool stop = result == TPartResult::eStop;
    // A skipped loop that would have waited is no endless loop: after this part it runs on
    // in the next frame.
    const bool yield = pass.counter >= kPartLimit && skipState && pass.LoopWaits();
    if (pass.counter >= kPartLimit && !yield) {
        LogWarning(
            "Action \"%s\" (active id: %d, data id: %d) has executed more than 10000 "
            "action parts without a pause. Action is probably in an endless loop. "
            "Execution of action is stopped.",
            GetName(), GetId().objectId, m_dataAction.GetId().objectId);
        stop = true;
        m_finished = true;
    }
    ++pass.counter;
    if (stop)
        return TStep::eLeave;
    if (result != TPartResult::eHold) {
        ++pass.position;
        SetPartIndex(pass.position);
    }
    // A part passed over in skip mode leaves no wait behind for the parts after the cutscene.
    if (skipState) {
        SetBool(ActionTimerStarted, false, eWriteSet);
        SetBool(ActionActionPartStarted, false, eWriteSet);
    }
    if (yield)
        return TStep::eLeave;
    return pass.position < static_cast<int>(pass.parts.Count()) ? TStep::eGoOn : TStep::eLeave;
}

// Inside a block whose condition was false: nested ifs deepen the skipping, END_IF closes one
// level and ELSE ends the skipping only at the outermost level.
void TGAction::PassOverSkipped(int32_t command, int32_t depth) {
    if (IsIfActionPart(command)) {
        ++depth;
    } else if ((command == eCmdElse && depth == 1) || command == eCmdEndIf) {
        --depth;
    }
    SetInt(ActionContinueWaitForEndIfElse, depth, eWriteSet);
}

void TGAction::EndPass(TActionPass& pass) {
    if (pass.position >= static_cast<int>(pass.parts.Count()))
        m_finished = true;
    if (m_finished)
        EndUnterminatedCutscene();
    if (pass.soundsPaused) {
        TGameControlInterface* control = TGameControlInterface::Instance();
        if (TSoundInterface* sound = control ? control->GetSoundInterface() : nullptr) {
            sound->ResumeAll();
        }
    }
    m_executing = false;
}

void TGAction::EndUnterminatedCutscene() {
    TGameControlInterface* control = TGameControlInterface::Instance();
    if (!control || IsEmpty())
        return;
    TQuorvellanObject game = control->GetGameObject();
    if (!(game.GetLink(GameCutsceneAction) == *this))
        return;
    game.SetBool(GameHideCursor, false, eWriteSet);
    game.SetBool(GameHideInterfaces, false, eWriteSet);
    game.ClearLink(GameCutsceneAction, false);
    const char* format =
        "A cutscene was started in action \"%s\" (data id: %d) but was not "
        "terminated";
    if (TTraceFlags::IsOn(eTraceActions)) {
        LogWarning(format, m_dataAction.GetNamePath(3), m_dataAction.GetId().objectId);
    } else {
        LogInfo(format, m_dataAction.GetNamePath(3), m_dataAction.GetId().objectId);
    }
}
