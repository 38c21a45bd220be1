#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/link.h"
#include "model/core/object_id.h"
#include "model/database/link_index.h"
#include "model/database/load_save_progress.h"
#include "model/database/table_name_index.h"

class TQuorvellanObject;
class TQuorvellanObjectList;
class TSignalSlot;
class TStructure;
class TTable;
class TXMLFileReader;
class TXMLFileWriter;

// The game's object database: it owns the tables and the game object, creates, finds, copies,
// reorders and deletes objects across tables, and keeps the link index, which finds every
// plain link that points at an object when that object is destroyed. A schema derives from it
// and supplies the field definitions. Main thread only.
class TQuorvellan {
public:
    // How ChangeObjectOrder moves an object among its siblings.
    enum TOrderChange : int {
        eOrderUp = 0,
        eOrderDown = 1,
        eOrderToFront = 2,
        eOrderToBack = 3,
    };

    TQuorvellan(TStructure& gameStructure, int32_t programVersion);
    virtual ~TQuorvellan();
    TQuorvellan(const TQuorvellan&) = delete;
    TQuorvellan& operator=(const TQuorvellan&) = delete;

    // The definition pass over all structures for a pair of data versions.
    virtual void DefineFields(int32_t fileVersion, int32_t programVersion) = 0;

    int32_t GetProgramVersion() const { return m_programVersion; }
    int32_t GetFileVersion() const { return m_fileVersion; }
    void SetFileVersion(int32_t version) { m_fileVersion = version; }
    int32_t GetProjectType() const { return m_projectType; }
    void SetProjectType(int32_t projectType) { m_projectType = projectType; }
    int32_t GetRevision() const { return m_revision; }
    void SetRevision(int32_t revision) { m_revision = revision; }
    // The file of the last load when one was named.
    const std::string& GetPath() const { return m_path; }
    void SetPath(const std::string& path) { m_path = path; }

    // Set-up: room for the table ids 0 to count - 1, then one call per table.
    void ReserveTables(int32_t count);
    bool AddTable(int32_t tagId, int32_t tableId, const std::string& enumName,
                  const std::string& singularName, const std::string& pluralName,
                  TStructure& structure, int32_t savedObjectField, bool firstLoad);
    // False for an id without a table.
    bool GetTable(int32_t tableId, TTable*& output) const;
    int32_t GetTableCount() const { return static_cast<int32_t>(m_tablesById.size()); }
    // The tables in the order they were added, which is the order of files.
    const std::vector<TTable*>& GetTablesInOrder() const { return m_tablesInOrder; }

    // Table names. "Game" and -1 stand for the game object. An unknown plural name gives -2
    // and an unknown id "<invalid>", with a warning when asked.
    int32_t GetTableIdByName(std::string_view pluralName, bool warn) const;
    const std::string& GetTableEnumName(int32_t tableId, bool warn) const;
    const std::string& GetTableSingularName(int32_t tableId, bool warn) const;
    const std::string& GetTableName(int32_t tableId, bool warn) const;

    // Creates the game object when it does not exist yet, then empties the database.
    bool Reset();
    // Resets the game object's data-file fields, empties every table and the link index.
    // Destroyed objects do no link work meanwhile.
    void Clear();
    // Empties the tables whose objects live only in savegames, with full link upkeep.
    void ClearSaveGameTables();
    bool IsClearing() const { return m_clearing; }
    // Legacy value blocks of the game object and every object, tables in creation order.
    void CreateLegacyBlocks();
    void FreeLegacyBlocks();

    TQuorvellanObject GetGameObject() const;
    TStructure& GetGameStructure() const { return *m_gameStructure; }
    bool GetObject(const TObjectId& id, TQuorvellanObject& output, bool warn) const;
    bool FindObjectByName(const std::string& name, int32_t tableId,
                          TQuorvellanObject& output) const;
    void CreateObject(TQuorvellanObject& output, int32_t tableId, const TQuorvellanObject& parent,
                      int parentField);
    void CreateSaveGameObject(TQuorvellanObject& output, int32_t tableId,
                              const TQuorvellanObject& dataObject);
    bool GetActiveObject(TQuorvellanObject& output, int32_t tableId,
                         const TQuorvellanObject& dataObject) const;
    int32_t GetObjectCount(int32_t tableId) const;
    bool GetObjects(int32_t tableId, TQuorvellanObjectList& list, bool sorted) const;
    // Moves an object among its siblings (TOrderChange); false when nothing moved.
    bool ChangeObjectOrder(const TQuorvellanObject& object, int mode);

    // Deletes the object and everything it owns, through its owner's link when it has one.
    bool DeleteObject(TQuorvellanObject& object);
    bool RemoveObjectAndChildren(TQuorvellanObject& object);
    bool DeleteOwnedTarget(const TLink& link);

    // A copy of the object with copies of everything it owns, under the new parent's field.
    // Plain links of the copies point where the originals' do. With keepOrder the copy takes
    // the source's order, otherwise it comes after its new siblings; its descendants always
    // keep their orders.
    void CopyObjectTree(TQuorvellanObject& output, const TQuorvellanObject& source,
                        const TQuorvellanObject& newParent, int parentField, bool keepOrder);
    void DuplicateObject(TQuorvellanObject& output, const TQuorvellanObject& source,
                         const TQuorvellanObject& newParent, int parentField) {
        CopyObjectTree(output, source, newParent, parentField, false);
    }

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // Counts the changes that can change what an object's link list yields: a link list
    // changed, an object destroyed, an object moved among its siblings or given an order.
    // Whoever keeps what a list held can tell with one comparison that nothing of it changed.
    void NoteListChange() { ++m_listChanges; }
    uint64_t GetListChanges() const { return m_listChanges; }
    // Counts, per table, the writes that changed a field of one of its objects (or may have:
    // a forced write, an object read over from a file). Whoever keeps copies of some objects'
    // fields can tell with one comparison that none of them was written.
    void NoteFieldWrite(int32_t tableId) {
        if (tableId >= 0 && static_cast<size_t>(tableId) < m_fieldWrites.size())
            ++m_fieldWrites[static_cast<size_t>(tableId)];
    }
    uint64_t GetFieldWrites(int32_t tableId) const {
        return tableId >= 0 && static_cast<size_t>(tableId) < m_fieldWrites.size()
                   ? m_fieldWrites[static_cast<size_t>(tableId)]
                   : 0;
    }
    // The object a stored link leads to: a null handle for a link without a target or with
    // one that does not exist, the any handle for an any link.
    TQuorvellanObject GetLinkTarget(const TLink& link) const;

    void AddLinkRecord(const TObjectId& source, const TObjectId& target, int32_t field,
                       bool sorted) {
        m_linkIndex.Add(TLinkRecord{source, target, field}, sorted);
    }
    bool RemoveLinkRecord(const TObjectId& source, const TObjectId& target, int32_t field) {
        return m_linkIndex.Remove(TLinkRecord{source, target, field});
    }
    void GetReferrers(const TObjectId& target, std::vector<TLinkRecord>& output) const {
        m_linkIndex.GetReferrers(target, output);
    }
    void SortLinks() { m_linkIndex.Sort(); }
    const TLinkIndex& GetLinkIndex() const { return m_linkIndex; }

    // The database as one XML document: a project or game file, or a savegame with the
    // fields and tables that savegames keep. The structures are first defined for the
    // program's version. False only when there is no game object.
    bool Save(bool saveGame, TXMLFileWriter& writer, const TLoadSaveProgressHandler& handler);
    // A savegame document, left in the writer's memory for the savegame file.
    bool SaveGame(TXMLFileWriter& writer, const std::string& path);

    // Reads the document loaded in the reader, whose cursor is on the root element: the
    // game object and, unless skipTables, the tables (with firstLoad only those of the first
    // loading step). The listener gets a loading progress signal before each table, the
    // handler an event before the game object and each table. The root element and the
    // version are checked before anything is emptied, and a savegame is checked completely
    // before it is read: one that would fail leaves the database as it was. A project read
    // empties the database first, and for a file of another data version defines the
    // structures for (file version, program version) with legacy blocks; the caller defines
    // them back after the conversion. Gives the file's version through outVersion.
    bool Serialize(bool saveGame, TXMLFileReader& reader, int32_t* outVersion, bool skipTables,
                   bool firstLoad, TSignalSlot* listener, const TLoadSaveProgressHandler& handler);
    // The first, partial load of a game: opens the plain file or container entry, parses it
    // into the reader, which keeps the document for LoadFromReader, and reads the game object
    // and the tables of the first loading step. Records the path.
    bool LoadFromFile(const std::string& path, TXMLFileReader& reader, int32_t* outVersion);
    // Reads the document the reader holds once more from its root: as a savegame, or as a
    // project with every table.
    bool LoadFromReader(TXMLFileReader& reader, int32_t* outVersion, bool saveGame,
                        bool skipTables, TSignalSlot* listener,
                        const TLoadSaveProgressHandler& handler);
    // Opens, parses and reads a savegame document (or a project file when saveGame is off)
    // with a reader of its own. With a base directory, a savegame reader's document path is
    // that directory followed by "/savegame/somesavegame.zek".
    bool LoadSaveGameFile(const std::string& path, const std::string& baseDirectory,
                          int32_t* outVersion, bool saveGame, bool skipTables,
                          TSignalSlot* listener, const TLoadSaveProgressHandler& handler);

    // Parent links read from a file: each record names the owner of a child and the field
    // that holds it. SetupParents gives every child its owner once the whole file is read.
    void AddPendingParent(const TObjectId& parent, const TObjectId& child, int32_t field) {
        m_pendingParents.push_back(TPendingParent{parent, child, field});
    }
    void SetupParents();

private:
    struct TPendingParent {
        TObjectId parent;
        TObjectId child;
        int32_t field;
    };
    struct TTableNames {
        std::string enumName;
        std::string singularName;
        std::string pluralName;
    };

    const TTableNames* FindTableNames(int32_t tableId, bool warn) const;
    TTable* FindTableOf(const TQuorvellanObject& object) const;
    // Whether the object is owned through a parent link in its owner's field.
    bool IsHeldByParent(const TQuorvellanObject& object) const;
    // Whether the candidate is the object itself or one of its owners, up the parent chain.
    bool IsSelfOrAncestor(const TQuorvellanObject& candidate,
                          const TQuorvellanObject& object) const;
    bool AcceptPendingParent(const TPendingParent& record);

    int32_t m_programVersion;
    int32_t m_fileVersion = -1;
    int32_t m_projectType = -1;
    int32_t m_revision = -1;
    std::string m_path;
    std::vector<TPendingParent> m_pendingParents;
    TLinkIndex m_linkIndex;
    bool m_modified = false;
    bool m_clearing = false;
    uint64_t m_listChanges = 0;
    std::vector<uint64_t> m_fieldWrites;  // by table id
    std::vector<std::unique_ptr<TTable>> m_tablesById;
    std::vector<TTable*> m_tablesInOrder;
    std::vector<TTableNames> m_tableNames;  // by table id
    TTableNameIndex m_tableIdsByPluralName;
    std::unique_ptr<TQuorvellanObject> m_gameObject;
    TStructure* m_gameStructure;
};
