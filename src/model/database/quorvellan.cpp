/*
 * Implements the database that owns the game object and the tables, and passes work on objects to
 * the table named by their id. Tables are owned by a vector indexed by table id, while a second
 * list holds plain pointers to them in the order they were added. ReserveTables must run before
 * AddTable, and Reset creates the game object. Creating or reordering objects marks the database
 * as modified, and Reset takes that mark back.
 */
#include "model/database/quorvellan.h"

#include "base/log.h"
#include "model/core/data_group.h"
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/structure.h"
#include "model/database/table.h"

namespace {

const std::string kGameEnumName = "eGame";
const std::string kGameName = "Game";
const std::string kInvalidName = "<invalid>";

}  // namespace

// Only a pointer to the structure is kept, and Clear uses it even during destruction, so the
// structure must outlive the database.
TQuorvellan::TQuorvellan(TStructure& gameStructure, int32_t programVersion)
    : m_programVersion(programVersion), m_gameStructure(&gameStructure) {}

TQuorvellan::~TQuorvellan() {
    Clear();
    // Clear has just set this back to false. It is raised again so that link values freed along
    // with the tables and the game object don't touch the link index.
    m_clearing = true;
    m_tablesInOrder.clear();
    m_tablesById.clear();
    m_gameObject.reset();
}

// Three of these vectors are indexed by table id and need their full size at once. The order list
// grows with each added table, so it only gets capacity.
void TQuorvellan::ReserveTables(int32_t count) {
    m_tablesById.resize(static_cast<size_t>(count));
    m_fieldWrites.resize(static_cast<size_t>(count));
    m_tableNames.resize(static_cast<size_t>(count));
    m_tablesInOrder.reserve(static_cast<size_t>(count));
}

bool TQuorvellan::AddTable(int32_t tagId, int32_t tableId, const std::string& enumName,
                           const std::string& singularName, const std::string& pluralName,
                           TStructure& structure, int32_t savedObjectField, bool firstLoad) {
    if (tableId < 0 || tableId >= GetTableCount())
        return false;
    // A second table with the same id is refused and the first one stays in place.
    if (m_tablesById[tableId]) {
        LogError("TQuorvellan::AddTable: table '%s' (id: %d) already exists", enumName, tableId);
        return false;
    }
    m_tablesById[tableId] = std::make_unique<TTable>(this, tagId, tableId, enumName, structure,
                                                     savedObjectField, firstLoad);
    m_tablesInOrder.push_back(m_tablesById[tableId].get());
    m_tableNames[tableId] = TTableNames{enumName, singularName, pluralName};
    m_tableIdsByPluralName.Set(pluralName, tableId);
    return true;
}

// The output is left untouched on failure, so callers set their pointer to null beforehand or test
// the result.
bool TQuorvellan::GetTable(int32_t tableId, TTable*& output) const {
    if (tableId < 0 || tableId >= GetTableCount() || !m_tablesById[tableId])
        return false;
    output = m_tablesById[tableId].get();
    return true;
}

TTable* TQuorvellan::FindTableOf(const TQuorvellanObject& object) const {
    TTable* table = nullptr;
    if (object.IsEmpty() || !GetTable(object.GetId().tableId, table))
        return nullptr;
    return table;
}

int32_t TQuorvellan::GetTableIdByName(std::string_view pluralName, bool warn) const {
    // The game object is held outside the tables, so its name is matched here and not in the name
    // index.
    if (pluralName == kGameName)
        return kGameObjectId.tableId;
    int32_t tableId = -2;
    if (m_tableIdsByPluralName.Find(pluralName, tableId))
        return tableId;
    if (warn)
        LogWarning("Invalid table name (plural): %s", pluralName);
    return -2;
}

const TQuorvellan::TTableNames* TQuorvellan::FindTableNames(int32_t tableId, bool warn) const {
    TTable* table = nullptr;
    // Going through GetTable also rejects ids that were reserved but never added, whose name
    // entries are still blank. The pointer returned refers into m_tableNames and would not survive
    // a resize of it.
    if (GetTable(tableId, table))
        return &m_tableNames[tableId];
    if (warn)
        LogWarning("Invalid identifier: %d", tableId);
    return nullptr;
}

// Returns a reference to a stored name or to a constant of this file, so even a failed lookup
// gives a valid string.
const std::string& TQuorvellan::GetTableEnumName(int32_t tableId, bool warn) const {
    if (tableId == kGameObjectId.tableId)
        return kGameEnumName;
    const TTableNames* names = FindTableNames(tableId, warn);
    return names ? names->enumName : kInvalidName;
}

const std::string& TQuorvellan::GetTableSingularName(int32_t tableId, bool warn) const {
    if (tableId == kGameObjectId.tableId)
        return kGameName;
    const TTableNames* names = FindTableNames(tableId, warn);
    return names ? names->singularName : kInvalidName;
}

const std::string& TQuorvellan::GetTableName(int32_t tableId, bool warn) const {
    if (tableId == kGameObjectId.tableId)
        return kGameName;
    const TTableNames* names = FindTableNames(tableId, warn);
    return names ? names->pluralName : kInvalidName;
}

bool TQuorvellan::Reset() {
    // The game object is built once and kept over later resets. It has to exist before Clear so
    // that its fields are reset too.
    if (!m_gameObject) {
        m_gameObject = TQuorvellanObject::ConstructData(
            kGameObjectId.objectId, 1, kGameObjectId.tableId, this, *m_gameStructure);
    }
    Clear();
    m_path.clear();
    m_modified = false;
    return true;
}

void TQuorvellan::Clear() {
    // Turns off the removal of single link records while values are dropped; the index is emptied
    // as a whole at the end.
    m_clearing = true;
    if (m_gameObject) {
        // Fields stored only in savegames keep their values.
        m_gameStructure->SelectFields(false, false, false, -1);
        m_gameObject->GetDataGroup()->Reset();
    }
    for (const auto& table : m_tablesById) {
        // Ids that were reserved but have no table leave null entries.
        if (!table)
            continue;
        // The selection is state of the table's own structure, so it is set for each table just
        // before that table is cleared.
        table->GetStructure().SelectFields(false, false, false, -1);
        table->Clear();
    }
    m_linkIndex.Clear();
    // Lowered only after the index is empty, so that later frees remove their records one by one
    // again.
    m_clearing = false;
}

// The clearing flag is not raised here, so RemoveLinkRecord stays active for links freed on the
// way.
void TQuorvellan::ClearSaveGameTables() {
    for (TTable* table : m_tablesInOrder) table->ClearIfSaveGameOnly();
}

void TQuorvellan::CreateLegacyBlocks() {
    // Before the first Reset there is no game object yet.
    if (m_gameObject)
        m_gameObject->CreateLegacyBlock();
    for (TTable* table : m_tablesInOrder) table->CreateLegacyBlocks();
}

void TQuorvellan::FreeLegacyBlocks() {
    if (m_gameObject)
        m_gameObject->FreeLegacyBlock();
    for (TTable* table : m_tablesInOrder) table->FreeLegacyBlocks();
}

TQuorvellanObject TQuorvellan::GetGameObject() const {
    return TQuorvellanObject(m_gameObject.get());
}

bool TQuorvellan::GetObject(const TObjectId& id, TQuorvellanObject& output, bool warn) const {
    // Emptied first, so a failed lookup can't leave the previous object in the handle.
    output.Clear(true);
    if (id == kGameObjectId) {
        output.Attach(m_gameObject.get());
        return m_gameObject != nullptr;
    }
    TTable* table = nullptr;
    // The table's last argument has the opposite sense of warn, hence the negation. An id without
    // a table gives false with no warning from here.
    return GetTable(id.tableId, table) && table->GetObject(id, output, !warn);
}

// One result object on every path, so that it is returned without a copy: a copy would
// attach a second handle and detach the first.
TQuorvellanObject TQuorvellan::GetLinkTarget(const TLink& link) const {
    TQuorvellanObject target = TQuorvellanObject::ConstructAny(link.IsAny());
    // A link to any object, or one without a target, returns the handle as constructed. A target
    // that isn't found leaves it cleared, so the result of GetObject need not be checked.
    if (!link.IsAny() && !link.target.IsNone())
        GetObject(link.target, target, false);
    return target;
}

bool TQuorvellan::FindObjectByName(const std::string& name, int32_t tableId,
                                   TQuorvellanObject& output) const {
    output.Clear(true);
    TTable* table = nullptr;
    return GetTable(tableId, table) && table->FindObjectByName(name, output);
}

void TQuorvellan::CreateObject(TQuorvellanObject& output, int32_t tableId,
                               const TQuorvellanObject& parent, int parentField) {
    TTable* table = nullptr;
    if (!GetTable(tableId, table)) {
        // With no such table the caller gets an empty handle and the database is not marked as
        // modified.
        output.Clear(true);
        return;
    }
    table->CreateObject(output, parent, parentField, true);
    m_modified = true;
}

void TQuorvellan::CreateSaveGameObject(TQuorvellanObject& output, int32_t tableId,
                                       const TQuorvellanObject& dataObject) {
    // The output may be the handle of the data object itself.
    TQuorvellanObject data(dataObject);
    output.Clear(true);
    TTable* table = nullptr;
    if (!GetTable(tableId, table))
        return;
    table->CreateSaveGameObject(output, data);
    m_modified = true;
}

bool TQuorvellan::GetActiveObject(TQuorvellanObject& output, int32_t tableId,
                                  const TQuorvellanObject& dataObject) const {
    // The id is taken before the output is cleared, since both parameters may be the same handle.
    TObjectId data = dataObject.GetId();
    output.Clear(true);
    TTable* table = nullptr;
    return GetTable(tableId, table) && table->GetActiveObject(data, output);
}

// -1 tells an unknown table from an existing one with no objects.
int32_t TQuorvellan::GetObjectCount(int32_t tableId) const {
    TTable* table = nullptr;
    return GetTable(tableId, table) ? table->GetObjectCount() : -1;
}

bool TQuorvellan::GetObjects(int32_t tableId, TQuorvellanObjectList& list, bool sorted) const {
    // Emptied even when the table is unknown, so old entries never remain.
    list.Clear();
    TTable* table = nullptr;
    return GetTable(tableId, table) && table->GetObjects(list, sorted);
}

bool TQuorvellan::ChangeObjectOrder(const TQuorvellanObject& object, int mode) {
    TTable* table = FindTableOf(object);
    // Objects without a parent can't be reordered.
    if (!table || object.GetParent().IsEmpty())
        return false;
    bool moved = false;
    switch (mode) {
        case eOrderUp:
            moved = table->MoveObjectUp(object);
            break;
        case eOrderDown:
            moved = table->MoveObjectDown(object);
            break;
        case eOrderToFront:
            moved = table->MoveObjectToFront(object);
            break;
        case eOrderToBack:
            moved = table->MoveObjectToBack(object);
            break;
        default:
            return false;
    }
    // When the table reports no move, the database stays unmodified and no list change is noted.
    if (moved) {
        m_modified = true;
        NoteListChange();
    }
    return moved;
}
