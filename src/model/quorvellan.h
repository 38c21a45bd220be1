#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link.h"
#include "link_index.h"
#include "object_id.h"

class TQuorvellanObject;
class TQuorvellanObjectList;
class TStructure;
class TTable;

// The game's object database: it owns the tables and the game object, creates, finds and
// deletes objects across tables, and keeps the link index, which finds every plain link that
// points at an object when that object is destroyed. A schema derives from it and supplies
// the field definitions. Main thread only.
class TQuorvellan {
public:
    TQuorvellan(TStructure& gameStructure, int32_t programVersion);
    virtual ~TQuorvellan();
    TQuorvellan(const TQuorvellan&) = delete;
    TQuorvellan& operator=(const TQuorvellan&) = delete;

    // The definition pass over all structures for a pair of data versions.
    virtual void DefineFields(int32_t fileVersion, int32_t programVersion) = 0;

    int32_t GetProgramVersion() const { return m_programVersion; }

    void ReserveTables(int32_t count);
    bool AddTable(int32_t tagId, int32_t tableId, const std::string& enumName,
                  TStructure& structure, int32_t savedObjectField, bool firstLoad);
    bool GetTable(int32_t tableId, TTable*& output) const;
    int32_t GetTableCount() const { return static_cast<int32_t>(m_tablesById.size()); }

    // Creates the game object when it does not exist yet, then empties the database.
    bool Reset();
    // Resets the game object's data-file fields, empties every table and the link index.
    // Destroyed objects do no link work meanwhile.
    void Clear();
    bool IsClearing() const { return m_clearing; }

    TQuorvellanObject GetGameObject() const;
    bool GetObject(const TObjectId& id, TQuorvellanObject& output, bool warn) const;
    void CreateObject(TQuorvellanObject& output, int32_t tableId, const TQuorvellanObject& parent,
                      int parentField);
    int32_t GetObjectCount(int32_t tableId) const;
    bool GetObjects(int32_t tableId, TQuorvellanObjectList& list, bool sorted) const;

    // Deletes the object and everything it owns, through its owner's link when it has one.
    bool DeleteObject(TQuorvellanObject& object);
    bool RemoveObjectAndChildren(TQuorvellanObject& object);
    bool DeleteOwnedTarget(const TLink& link);

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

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

private:
    int32_t m_programVersion;
    TLinkIndex m_linkIndex;
    bool m_modified = false;
    bool m_clearing = false;
    std::vector<std::unique_ptr<TTable>> m_tablesById;
    std::vector<TTable*> m_tablesInOrder;
    std::unique_ptr<TQuorvellanObject> m_gameObject;
    TStructure* m_gameStructure;
};
