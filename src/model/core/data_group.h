#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/core/link.h"
#include "model/core/structure.h"

class TEventHandlerInterface;
class TQuorvellan;
class TQuorvellanObject;
class TQuorvellanObjectList;
class TXMLFileReader;
class TXMLFileWriter;

// The field values of one real object: its name, one value block for the fields of the
// current data version, one for fields that exist only in the older version of a file being
// converted, and the listeners to notify of changes. Every write goes through here, so that
// the database's link index stays in step with every stored link and objects owned through
// parent links are deleted with their links.
class TDataGroup {
public:
    TDataGroup(TQuorvellan* model, const TStructure& structure, TQuorvellanObject& owner);
    ~TDataGroup();
    TDataGroup(const TDataGroup&) = delete;
    TDataGroup& operator=(const TDataGroup&) = delete;

    const TStructure& GetStructure() const { return *m_structure; }
    TQuorvellan* GetModel() const { return m_model; }
    TObjectId GetOwnerId() const;

    // The slot of a field; null when its block is missing.
    void* GetValueSlot(const TFieldDefinition& field) const {
        std::byte* block = field.legacy ? m_legacyBlock.get() : m_dataBlock.get();
        return block && field.offset >= 0 ? block + field.offset : nullptr;
    }

    // The slot of a field of exactly this kind; null, after warnings, for a field the
    // structure does not have, a field of another kind, or a field without storage.
    void* GetValue(int fieldId, int kind) const {
        const TFieldDefinition& field = m_structure->GetField(fieldId);
        if (field.kind != kind || field.offset < 0) return MissingField(fieldId);
        void* slot = GetValueSlot(field);
        return slot ? slot : EmptyField();
    }

    // Writes a value of the kind in one of the write modes; false for another kind, the
    // link kinds, or a field without storage. True also when an equal value was kept.
    bool SetValue(int fieldId, const void* value, int kind, int mode);

    // Calls the listeners of the event kind in registration order. A listener removed during
    // the walk is not called any more and one added during it is first called by the next
    // walk. False when a listener destroyed this data group (the caller must stop).
    bool NotifyListeners(int fieldId, int eventKind, const TObjectId* previousTarget);
    void AddListener(TEventHandlerInterface* listener, int eventKind);
    void RemoveListener(TEventHandlerInterface* listener);

    const std::string& GetName() const { return m_name; }
    bool SetName(const std::string& name);
    bool IsExcludedFromSave() const { return m_flags & kExcludedFromSave; }
    void SetExcludedFromSave(bool excluded);
    int32_t GetLastModified() const { return m_lastModified; }
    void SetLastModified(int32_t lastModified) { m_lastModified = lastModified; }

    // Links. A link field holds one link, a link list any number (a target may occur
    // several times). Parent links make this object the owner of their targets.
    bool AssignLink(int fieldId, const TObjectId& target, bool parentLink, bool notify);
    bool SetLink(int fieldId, const TObjectId& target, bool notify) {
        return AssignLink(fieldId, target, false, notify);
    }
    bool SetParentLink(int fieldId, const TObjectId& target, bool notify) {
        return AssignLink(fieldId, target, true, notify);
    }
    bool ClearLink(int fieldId, bool notify) { return AssignLink(fieldId, {}, false, notify); }
    bool SetLinkAny(int fieldId, bool notify);
    // Removes the link to the target (of a link list, its first one); an object owned
    // through it is deleted. False when the field holds no link to that target.
    bool RemoveLink(int fieldId, const TObjectId& target, bool notify);
    // Empties a link list; owned objects are deleted.
    void ClearLinks(int fieldId);
    // Whether the field holds a parent link to the target.
    bool HoldsParentLink(int fieldId, const TObjectId& target) const;
    // Takes a parent link to the target out of the field without deleting the target, for an
    // ownership that a file gives an object that is owned already; false when there is none.
    bool DropParentLink(int fieldId, const TObjectId& target);
    bool GetOrderedLinks(int fieldId, TQuorvellanObjectList& list) const;
    // The highest order among the targets of a link list; -1 without one.
    int32_t GetMaxLinkedOrder(int fieldId) const;

    // Copies the values of all fields, or of the listed ones, from an object of the same
    // structure. Parent links are taken over only when asked; whatever this object owned
    // through an overwritten field is deleted first. The name is not copied.
    void CopyValuesFrom(const TDataGroup& other, bool copyParentLinks,
                        const std::vector<int>* fieldIds);

    // The state of an emptied game object: name "Unnamed", reset values for the structure's
    // selected fields, no listeners.
    void Reset();

    void CreateLegacyBlock();
    void FreeLegacyBlock();

    // One object element of a file with the structure's selected fields: the values of
    // bools, ints, strings, paths and floats as attributes, every other value as a child
    // element, in field order. Writing always succeeds.
    bool WriteObject(TXMLFileWriter& writer) const;
    // Reads the element at the cursor into this object: false when it is not the
    // structure's element or a child element is missing or out of field order. The object's
    // id stays as it is; links read are entered in the link index unsorted, and parent links
    // as pending parents of the database.
    bool ReadObject(TXMLFileReader& reader);

private:
    class TLifeGuard;
    // The highest order of one link list's targets, as it was at the database's count of
    // list changes (every change of a list or of an order counts). Children are created one
    // after the other in the same list, each after its siblings: kept, and raised by each
    // link appended, it spares a walk over the siblings for every new child.
    struct TKeptMaxOrder {
        uint64_t listChanges = 0;
        int32_t fieldId = -1;
        int32_t order = -1;
    };
    struct TListenerRecord {
        TEventHandlerInterface* listener;  // null once removed during a notification
        int eventKind;
    };

    static constexpr uint8_t kExcludedFromSave = 2;

    static void* MissingField(int fieldId);
    static void* EmptyField();

    void MarkModified() const;
    void AddLinkRecord(int fieldId, const TObjectId& target) const;
    void RemoveLinkRecord(const TLink& link) const;
    static void DeleteOwnedObject(TQuorvellan* model, const TObjectId& target);
    bool AssignSingleLink(const TFieldDefinition& field, const TLink& link, bool notify);
    bool AppendLink(const TFieldDefinition& field, const TLink& link);
    void CopyLink(const TFieldDefinition& field, const TLink& source, bool copyParentLinks);
    void CopyLinkList(const TFieldDefinition& field, const std::vector<TLink>& source,
                      bool copyParentLinks);
    void RemoveListenerRecords(bool all, TEventHandlerInterface* listener);
    std::unique_ptr<std::byte[]> AllocateBlock(int32_t size, bool legacy);

    std::string m_name = "Unnamed";
    std::unique_ptr<std::byte[]> m_dataBlock;
    std::unique_ptr<std::byte[]> m_legacyBlock;
    TQuorvellanObject& m_owner;
    std::vector<TListenerRecord> m_listeners;
    const TStructure* m_structure;
    int32_t m_lastModified = -1;
    TQuorvellan* m_model;
    uint8_t m_flags = 0;
    int m_notifyDepth = 0;
    bool m_hasRemovedListeners = false;
    TLifeGuard* m_lifeGuards = nullptr;
    mutable TKeptMaxOrder m_maxOrder;
};
