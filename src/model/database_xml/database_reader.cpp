/*
 * Loads a project, game or savegame document into the model, or only checks that it can be read.
 * Check and Read take the same path: the root element with its data version, then the game object,
 * then the tables, all sharing one cursor that moves forward through the document. Before each
 * part is read, its structure selects the fields of the file's version. Read clears the model once
 * the root is accepted, so a later failure leaves it partly filled; links are completed only after
 * the last table.
 */
#include "model/database_xml/database_reader.h"

#include <memory>

#include "base/log.h"
#include "base/signal_slot.h"
#include "model/core/data_group.h"
#include "model/core/quorvellan_object.h"
#include "model/core/stop_watch.h"
#include "model/core/structure.h"
#include "model/database/quorvellan.h"
#include "model/database/table.h"
#include "model/database_xml/table_reader.h"
#include "model/schema/game_schema_names.h"
#include "model/xml/xml_file_reader.h"
#include "model/xml/xml_names.h"

namespace {

// The handler may be empty, as it is in Check. Read passes -2 at its start and -1 before the game
// object; ReadTables passes the id of the table that comes next.
void Report(const TLoadSaveProgressHandler& handler, int32_t tableId) {
    if (handler) {
        handler(LoadSaveProgressEvent{"ProgressLoad%s", tableId});
    }
}

}  // namespace

TDatabaseReader::TDatabaseReader(TQuorvellan& model, TXMLFileReader& reader, bool saveGame)
    : m_model(model), m_reader(reader), m_saveGame(saveGame) {}

bool TDatabaseReader::ReadRoot(int32_t& version) const {
    int32_t rootId = m_saveGame ? int32_t(eXMLNameSaveGame) : kRootElementNameId;
    const std::string& path = m_reader.GetRequestedPath();
    if (!m_reader.IsElement(rootId)) {
        LogError("%s is no %s: its root element is not \"%s\"", path,
                 m_saveGame ? "savegame" : "game or project file", GetXMLName(rootId));
        return false;
    }
    version = m_reader.GetAttribute(eXMLNameVersion, TXMLValue(-1)).GetInt();
    // Without a version no field of any version would be read: every value would be empty.
    if (version < 0) {
        LogError("%s has no data version: its root element \"%s\" has no valid \"%s\"", path,
                 GetXMLName(rootId), GetXMLName(eXMLNameVersion));
        return false;
    }
    // An equal or older version passes: a program of version 12 reads files of 12 and 9 but
    // refuses 13.
    if (version > m_model.GetProgramVersion()) {
        LogError("%s has the data version %d, but this program reads data versions up to %d", path,
                 version, m_model.GetProgramVersion());
        return false;
    }
    return true;
}

bool TDatabaseReader::Check(bool skipTables) {
    m_reader.SetSaveGame(m_saveGame);
    int32_t version = -1;
    if (!ReadRoot(version)) {
        return false;
    }
    m_reader.SetVersions(version, m_model.GetProgramVersion());
    m_reader.GoFirstChild();
    bool sound = ReadGameObject(true) &&
                 (skipTables || ReadTables(true, false, nullptr, TLoadSaveProgressHandler()));
    // Done whatever the result, so that a Read can follow with the same reader from the root.
    m_reader.Rewind();
    return sound;
}

bool TDatabaseReader::Read(int32_t* outVersion, bool skipTables, bool firstLoad,
                           TSignalSlot* listener, const TLoadSaveProgressHandler& handler) {
    TStopWatch stopWatch;
    Report(handler, -2);
    m_reader.SetSaveGame(m_saveGame);
    int32_t version = -1;
    if (!ReadRoot(version)) {
        return false;
    }
    // Comes after ReadRoot, so a file refused there leaves the model untouched. A savegame is read
    // over the loaded game and clears only the savegame tables.
    if (m_saveGame) {
        m_model.ClearSaveGameTables();
    } else {
        m_model.Clear();
    }
    m_model.SetFileVersion(version);
    if (outVersion) {
        *outVersion = version;
    }
    if (!m_saveGame) {
        // These are attributes of the root element, so they must be read before the cursor goes to
        // its first child.
        ReadProjectAttributes(version);
    }
    m_reader.SetVersions(version, m_model.GetProgramVersion());
    m_reader.GoFirstChild();
    Report(handler, -1);
    if (!ReadGameObject(false)) {
        return false;
    }
    if (!skipTables && !ReadTables(false, firstLoad && !m_saveGame, listener, handler)) {
        return false;
    }
    LogDetail("Serialization finished. Needed time: %d ms", stopWatch.GetElapsed());
    stopWatch.Restart();
    // Parent links can point to objects of later tables, so they are connected only now that all
    // tables are read.
    m_model.SetupParents();
    LogDetail("SetupParents finished. Needed time: %d ms", stopWatch.GetElapsed());
    stopWatch.Restart();
    m_model.SortLinks();
    LogDetail("SortLinks finished. Needed time: %d ms", stopWatch.GetElapsed());
    return true;
}

void TDatabaseReader::ReadProjectAttributes(int32_t version) {
    // ReadRoot has refused newer files, so a difference means an older one. Its fields must be
    // defined before SelectFields asks for them: a file of version 9 in a program of version 12
    // calls DefineFields(9, 12).
    if (version != m_model.GetProgramVersion()) {
        m_model.DefineFields(version, m_model.GetProgramVersion());
        m_model.CreateLegacyBlocks();
    }
    m_model.SetProjectType(m_reader.GetAttribute(eXMLNameProjectType, TXMLValue(-1)).GetInt());
    m_model.SetRevision(m_reader.GetAttribute(eXMLNameRevision, TXMLValue(-1)).GetInt());
}

bool TDatabaseReader::ReadGameObject(bool checkOnly) {
    TQuorvellanObject game = m_model.GetGameObject();
    if (game.IsEmpty()) {
        return false;
    }
    TStructure& structure = m_model.GetGameStructure();
    structure.SelectFields(m_saveGame, false, false, m_reader.GetFileVersion());
    // Declared outside the branch because the game handle refers to its data until the function
    // returns.
    std::unique_ptr<TQuorvellanObject> scratch;
    if (checkOnly) {
        // The scratch object takes the values in a check, so the real game object keeps its own.
        scratch = TQuorvellanObject::ConstructData(kGameObjectId.objectId, game.GetOrder(),
                                                   kGameObjectId.tableId, nullptr, structure);
        game = TQuorvellanObject(scratch.get());
    }
    if (!game.GetDataGroup()->ReadObject(m_reader)) {
        LogDetail("Problem reading from table %d %s", kGameObjectId.tableId,
                  GetXMLName(structure.GetElementId()));
        return false;
    }
    if (!checkOnly && !m_saveGame) {
        structure.CallAfterReadCallback(game);
    }
    return true;
}

bool TDatabaseReader::ReadTables(bool checkOnly, bool firstLoad, TSignalSlot* listener,
                                 const TLoadSaveProgressHandler& handler) {
    const std::vector<TTable*>& tables = m_model.GetTablesInOrder();
    int32_t step = 0;
    for (TTable* table : tables) {
        ++step;
        if (listener) {
            // Sent before the table is read, counting from 1: with three tables the listener gets
            // 1, 2 and 3, each with the total 3.
            TSignalMessage message;
            message.type = eSignalLoadProgress;
            message.value1 = step;
            message.value2 = int32_t(tables.size());
            TSignalMessage reply;
            listener->OnSignal(message, reply);
        }
        Report(handler, table->GetTableId());
        table->GetStructure().SelectFields(m_saveGame, false, false, m_reader.GetFileVersion());
        // The first table that fails ends the loop; the tables after it are not read.
        if (!TTableReader(*table, m_reader, checkOnly).Read(firstLoad)) {
            return false;
        }
    }
    return true;
}
