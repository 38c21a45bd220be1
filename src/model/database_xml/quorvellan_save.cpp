/*
 * Writes the database as a project or savegame document: the root element with its attributes, the
 * game object, then the tables in their order. The flag passed to Save picks the root's name and
 * decides, through SelectFields, which fields go out. Each structure must have its fields selected
 * before its objects are written.
 */
#include "model/core/data_group.h"
#include "model/core/quorvellan_object.h"
#include "model/core/structure.h"
#include "model/database/quorvellan.h"
#include "model/database/table.h"
#include "model/schema/game_schema_names.h"
#include "model/xml/xml_file_writer.h"
#include "model/xml/xml_names.h"

namespace {

void Report(const TLoadSaveProgressHandler& handler, int32_t tableId) {
    if (handler) {
        handler(LoadSaveProgressEvent{"ProgressSave%s", tableId});
    }
}

}  // namespace

bool TQuorvellan::Save(bool saveGame, TXMLFileWriter& writer,
                       const TLoadSaveProgressHandler& handler) {
    // Progress ids below zero mark the steps before the tables: -2 for the start, -1 for the game
    // object. After that the table's own id is reported.
    Report(handler, -2);
    writer.SetSaveGame(saveGame);
    writer.WriteDeclaration();
    int32_t rootId = saveGame ? int32_t(eXMLNameSaveGame) : kRootElementNameId;
    writer.BeginElementById(rootId);
    if (!saveGame) {
        writer.WriteAttribute(eXMLNameProjectType, TXMLValue(m_projectType));
        // A revision of -1 means there is none, and the attribute is left out.
        if (m_revision != -1) {
            writer.WriteAttribute(eXMLNameRevision, TXMLValue(m_revision));
        }
    }
    DefineFields(m_programVersion, m_programVersion);
    writer.SetVersions(m_programVersion, m_programVersion);
    writer.WriteAttribute(eXMLNameVersion, TXMLValue(m_programVersion));
    writer.CloseStartTag(true);

    // The root's start tag is already in the writer at this point, so after a false result its
    // content is an incomplete document and must not be stored.
    if (!m_gameObject) {
        return false;
    }
    Report(handler, -1);
    m_gameStructure->SelectFields(saveGame, false, true, m_programVersion);
    m_gameObject->GetDataGroup()->WriteObject(writer);
    for (TTable* table : m_tablesInOrder) {
        Report(handler, table->GetTableId());
        table->GetStructure().SelectFields(saveGame, false, true, m_programVersion);
        table->Write(writer);
    }
    writer.EndElementById(rootId);
    return true;
}

bool TQuorvellan::SaveGame(TXMLFileWriter& writer, const std::string& path) {
    writer.SetSaveGame(true);
    writer.OpenForWrite(path);
    // The short circuit keeps an incomplete document from being saved to the file.
    return Save(true, writer, {}) && writer.SaveToFile(false);
}
