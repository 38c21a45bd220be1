/*
 * Reads one table's element, either into the table or, for a check, into scratch objects that are
 * thrown away. Read finds the element and applies its header, then ReadChild sends each child to
 * ReadNewObject or ReadOverObject, depending on the kind of file and on how the structure is
 * stored. The reader's cursor is shared state: it comes in on the element before the table's and
 * leaves on the table's own, where the next table's read picks up.
 */
#include "model/database_xml/table_reader.h"

#include <string>

#include "base/log.h"
#include "base/quit_request.h"
#include "model/core/data_group.h"
#include "model/core/quorvellan_object.h"
#include "model/core/structure.h"
#include "model/core/value_guards.h"
#include "model/database/table.h"
#include "model/xml/xml_file_reader.h"
#include "model/xml/xml_names.h"

TTableReader::TTableReader(TTable& table, TXMLFileReader& reader, bool checkOnly)
    : m_table(table), m_reader(reader), m_checkOnly(checkOnly), m_target(&table) {
    if (checkOnly) {
        // The scratch table copies the real one's ids, name, structure and settings, so that
        // adding and reading objects follows the same rules as in a real read.
        m_scratch = std::make_unique<TTable>(nullptr, table.GetTagId(), table.GetTableId(),
                                             table.GetName(), table.GetStructure(),
                                             table.GetSavedObjectField(), table.IsFirstLoad());
        m_target = m_scratch.get();
    }
}

TTableReader::~TTableReader() = default;

std::optional<int32_t> TTableReader::OptionalInt(int32_t id) const {
    // Asking for the text first tells a missing attribute from one that holds -1: the former gives
    // nothing, the latter gives -1.
    if (m_reader.GetAttribute(id, TXMLValue("")).GetString().empty()) {
        return std::nullopt;
    }
    return m_reader.GetAttribute(id, TXMLValue(-1)).GetInt();
}

bool TTableReader::Read(bool firstLoad) {
    const TStructure& structure = m_table.GetStructure();
    if (!structure.IsPresentInFile(m_reader.IsSaveGame(), m_reader.GetFileVersion())) {
        return true;
    }
    // This step must come before the firstLoad test: a table that is passed over still has an
    // element in the file, and the next table counts on the cursor standing on it.
    m_reader.GoNextSibling();
    if (firstLoad && !m_table.IsFirstLoad()) {
        return true;
    }
    if (!m_reader.IsElement(m_table.GetTagId())) {
        m_table.LogReadProblem();
        return false;
    }
    m_target->ApplyHeader(TTableHeader{OptionalInt(eXMLNameNewId), OptionalInt(eXMLNameVersionedId),
                                       OptionalInt(eXMLNameTableId)});
    // A table without children is valid; its header has been applied and the cursor already stands
    // on the table's element.
    if (!m_reader.GoFirstChild()) {
        return true;
    }
    do {
        // The quit test runs before a child is begun, so no object is left half-read. A false
        // result leaves the cursor among the children, so the caller cannot go on to the next
        // table.
        if ((!firstLoad && IsStoppedByQuit()) || !ReadChild()) {
            return false;
        }
    } while (m_reader.GoNextSibling());
    m_reader.GoParent();
    return true;
}

bool TTableReader::IsStoppedByQuit() const {
    if (m_reader.IsSaveGame() || !QuitRequest::IsRaised()) {
        return false;
    }
    LogInfo("The read of %s stopped in the table %s: the player was asked to end",
            m_reader.GetRequestedPath(), GetXMLName(m_table.GetTagId()));
    return true;
}

bool TTableReader::ReadChild() {
    if (!m_reader.IsSaveGame()) {
        return ReadNewObject();
    }
    const TStructure& structure = m_table.GetStructure();
    if (!m_reader.IsElement(structure.GetElementId())) {
        return true;
    }
    // Objects of savegames only are all new: the table was emptied before the read.
    if (structure.GetMode() == eStoredInSaveGames) {
        return ReadNewObject();
    }
    TObjectId id{m_reader.GetAttribute(eXMLNameId, TXMLValue(-1)).GetInt(), m_table.GetTableId()};
    TQuorvellanObject existing;
    // The object is unknown to the running game, so the child is skipped and the read goes on;
    // true here does not mean that something was read.
    if (!m_table.GetObject(id, existing, true)) {
        return true;
    }
    return ReadOverObject(existing);
}

bool TTableReader::ReadNewObject() {
    int32_t id = m_reader.GetAttribute(eXMLNameId, TXMLValue(-1)).GetInt();
    int32_t order = m_reader.GetAttribute(eXMLNameOrder, TXMLValue(-1)).GetInt();
    TQuorvellanObject object;
    // The object joins the target table first and its fields are filled in afterwards. In a check
    // the target is the scratch table.
    if (!m_target->AddReadObject(id, order, object)) {
        return false;
    }
    if (!object.GetDataGroup()->ReadObject(m_reader)) {
        m_table.LogReadProblem();
        return false;
    }
    // A check ends before the callback and the removal, as both could act on the real database.
    if (m_checkOnly) {
        return true;
    }
    if (m_reader.IsSaveGame()) {
        RemoveIfSavedInItself(object);
    } else {
        m_table.GetStructure().CallAfterReadCallback(object);
    }
    return true;
}

bool TTableReader::ReadOverObject(TQuorvellanObject& object) {
    std::unique_ptr<TQuorvellanObject> scratch;
    TQuorvellanObject* read = &object;
    if (m_checkOnly) {
        scratch =
            TQuorvellanObject::ConstructData(object.GetId().objectId, object.GetOrder(),
                                             m_table.GetTableId(), nullptr, m_table.GetStructure());
        read = scratch.get();
    }
    // A savegame renames objects that were renamed while the game ran.
    std::string formerName = object.GetName();
    // The position has to be looked up before the read, since afterwards the object may no longer
    // carry the name it is indexed under.
    int32_t formerPosition = m_table.FindNamePosition(formerName, object.GetId());
    if (!read->GetDataGroup()->ReadObject(m_reader)) {
        m_table.LogReadProblem();
        return false;
    }
    if (m_checkOnly) {
        return true;
    }
    if (object.GetName() != formerName) {
        m_table.UpdateNameIndex(object, formerPosition);
    }
    RemoveIfSavedInItself(object);
    return true;
}

// An active object stands for an object of another table; one that names its own table is
// left over from an earlier state and goes.
void TTableReader::RemoveIfSavedInItself(TQuorvellanObject& object) {
    // A field of -1 means that objects of this table have no such link.
    int32_t field = m_table.GetSavedObjectField();
    if (field == -1) {
        return;
    }
    // In a table with id 12, an object whose link points into table 12 is removed; one that points
    // into table 5, or nowhere, stays.
    const TLink& saved = DerefLink(object.GetDataGroup()->GetValue(field, eValueLink));
    if (!saved.target.IsNone() && saved.target.tableId == m_table.GetTableId()) {
        m_table.RemoveObject(object);
    }
}
