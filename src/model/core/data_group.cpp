/*
 * Keeps an object's field values in raw byte blocks laid out by its structure, and reports changes
 * to the database and to listeners. Slots are initialized when a block is made and released one by
 * one before it goes, since raw bytes run no destructors. A write finds its slot, compares and
 * stores the value with the database marked modified, and last walks the listeners. That walk may
 * reenter this object or destroy it, so a depth counter delays the erasing of records and guards
 * on the stack tell of destruction.
 */
#include "model/core/data_group.h"

#include <algorithm>

#include "base/event_handler_interface.h"
#include "base/log.h"
#include "model/core/data_group_life_guard.h"
#include "model/core/quorvellan_object.h"
#include "model/core/value_kind.h"
#include "model/core/value_slot.h"
#include "model/database/quorvellan.h"
#include "model/xml/xml_names.h"

TDataGroup::TDataGroup(TQuorvellan* model, const TStructure& structure, TQuorvellanObject& owner)
    : m_owner(owner), m_structure(&structure), m_model(model) {
    m_dataBlock = AllocateBlock(structure.GetDataBlockSize(), false);
    m_legacyBlock = AllocateBlock(structure.GetLegacyBlockSize(), true);
}

TDataGroup::~TDataGroup() {
    // Tells every notification walk still on the stack that the object is gone, so that it returns
    // without touching members.
    for (TLifeGuard* guard = m_lifeGuards; guard; guard = guard->m_outer) guard->m_alive = false;
    for (const TFieldDefinition& field : m_structure->GetFields()) {
        // A field whose block is absent, such as a legacy one after FreeLegacyBlock, has a null
        // slot and is not released twice.
        if (void* slot = GetValueSlot(field)) FreeValue(field.kind, slot, *this);
    }
}

std::unique_ptr<std::byte[]> TDataGroup::AllocateBlock(int32_t size, bool legacy) {
    if (size <= 0) return nullptr;
    // operator new[] aligns for every slot kind.
    auto block = std::make_unique<std::byte[]>(static_cast<size_t>(size));
    for (const TFieldDefinition& field : m_structure->GetFields()) {
        // Offsets count from the start of the field's own block: a field of the other block would
        // land on the wrong bytes here.
        if (field.legacy == legacy && field.offset >= 0) {
            InitValue(field.kind, block.get() + field.offset);
        }
    }
    return block;
}

TObjectId TDataGroup::GetOwnerId() const { return m_owner.GetId(); }

void* TDataGroup::MissingField(int fieldId) {
    LogWarning("TDataGroup::GetValue: Cannot find field in object: %s", GetXMLName(fieldId));
    return nullptr;
}

void* TDataGroup::EmptyField() {
    LogWarning("TDataGroup::GetValue: empty field");
    return nullptr;
}

void TDataGroup::MarkModified() const {
    if (!m_model) return;
    m_model->SetModified(true);
    m_model->NoteFieldWrite(m_owner.GetId().tableId);
}

namespace {

// Writes a value held in the slot itself; whether it differed.
template <class Info>
bool StorePlainValue(void* slot, const void* value) {
    typename Info::Type& stored = SlotValue<Info>(slot);
    const typename Info::Type& given = *static_cast<const typename Info::Type*>(value);
    const bool differs = !(stored == given);
    stored = given;
    return differs;
}

}  // namespace

bool TDataGroup::SetValue(int fieldId, const void* value, int kind, int mode) {
    const TFieldDefinition& field = m_structure->GetField(fieldId);
    // Links are refused because a bare value write would bypass the link index.
    if (field.kind != kind || kind == eValueLink || kind == eValueLinkList) return false;
    void* slot = GetValueSlot(field);
    if (!slot) return false;
    // Counters, flags and indices are most of what a running game writes: they are compared
    // and stored in place.
    if (kind == eValueInt || kind == eValueBool) {
        const bool differs = kind == eValueInt ? StorePlainValue<TIntKind>(slot, value)
                                               : StorePlainValue<TBoolKind>(slot, value);
        // Storing 5 over 5 ends here unless forced. A quiet write of 6 over 5 goes on to mark the
        // database but calls no listener.
        if (!differs && mode != eWriteForced) return true;
        MarkModified();
        if (mode != eWriteQuiet) NotifyListeners(fieldId, eEventFieldChanged, nullptr);
        return true;
    }
    if (mode != eWriteForced && CompareValue(kind, slot, value) == 0) return true;
    MarkModified();
    if (!AssignValue(kind, slot, value)) return false;
    // A listener may destroy this object, so nothing of it is used after the call.
    if (mode != eWriteQuiet) NotifyListeners(fieldId, eEventFieldChanged, nullptr);
    return true;
}

bool TDataGroup::NotifyListeners(int fieldId, int eventKind, const TObjectId* previousTarget) {
    // Most writes reach objects nobody listens to, and most name no previous target: those
    // look up nothing.
    if (m_listeners.empty())
        return true;
    auto callListeners = [this, fieldId, eventKind](const TQuorvellanObject* previousHandle) {
        TLifeGuard guard(*this);
        ++m_notifyDepth;
        // The count is fixed before the walk. With A, B and C registered, if B removes A and adds
        // D, A's record becomes null and D lands at index 3, beyond the count of 3; B, C and D
        // remain once the outermost walk ends.
        size_t count = m_listeners.size();
        for (size_t i = 0; i < count; ++i) {
            // A copy, because a listener that adds another can make the vector reallocate.
            TListenerRecord record = m_listeners[i];
            if (!record.listener || record.eventKind != eventKind) continue;
            record.listener->OnFieldChanged(eventKind, fieldId, previousHandle);
            // The depth is not lowered on this path: the counter went with the object.
            if (!guard.IsAlive()) return false;
        }
        // A nested walk leaves the null records in place, as erasing them would shift the
        // positions of the walk around it.
        if (--m_notifyDepth == 0 && m_hasRemovedListeners) {
            std::erase_if(m_listeners, [](const TListenerRecord& r) { return !r.listener; });
            m_hasRemovedListeners = false;
        }
        return true;
    };
    if (!previousTarget)
        return callListeners(nullptr);
    // This handle lives only for the walk. Listeners get null when no previous target was named,
    // and a handle even without a database when one was.
    TQuorvellanObject previous;
    if (m_model) m_model->GetObject(*previousTarget, previous, false);
    return callListeners(&previous);
}

void TDataGroup::AddListener(TEventHandlerInterface* listener, int eventKind) {
    // Dropping the old record first keeps one record per listener: adding it again replaces its
    // event kind and moves it to the end of the order.
    RemoveListenerRecords(false, listener);
    m_listeners.push_back(TListenerRecord{listener, eventKind});
}

void TDataGroup::RemoveListener(TEventHandlerInterface* listener) {
    RemoveListenerRecords(false, listener);
}

// During a notification records are only marked, so that the walk's positions stay valid.
void TDataGroup::RemoveListenerRecords(bool all, TEventHandlerInterface* listener) {
    for (size_t i = 0; i < m_listeners.size();) {
        TListenerRecord& record = m_listeners[i];
        if (!record.listener || (!all && record.listener != listener)) {
            ++i;
            continue;
        }
        if (m_notifyDepth > 0) {
            record.listener = nullptr;
            m_hasRemovedListeners = true;
            ++i;
        } else {
            m_listeners.erase(m_listeners.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (!all) return;
    }
}

bool TDataGroup::SetName(const std::string& name) {
    if (name == m_name) return false;
    m_name = name;
    MarkModified();
    return true;
}

void TDataGroup::SetExcludedFromSave(bool excluded) {
    m_flags = excluded ? (m_flags | kExcludedFromSave) : (m_flags & ~kExcludedFromSave);
}

void TDataGroup::Reset() {
    m_name = "Unnamed";
    // Resetting link lists changes them, so highest orders kept from before must not be taken as
    // current.
    if (m_model)
        m_model->NoteListChange();
    for (const TFieldDefinition* field : m_structure->GetSelectedFields()) {
        if (void* slot = GetValueSlot(*field)) ResetValue(field->kind, slot);
    }
    RemoveListenerRecords(true, nullptr);
}

void TDataGroup::CreateLegacyBlock() {
    // An existing block is kept with its values.
    if (!m_legacyBlock) m_legacyBlock = AllocateBlock(m_structure->GetLegacyBlockSize(), true);
}

void TDataGroup::FreeLegacyBlock() {
    if (!m_legacyBlock) return;
    // Values must be released while the block still exists; afterwards legacy fields have null
    // slots until a new block is made.
    for (const TFieldDefinition& field : m_structure->GetFields()) {
        if (field.legacy && field.offset >= 0) {
            FreeValue(field.kind, m_legacyBlock.get() + field.offset, *this);
        }
    }
    m_legacyBlock.reset();
}
