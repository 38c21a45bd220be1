#pragma once

#include <cstdint>

#include "model/database/load_save_progress.h"

class TQuorvellan;
class TSignalSlot;
class TXMLFileReader;

// The reading of a whole document into the database: the root element with the data
// version, the game object and the tables in their order. It also checks a document without
// changing the database, reading every object element it would read into objects of no
// database, so that a savegame that would fail half-way is refused before anything changes.
class TDatabaseReader {
public:
    TDatabaseReader(TQuorvellan& model, TXMLFileReader& reader, bool saveGame);

    // Both start with the reader's cursor on the root element.
    bool Check(bool skipTables);
    bool Read(int32_t* outVersion, bool skipTables, bool firstLoad, TSignalSlot* listener,
              const TLoadSaveProgressHandler& handler);

private:
    // The root element of the document's kind with a version this program reads; nothing
    // is changed before it has been found.
    bool ReadRoot(int32_t& version) const;
    void ReadProjectAttributes(int32_t version);
    bool ReadGameObject(bool checkOnly);
    bool ReadTables(bool checkOnly, bool firstLoad, TSignalSlot* listener,
                    const TLoadSaveProgressHandler& handler);

    TQuorvellan& m_model;
    TXMLFileReader& m_reader;
    bool m_saveGame;
};
