#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/event_handler_interface.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/stop_watch.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_action.h"
#include "scene/actions/decoded_part.h"

struct TActionPass;
struct TCutsceneSkipState;

// A running action: a handle onto its active action object (ActiveActions), which carries
// the progress of the run and is what a savegame stores, with the data action it runs. The
// running-action list owns it; deleting it deletes the active action object.
class TGAction : public TSAction {
public:
    TGAction(const TQuorvellanObject& activeObject, const TQuorvellanObject& dataAction);
    ~TGAction() override;
    TGAction(const TGAction&) = delete;
    TGAction& operator=(const TGAction&) = delete;

    // One pass of the interpreter over the action's parts. With a skip state the pass runs
    // in skip mode: the cutscene is fast-forwarded and no part waits.
    void Execute(TCutsceneSkipState* skipState = nullptr);
    // After a menu: the action runs again and the menu time does not count as waited.
    void Continue();
    void PrepareForSave();
    // Takes over the progress stored in the saved active action object.
    void RestoreFromSave(const TQuorvellanObject& saved);

    bool IsPaused() const { return m_paused; }
    void SetPaused(bool paused) { m_paused = paused; }
    bool IsFinished() const { return m_finished; }
    void SetFinished(bool finished) { m_finished = finished; }
    bool IsExecuting() const { return m_executing; }
    TStopWatch& GetWaitWatch() { return m_waitWatch; }
    const TTAction& GetDataAction() const { return m_dataAction; }

    // A skipped cutscene whose pass could not reach its end (a loop in it waits for
    // something) goes on in skip mode in the following frames with this state; null while
    // the action is not being skipped.
    TCutsceneSkipState* GetSkipState() const { return m_skipState.get(); }
    void SetSkipState(std::unique_ptr<TCutsceneSkipState> state);
    std::unique_ptr<TCutsceneSkipState> TakeSkipState();

    // The stored part index (negative before the first pass).
    int32_t GetPartIndex() const { return ReadProgress(m_partIndexSlot, ActionActionPartIndex); }
    void SetPartIndex(int32_t index);
    // The if/else skip depth (ActionContinueWaitForEndIfElse).
    int32_t GetSkipDepth() const {
        return ReadProgress(m_skipDepthSlot, ActionContinueWaitForEndIfElse);
    }

    // Whether the copies of the parts' fields hold what the parts hold: since they were taken
    // the database has changed no list and written no field of any part.
    bool ArePartCopiesCurrent() const {
        const TQuorvellan* model = m_dataAction.GetModel();
        return model && model->GetListChanges() == m_copiesListChanges &&
               model->GetFieldWrites(eActionParts) == m_copiesPartWrites;
    }

private:
    enum class TStep { eGoOn, eLeave, eQuit };
    // The part index and the skip depth are read before and after every part: from their
    // slots in the active object's storage, found once (the running action stays with its
    // active object; when the object goes, the handle is null and reads give -1).
    int32_t ReadProgress(const int32_t* const& slot, int fieldId) const {
        if (GetDataGroup() != m_progressOf || !m_progressOf)
            FindProgressSlots();
        return slot ? *slot : GetInt(fieldId);
    }
    void FindProgressSlots() const;
    // The part at the pass's position, then the step to the next one.
    TStep RunPart(TActionPass& pass, TCutsceneSkipState* skipState);
    // The data action's parts by their order, taken again when parts came or went.
    const TQuorvellanObjectList& GetParts();
    // The current copy of the fields of the part at the position of the parts, taken when
    // the part is first run after the copies went stale.
    const TDecodedPart& GetPartFields(size_t position);
    void PassOverSkipped(int32_t command, int32_t depth);
    void EndPass(TActionPass& pass);
    void EndUnterminatedCutscene();
    // Ends what the parts since the cutscene began started, before they are skipped.
    void CleanUpSkippedParts(TActionPass& pass, TCutsceneSkipState& skipState);

    bool m_paused = false;
    bool m_finished = false;
    bool m_executing = false;
    TStopWatch m_waitWatch;
    TTAction m_dataAction;
    TQuorvellanObjectList m_parts;
    // The database's count of list changes (TQuorvellan::GetListChanges) when m_parts was last
    // found current.
    static constexpr uint64_t kNeverChecked = UINT64_MAX;
    uint64_t m_partsCheckedAt = kNeverChecked;
    // The copies of the parts' fields, by position in m_parts; one of an older generation is
    // stale. The database's counts of list changes and of writes to parts when the current
    // generation began.
    std::vector<TDecodedPart> m_partFields;
    uint64_t m_copyGeneration = 0;
    uint64_t m_copiesListChanges = kNeverChecked;
    uint64_t m_copiesPartWrites = kNeverChecked;
    std::unique_ptr<TCutsceneSkipState> m_skipState;
    mutable const TDataGroup* m_progressOf = nullptr;
    mutable const int32_t* m_partIndexSlot = nullptr;
    mutable const int32_t* m_skipDepthSlot = nullptr;
};

// The running action with its field watching: it listens to its active action object and
// ignores every change.
class THAction : public TGAction, public TEventHandlerInterface {
public:
    THAction(const TQuorvellanObject& activeObject, const TQuorvellanObject& dataAction);
    ~THAction() override;

    void OnFieldChanged(int, int, const TQuorvellanObject*) override {}
};
