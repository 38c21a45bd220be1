#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "object_id.h"

class TQuorvellan;
class TQuorvellanObject;
class TQuorvellanObjectList;
class TStructure;

// Owns the real objects of one table of the database, sorted by ascending object id (lookups
// halve the list), and creates them with ascending ids.
class TTable {
public:
    TTable(TQuorvellan* model, int32_t tagId, int32_t tableId, std::string name,
           TStructure& structure, int32_t savedObjectField, bool firstLoad);
    ~TTable();
    TTable(const TTable&) = delete;
    TTable& operator=(const TTable&) = delete;

    // Deletes every object; the next object gets id 0 again.
    void Clear();

    int32_t GetTableId() const { return m_tableId; }
    int32_t GetTagId() const { return m_tagId; }
    const std::string& GetName() const { return m_name; }
    TStructure& GetStructure() const { return *m_structure; }
    int32_t GetObjectCount() const { return static_cast<int32_t>(m_objects.size()); }

    // Attaches the output to the object of that object id (the table id is not compared).
    bool GetObject(const TObjectId& id, TQuorvellanObject& output, bool quiet) const;
    // A handle per object in id order; sorted by order when asked.
    bool GetObjects(TQuorvellanObjectList& list, bool sorted) const;
    // A new object owned by the parent through its field (none for a null parent).
    void CreateObject(TQuorvellanObject& output, const TQuorvellanObject& parent, int parentField,
                      bool callNewObjectCallback);
    // Destroys the object; the objects it owns are not touched.
    bool RemoveObject(TQuorvellanObject& handle);

private:
    // Position of the object with that object id, or the size when there is none.
    size_t FindPosition(int32_t objectId) const;

    TQuorvellan* m_model;
    int32_t m_tagId;
    int32_t m_tableId;
    std::string m_name;
    TStructure* m_structure;
    std::vector<std::unique_ptr<TQuorvellanObject>> m_objects;
    int32_t m_savedObjectField;
    bool m_firstLoad;
    int32_t m_nextId = 0;
    int32_t m_versionedId = -1;
};
