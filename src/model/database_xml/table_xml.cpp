/*
 * Writes a table as one element with its id counters as attributes and its objects as children,
 * and reads it back through TTableReader, which expects the same three header attributes.
 */
#include "model/core/data_group.h"
#include "model/core/quorvellan_object.h"
#include "model/core/structure.h"
#include "model/database/table.h"
#include "model/database_xml/table_reader.h"
#include "model/xml/xml_file_writer.h"
#include "model/xml/xml_names.h"

bool TTable::Write(TXMLFileWriter& writer) const {
    // A table that this kind of file does not hold counts as success; the reader makes the same
    // test and then expects no element.
    if (!m_structure->IsPresentInFile(writer.IsSaveGame(), writer.GetProgramVersion())) {
        return true;
    }
    writer.BeginElementById(m_tagId);
    writer.WriteAttribute(eXMLNameNewId, TXMLValue(m_nextId));
    writer.WriteAttribute(eXMLNameVersionedId, TXMLValue(m_versionedId));
    writer.WriteAttribute(eXMLNameTableId, TXMLValue(m_tableId));
    writer.CloseStartTag(true);
    for (const auto& object : m_objects) {
        // Slots in the object list can be empty, so the pointer is tested first.
        if (object && !object->IsExcludedFromSave()) {
            object->GetDataGroup()->WriteObject(writer);
        }
    }
    writer.EndElementById(m_tagId);
    return true;
}

bool TTable::Read(TXMLFileReader& reader, bool firstLoad) {
    return TTableReader(*this, reader, false).Read(firstLoad);
}
