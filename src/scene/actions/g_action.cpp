/*
 * Splits the progress of a run between fields stored in the active object and members held only in
 * memory, such as the paused and finished flags and the wait watch. PrepareForSave turns the watch
 * into a stored number and RestoreFromSave turns it back, while FindProgressSlots caches where the
 * part index and the skip depth are stored.
 */
#include "scene/actions/g_action.h"

#include "base/log.h"
#include "base/trace_flags.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/actions/cutscene_skip_state.h"
#include "scene/menu_pause/menu_pause_timer.h"

TGAction::TGAction(const TQuorvellanObject& activeObject, const TQuorvellanObject& dataAction)
    : TSAction(activeObject), m_dataAction(dataAction) {
    SetName(dataAction.GetName());
}

TGAction::~TGAction() {
    if (!IsEmpty())
        Delete();
}

void TGAction::SetSkipState(std::unique_ptr<TCutsceneSkipState> state) {
    m_skipState = std::move(state);
}

std::unique_ptr<TCutsceneSkipState> TGAction::TakeSkipState() {
    return std::move(m_skipState);
}

void TGAction::FindProgressSlots() const {
    m_progressOf = GetDataGroup();
    // Both fields must be ints before either pointer is taken; otherwise both slots are null and
    // ReadProgress falls back to GetInt.
    const bool ints = m_progressOf && GetFieldType(ActionActionPartIndex) == eValueInt &&
                      GetFieldType(ActionContinueWaitForEndIfElse) == eValueInt;
    m_partIndexSlot =
        ints ? static_cast<const int32_t*>(GetValuePointer(ActionActionPartIndex, eValueInt))
             : nullptr;
    m_skipDepthSlot = ints ? static_cast<const int32_t*>(
                                 GetValuePointer(ActionContinueWaitForEndIfElse, eValueInt))
                           : nullptr;
}

void TGAction::SetPartIndex(int32_t index) {
    SetInt(ActionActionPartIndex, index, eWriteSet);
}

void TGAction::Continue() {
    if (!m_paused || m_finished)
        return;
    m_paused = false;
    if (TTraceFlags::IsOn(eTraceActions)) {
        LogInfo("\"%s\" (active id: %d, data id: %d)", m_dataAction.GetName(), GetId().objectId,
                m_dataAction.GetId().objectId);
    }
    if (!GetBool(ActionTimerStarted))
        return;
    // Moves the start later by the menu time: a wait begun at 1000 and read at 1600 after a menu
    // of 400 counts 200, not 600.
    m_waitWatch.ShiftStart(MenuPauseTimer().GetElapsed());
    // A menu time longer than the wait itself would put the start in the future, so the wait
    // begins again from zero.
    if (m_waitWatch.GetElapsed() < 0)
        m_waitWatch.Restart();
}

// The time waited is stored whether or not a menu is shown: a save made by an action part
// outside a menu resumes its wait as well.
void TGAction::PrepareForSave() {
    if (m_finished) {
        if (!IsEmpty())
            SetExcludedFromSave(true);
        return;
    }
    if (GetBool(ActionTimerStarted)) {
        // The shift is made on a copy, because Continue later shifts the real watch by the menu
        // time and would otherwise subtract it twice.
        TStopWatch waited = m_waitWatch;
        if (m_paused)
            waited.ShiftStart(MenuPauseTimer().GetElapsed());
        SetInt(ActionPauseTime, waited.GetElapsed(), eWriteSet);
    }
    SetExcludedFromSave(false);
}

// The run goes on where it was saved: at its part, inside its if/else blocks, with its wait
// and started work as they were.
void TGAction::RestoreFromSave(const TQuorvellanObject& saved) {
    m_paused = false;
    m_waitWatch.Restart();
    // Puts the start in the past: a stored 250 makes the watch read 250 at once. Widening before
    // the negation keeps the smallest int32 from overflowing.
    m_waitWatch.ShiftStart(-int64_t{saved.GetInt(ActionPauseTime)});
    m_finished = false;
    SetInt(ActionActionPartIndex, saved.GetInt(ActionActionPartIndex), eWriteSet);
    SetInt(ActionContinueWaitForEndIfElse, saved.GetInt(ActionContinueWaitForEndIfElse), eWriteSet);
    SetBool(ActionTimerStarted, saved.GetBool(ActionTimerStarted), eWriteSet);
    SetBool(ActionActionPartStarted, saved.GetBool(ActionActionPartStarted), eWriteSet);
    SetInt(ActionPauseTime, saved.GetInt(ActionPauseTime), eWriteSet);
}

THAction::THAction(const TQuorvellanObject& activeObject, const TQuorvellanObject& dataAction)
    : TGAction(activeObject, dataAction) {
    AddListener(this, eEventFieldChanged);
}

THAction::~THAction() {
    // Runs before the base destructor deletes the active object, so the listener is gone by then.
    RemoveListener(this);
}
