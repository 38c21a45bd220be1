#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/core/object_id.h"

class TQuorvellan;
class TQuorvellanObject;
class TQuorvellanObjectList;
class TStructure;
class TXMLFileReader;
class TXMLFileWriter;

// The attributes of a table's element as a file gives them; an absent one is empty.
struct TTableHeader {
    std::optional<int32_t> newId;
    std::optional<int32_t> versionedId;
    std::optional<int32_t> tableId;
};

// Owns the real objects of one table of the database, sorted by ascending object id, and
// creates them with ascending ids. A lookup by id reads the object at its id in an index of
// its own; only a table whose ids are too sparse for one halves the list. Objects are also
// found by name through an index built on the first search and kept up to date afterwards.
// The index by id also knows where each object stands in the list and in the name index, so
// that deleting an object only leaves a gap in both; the gaps are closed together later.
class TTable {
public:
    TTable(TQuorvellan* model, int32_t tagId, int32_t tableId, std::string name,
           TStructure& structure, int32_t savedObjectField, bool firstLoad);
    ~TTable();
    TTable(const TTable&) = delete;
    TTable& operator=(const TTable&) = delete;

    // Deletes every object; the next object gets id 0 again.
    void Clear();
    // Clears a table whose objects are stored only in savegames.
    void ClearIfSaveGameOnly();

    int32_t GetTableId() const { return m_tableId; }
    int32_t GetTagId() const { return m_tagId; }
    const std::string& GetName() const { return m_name; }
    TStructure& GetStructure() const { return *m_structure; }
    int32_t GetSavedObjectField() const { return m_savedObjectField; }
    bool IsFirstLoad() const { return m_firstLoad; }
    int32_t GetNextId() const { return m_nextId; }
    int32_t GetVersionedId() const { return m_versionedId; }
    int32_t GetObjectCount() const { return static_cast<int32_t>(m_objects.size() - m_objectGaps); }

    // Attaches the output to the object of that object id (the table id is not compared).
    bool GetObject(const TObjectId& id, TQuorvellanObject& output, bool quiet) const;
    // One of the objects of that name (any of several).
    bool FindObjectByName(const std::string& name, TQuorvellanObject& output);
    // A handle per object in id order; sorted by order when asked.
    bool GetObjects(TQuorvellanObjectList& list, bool sorted) const;
    // A new object owned by the parent through its field (none for a null parent).
    void CreateObject(TQuorvellanObject& output, const TQuorvellanObject& parent, int parentField,
                      bool callNewObjectCallback);
    // A new object that stands for the data object in a savegame, linked to it through the
    // table's saved-object field.
    void CreateSaveGameObject(TQuorvellanObject& output, const TQuorvellanObject& dataObject);
    // The first object whose saved-object link names the data object.
    bool GetActiveObject(const TObjectId& dataObject, TQuorvellanObject& output) const;
    // Destroys the object; the objects it owns are not touched. The handle becomes null.
    bool RemoveObject(TQuorvellanObject& handle);

    // Moves an object among the children of its owner's link list by exchanging order values;
    // false when it is already there or has no such siblings.
    bool MoveObjectUp(const TQuorvellanObject& object);
    bool MoveObjectDown(const TQuorvellanObject& object);
    bool MoveObjectToFront(const TQuorvellanObject& object);
    bool MoveObjectToBack(const TQuorvellanObject& object);

    // After a rename: moves the object to its place for the new name. The former position is
    // where FindNamePosition found it under its old name, or -1.
    void UpdateNameIndex(const TQuorvellanObject& object, int32_t formerPosition);
    // The position in the name index of the object of that identifier among the entries of
    // that name; -1 when it is not there.
    int32_t FindNamePosition(const std::string& name, const TObjectId& id);

    void CreateLegacyBlocks();
    void FreeLegacyBlocks();

    // The table's element with its objects in id order, leaving out those excluded from
    // saving; nothing when the writer's kind of file and version do not hold the table.
    bool Write(TXMLFileWriter& writer) const;
    // Reads the table's element, the next sibling of the reader's element, when the kind and
    // version of the file hold the table (Read of TTableReader). With firstLoad only a table
    // read at the first loading step is read; any other is passed over.
    bool Read(TXMLFileReader& reader, bool firstLoad);

    // For the file reader. Takes over the attributes of the table's element: the schema's
    // table id stays whatever the file says (a different one is a warning), an absent
    // "newId" is 0, and the next id never falls to an id the table holds.
    void ApplyHeader(const TTableHeader& header);
    // Appends a new object with the object id a file gives. Ids must ascend strictly: any
    // other id is refused with the reading problem message, since halving could not find the
    // object. The next id rises above every id read.
    bool AddReadObject(int32_t objectId, int32_t order, TQuorvellanObject& output);
    // "Problem reading from table " with the table id and the element name, at level 3.
    void LogReadProblem() const;

    // The name index as it stands, for consistency checks: built or not, the sorted entries
    // and the objects created since the last search.
    bool IsNameIndexBuilt() const { return m_nameIndexBuilt; }
    std::vector<TQuorvellanObject*> GetNameIndex() const { return Listed(m_nameIndex); }
    std::vector<TQuorvellanObject*> GetPendingNames() const { return Listed(m_pendingNames); }

private:
    // An object at its id: where it stands in m_objects, and in the name index (a position of
    // m_nameIndex, kPendingName - p for position p of m_pendingNames, or kNotNamed).
    struct TIdEntry {
        TQuorvellanObject* object = nullptr;
        uint32_t slot = 0;
        int32_t nameSlot = kNotNamed;
    };
    static constexpr int32_t kNotNamed = -1;
    static constexpr int32_t kPendingName = -2;

    // Position of the object with that object id, or the size when there is none. The list
    // must have no gaps.
    size_t FindPosition(int32_t objectId) const;
    TQuorvellanObject* FindRealObject(const TObjectId& id) const;
    // The entry of an object held in the index by id; null for one of a sparse table.
    TIdEntry* EntryOf(const TQuorvellanObject& object);
    void IndexById(TQuorvellanObject& object, uint32_t slot);
    // Deletes the object at the position of m_objects and leaves its place empty.
    void DestroyAt(size_t position);
    // Closes the gaps that deleted objects left in m_objects, and in the name index.
    void CloseObjectGaps();
    void CloseNameGaps();
    // Tells the entries of the name index's objects in [first, last) where they stand, and
    // those of the pending objects.
    void RenumberNames(size_t first, size_t last);
    void RenumberPendingNames();
    static std::vector<TQuorvellanObject*> Listed(const std::vector<TQuorvellanObject*>& names);
    // A new real object behind the others; it joins a built name index at the next search.
    TQuorvellanObject& AppendObject(int32_t objectId, int32_t order);
    void PrepareNameIndex();
    void RemoveFromNameIndex(const TQuorvellanObject& object);
    // Inserts at the object's sorted place, which it gives.
    size_t InsertIntoNameIndex(TQuorvellanObject* object);
    // The siblings of the object sorted by order, and its place among them; false when it has
    // none.
    bool GetSiblings(const TQuorvellanObject& object, TQuorvellanObjectList& siblings,
                     size_t& position) const;

    TQuorvellan* m_model;
    int32_t m_tagId;
    int32_t m_tableId;
    std::string m_name;
    TStructure* m_structure;
    // Null where an object was deleted and the gap is not closed yet; never at the end.
    std::vector<std::unique_ptr<TQuorvellanObject>> m_objects;
    size_t m_objectGaps = 0;
    // The objects of m_objects at their object ids (empty where there is none). Ids a file
    // gives may leave gaps: an id far beyond the objects held is not indexed, and from then
    // on the ids the index does not hold are searched for in m_objects.
    std::vector<TIdEntry> m_byId;
    bool m_byIdComplete = true;
    // Both point at objects of m_objects: sorted by name, and created since the index was
    // last brought up to date. A deleted object leaves a null in either until the next use
    // of the index.
    std::vector<TQuorvellanObject*> m_nameIndex;
    std::vector<TQuorvellanObject*> m_pendingNames;
    size_t m_nameGaps = 0;
    bool m_nameIndexBuilt = false;
    int32_t m_savedObjectField;
    bool m_firstLoad;
    int32_t m_nextId = 0;
    int32_t m_versionedId = -1;
};
