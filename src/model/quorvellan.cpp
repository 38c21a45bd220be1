/*
 * Keeps the tables in slots indexed by table id and the game object apart from them, and routes
 * each lookup to one or the other by id. ReserveTables has to run before AddTable, and Reset
 * builds the game object before the database is used. Deletion is recursive: DeleteObject goes
 * through the owner's parent link or, for an object without owner, to RemoveObjectAndChildren,
 * which calls DeleteOwnedTarget for its links and so comes back to DeleteObject for the children.
 * The flag m_clearing blocks that recursion while Clear empties everything wholesale.
 */
#include "quorvellan.h"

#include "base/log.h"
#include "data_group.h"
#include "link.h"
#include "quorvellan_object.h"
#include "quorvellan_object_list.h"
#include "structure.h"
#include "table.h"
#include "value_slot.h"

TQuorvellan::TQuorvellan(TStructure& gameStructure, int32_t programVersion)
    : m_programVersion(programVersion), m_gameStructure(&gameStructure) {}

// Clear lowers m_clearing when it ends, so the flag is raised again here and DeleteObject stays
// refused while the tables and the game object are destroyed. The raw pointers in m_tablesInOrder
// go before the tables they point to.
TQuorvellan::~TQuorvellan() {
    Clear();
    m_clearing = true;
    m_tablesInOrder.clear();
    m_tablesById.clear();
    m_gameObject.reset();
}

// Fixes the range of valid table ids and fills it with empty slots: a count of 36 allows ids 0 to
// 35. Until this has run the table count is 0 and AddTable refuses every id.
void TQuorvellan::ReserveTables(int32_t count) {
    m_tablesById.resize(static_cast<size_t>(count));
    m_tablesInOrder.reserve(static_cast<size_t>(count));
}

// Tables may arrive in any id order; m_tablesInOrder records the order of the calls. An id out of
// range fails silently, a second table for a taken id is logged, and the first one stays.
bool TQuorvellan::AddTable(int32_t tagId, int32_t tableId, const std::string& enumName,
                           TStructure& structure, int32_t savedObjectField, bool firstLoad) {
    if (tableId < 0 || tableId >= GetTableCount()) return false;
    if (m_tablesById[tableId]) {
        LogError("TQuorvellan::AddTable: table '%s' (id: %d) already exists", enumName, tableId);
        return false;
    }
    m_tablesById[tableId] = std::make_unique<TTable>(this, tagId, tableId, enumName, structure,
                                                     savedObjectField, firstLoad);
    m_tablesInOrder.push_back(m_tablesById[tableId].get());
    return true;
}

// On failure the output pointer is left as it was, so callers must test the result before they use
// it.
bool TQuorvellan::GetTable(int32_t tableId, TTable*& output) const {
    if (tableId < 0 || tableId >= GetTableCount() || !m_tablesById[tableId]) return false;
    output = m_tablesById[tableId].get();
    return true;
}

// The game object is built once and reused by later resets, which only put its fields back through
// Clear. The modified flag is lowered last, so an emptied database counts as unmodified.
bool TQuorvellan::Reset() {
    if (!m_gameObject) {
        m_gameObject = TQuorvellanObject::ConstructData(
            kGameObjectId.objectId, 1, kGameObjectId.tableId, this, *m_gameStructure);
    }
    Clear();
    m_modified = false;
    return true;
}

// Works before the first Reset too, when there is no game object yet. Each structure's field
// selection must be set before the reset or clear that follows it.
void TQuorvellan::Clear() {
    m_clearing = true;
    if (m_gameObject) {
        // Fields stored only in savegames keep their values.
        m_gameStructure->SelectFields(false, false, false, -1);
        m_gameObject->GetDataGroup()->Reset();
    }
    for (const auto& table : m_tablesById) {
        if (!table) continue;
        table->GetStructure().SelectFields(false, false, false, -1);
        table->Clear();
    }
    // Objects destroyed under m_clearing leave their link records behind, so the index is emptied
    // in one go once the tables are empty.
    m_linkIndex.Clear();
    m_clearing = false;
}

TQuorvellanObject TQuorvellan::GetGameObject() const {
    return TQuorvellanObject(m_gameObject.get());
}

// The output is emptied first, so a failed lookup never leaves the caller with an earlier object.
// The game object lies in no table and is matched by its id before the table lookup; before the
// first Reset this returns false for it.
bool TQuorvellan::GetObject(const TObjectId& id, TQuorvellanObject& output, bool warn) const {
    output.Clear(true);
    if (id == kGameObjectId) {
        output.Attach(m_gameObject.get());
        return m_gameObject != nullptr;
    }
    TTable* table = nullptr;
    return GetTable(id.tableId, table) && table->GetObject(id, output, !warn);
}

// With an unknown table id nothing happens: the output keeps its content and the database is not
// marked as modified.
void TQuorvellan::CreateObject(TQuorvellanObject& output, int32_t tableId,
                               const TQuorvellanObject& parent, int parentField) {
    TTable* table = nullptr;
    if (!GetTable(tableId, table)) return;
    table->CreateObject(output, parent, parentField, true);
    m_modified = true;
}

// Returns -1 for an unknown table, which tells it apart from an existing table with no objects.
int32_t TQuorvellan::GetObjectCount(int32_t tableId) const {
    TTable* table = nullptr;
    return GetTable(tableId, table) ? table->GetObjectCount() : -1;
}

bool TQuorvellan::GetObjects(int32_t tableId, TQuorvellanObjectList& list, bool sorted) const {
    list.Clear();
    TTable* table = nullptr;
    return GetTable(tableId, table) && table->GetObjects(list, sorted);
}

// Refused during Clear, which empties the tables itself. An owned object goes through its owner,
// so that the owner's link disappears together with it. The game object cannot be deleted. The
// modified flag is raised before the outcome is known, so it is set even when the deletion then
// fails.
bool TQuorvellan::DeleteObject(TQuorvellanObject& object) {
    if (object.IsEmpty() || m_clearing) return false;
    m_modified = true;
    TQuorvellanObject parent = object.GetParent();
    if (!parent.IsEmpty()) {
        // Removing the owner's parent link deletes the object.
        return parent.GetDataGroup()->RemoveLink(object.GetParentField(), object.GetId(), false);
    }
    TObjectId id = object.GetId();
    TTable* table = nullptr;
    if (id == kGameObjectId || !GetTable(id.tableId, table)) return false;
    return RemoveObjectAndChildren(object);
}

// Deletes the owned children first and takes the object out of its table last, because its fields
// are needed to find the children. Only link and link list fields matter, and a field without a
// value slot is skipped.
bool TQuorvellan::RemoveObjectAndChildren(TQuorvellanObject& object) {
    if (object.IsEmpty()) return false;
    TDataGroup* data = object.GetDataGroup();
    for (const TFieldDefinition& field : data->GetStructure().GetFields()) {
        const void* slot = data->GetValueSlot(field);
        if (!slot) continue;
        if (field.kind == eValueLink) {
            // The link is copied, because deleting the target removes this very link from the slot
            // it was read from.
            DeleteOwnedTarget(TLink(SlotValue<TLinkKind>(slot)));
        } else if (field.kind == eValueLinkList) {
            // Each deletion changes the list, so the walk starts again at its first link.
            const std::vector<TLink>& links = SlotValue<TLinkListKind>(slot);
            // For a list of owned A, plain B and owned C, A goes first and the walk restarts on B,
            // C; B is passed over, C is deleted, and the next walk finds only B and ends. The list
            // is held by reference, so the size is read afresh on each step.
            for (size_t i = 0; i < links.size();) {
                bool deleted = DeleteOwnedTarget(TLink(links[i]));
                // An ownership cycle read from a file may have deleted the object itself.
                if (object.IsEmpty()) return false;
                i = deleted ? 0 : i + 1;
            }
        }
        // A single link can close an ownership cycle as well, so the object is tested after every
        // field before its data is used again.
        if (object.IsEmpty()) return false;
    }
    TTable* table = nullptr;
    return GetTable(object.GetId().tableId, table) && table->RemoveObject(object);
}

// Returns true only when a target was really deleted, which the list walk takes as its sign to
// restart. Plain links and empty targets are left alone. A target that is already gone gives false
// without a warning, and the walk moves on.
bool TQuorvellan::DeleteOwnedTarget(const TLink& link) {
    if (!link.IsParentLink() || link.target.IsNone()) return false;
    TQuorvellanObject target;
    return GetObject(link.target, target, false) && DeleteObject(target);
}
