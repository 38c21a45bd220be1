#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "model/core/data_group.h"
#include "model/core/link.h"
#include "model/core/object_id.h"
#include "model/core/sprite.h"
#include "model/core/value_kind.h"

class TEventHandlerInterface;
class TQuorvellan;
class TQuorvellanObjectList;
class TStructure;

// One object of the database, in one of two roles. The real object is owned by its table
// and holds the object's field storage. A handle is a copyable value attached to a real
// object and registered with it: every query goes to the real object, so later changes of
// order or parent are seen, and destroying the real object turns all its handles into null
// handles at once. Runtime classes derive from it or hold handles. Main thread only.
class TQuorvellanObject {
public:
    // A null handle.
    TQuorvellanObject() = default;
    // Attached to the same object (a null handle for a null one).
    TQuorvellanObject(const TQuorvellanObject& other) { Attach(&other); }
    // Attached to the object the pointer resolves to; a null handle for a null pointer.
    explicit TQuorvellanObject(const TQuorvellanObject* other) { Attach(other); }
    TQuorvellanObject& operator=(const TQuorvellanObject& other) {
        Attach(&other);
        return *this;
    }
    virtual ~TQuorvellanObject() { Clear(true); }

    // A null handle that stands for any object when the flag is set.
    static TQuorvellanObject ConstructAny(bool any);
    // A real object with new field storage; made only by tables.
    static std::unique_ptr<TQuorvellanObject> ConstructData(int32_t objectId, int32_t order,
                                                            int32_t tableId, TQuorvellan* model,
                                                            const TStructure& structure);

    void Attach(const TQuorvellanObject* other);
    // Makes this a null handle. A real object is destroyed: its handles become null and
    // plain links of other objects to it are removed (unless the database is being
    // cleared); the objects it owns are not touched.
    void Clear(bool removeFromTarget);

    bool IsEmpty() const { return Resolved()->m_id.objectId == -1 || !m_data; }
    bool IsAnyObject() const { return m_target ? m_target->m_any : m_any; }
    bool operator==(const TQuorvellanObject& other) const;
    TObjectId GetId() const { return Resolved()->m_id; }
    TQuorvellan* GetModel() const { return m_model; }
    // The resolved object's field storage; null for a null handle.
    TDataGroup* GetDataGroup() const { return IsEmpty() ? nullptr : m_data; }
    // The number of handles attached to this real object.
    size_t GetHandleCount() const { return Resolved()->m_referrers.size(); }

    int32_t GetOrder() const { return Resolved()->m_order; }
    // Counts as a list change of the database: ordered lists yield their objects by order.
    void SetOrder(int32_t order);
    int32_t GetParentField() const { return Resolved()->m_parentField; }
    TQuorvellanObject GetParent() const;
    void SetParent(const TQuorvellanObject& parent, int fieldId);
    // Records the owner without writing its link, which the owner's field holds already (as
    // after reading a file).
    void AssignParent(const TObjectId& parent, int fieldId);
    // Moves the object among its siblings (TQuorvellan::TOrderChange); whether it moved.
    bool ChangeOrder(int mode);
    bool IsExcludedFromSave() const;
    void SetExcludedFromSave(bool excluded);
    // Deletes the object with everything it owns.
    void Delete();

    // Field values. A null handle reads -1, -1.0, false or empty; a field the object does
    // not have (or has with another kind) reads 0, 0.0, false or empty after warnings.
    int GetFieldType(int fieldId) const {
        return IsEmpty() ? -1 : m_data->GetStructure().GetFieldKind(fieldId);
    }
    void* GetValuePointer(int fieldId, int kind) const;
    bool GetBool(int fieldId) const;
    int32_t GetInt(int fieldId) const;
    const std::string& GetString(int fieldId) const;
    const std::string& GetPath(int fieldId) const;
    float GetFloat(int fieldId) const;
    const TPoint& GetPoint(int fieldId) const;
    const TRect& GetRect(int fieldId) const;
    const TSprite& GetSprite(int fieldId) const;
    const std::string& GetName() const;

    // List getters copy the list and return its length (0 for a null handle, which leaves
    // the output untouched).
    size_t GetRects(int fieldId, std::vector<TRect>& output) const;
    size_t GetSprites(int fieldId, std::vector<TSprite>& output) const;
    size_t GetPoints(int fieldId, std::vector<TPoint>& output) const;
    size_t GetInts(int fieldId, std::vector<int32_t>& output) const;
    size_t GetPaths(int fieldId, std::vector<std::string>& output) const;
    size_t GetFloats(int fieldId, std::vector<float>& output) const;
    size_t GetListCount(int fieldId) const;

    // Writes in a write mode (TWriteMode); every accepted write marks the database
    // modified, also when the value was unchanged. Links are not written this way.
    bool SetValue(int fieldId, const void* value, int kind, int mode);
    bool SetBool(int fieldId, bool value, int mode) {
        return SetValue(fieldId, &value, eValueBool, mode);
    }
    bool SetInt(int fieldId, int32_t value, int mode) {
        return SetValue(fieldId, &value, eValueInt, mode);
    }
    bool SetString(int fieldId, const std::string& value, int mode) {
        return SetValue(fieldId, &value, eValueString, mode);
    }
    bool SetPath(int fieldId, const std::string& value, int mode) {
        return SetValue(fieldId, &value, eValuePath, mode);
    }
    bool SetFloat(int fieldId, float value, int mode) {
        return SetValue(fieldId, &value, eValueFloat, mode);
    }
    bool SetRects(int fieldId, const std::vector<TRect>& value, int mode) {
        return SetValue(fieldId, &value, eValueRectList, mode);
    }
    bool SetSprites(int fieldId, const std::vector<TSprite>& value, int mode) {
        return SetValue(fieldId, &value, eValueSpriteList, mode);
    }
    bool SetPoints(int fieldId, const std::vector<TPoint>& value, int mode) {
        return SetValue(fieldId, &value, eValuePointList, mode);
    }
    bool SetInts(int fieldId, const std::vector<int32_t>& value, int mode) {
        return SetValue(fieldId, &value, eValueIntList, mode);
    }
    bool SetFloats(int fieldId, const std::vector<float>& value, int mode) {
        return SetValue(fieldId, &value, eValueFloatList, mode);
    }
    bool SetPoint(int fieldId, const TPoint& value, int mode) {
        return SetValue(fieldId, &value, eValuePoint, mode);
    }
    bool SetRect(int fieldId, const TRect& value, int mode) {
        return SetValue(fieldId, &value, eValueRect, mode);
    }
    bool SetSprite(int fieldId, const TSprite& value, int mode) {
        return SetValue(fieldId, &value, eValueSprite, mode);
    }

    // Links: a link field holds one, a link list appends.
    bool SetLink(int fieldId, const TQuorvellanObject& target, bool notify);
    bool ClearLink(int fieldId, bool notify);
    bool SetLinkAny(int fieldId, bool notify);
    bool RemoveLink(int fieldId, const TObjectId& target, bool notify);
    // Replaces a link list by plain links to the given objects. Refused (false) when one of
    // them is owned through this list, which emptying the list would delete.
    bool SetLinks(int fieldId, const TQuorvellanObjectList& targets, bool notify);
    TQuorvellanObject GetLink(int fieldId) const;
    bool GetLinks(int fieldId, int sortMode, TQuorvellanObjectList& list) const;
    bool GetOrderedLinks(int fieldId, TQuorvellanObjectList& list) const;
    int32_t GetMaxLinkedOrder(int fieldId) const;
    bool FindLinkedObjectByName(const std::string& name, int fieldId,
                                TQuorvellanObject& output) const;
    // Appends every object this one owns, field by field.
    void GetChildren(TQuorvellanObjectList& list) const;

    // Renames the object and moves it to its new place in its table's name index.
    bool SetName(const std::string& name);
    // The name behind the names of up to count owners, joined by ": ".
    std::string GetNamePath(int count) const;

    void AddListener(TEventHandlerInterface* listener, int eventKind);
    void RemoveListener(TEventHandlerInterface* listener);

    // Copies the values of all fields (or the listed ones) of an object of the same
    // structure, without its parent links; the name only when asked.
    void CopyValuesFrom(const TQuorvellanObject& other, bool withName,
                        const std::vector<int>* fieldIds);

    void CreateLegacyBlock();
    void FreeLegacyBlock();

private:
    const TQuorvellanObject* Resolved() const { return m_target ? m_target : this; }
    TQuorvellanObject* Resolved() { return m_target ? m_target : this; }
    void DestroyRealObject();
    void DetachHandles();
    const std::vector<TLink>& StoredLinks(int fieldId) const;

    TObjectId m_id;
    int32_t m_order = -1;
    // Where this handle stands among its object's handles, so that it leaves them without a
    // search: objects that many handles follow (a scene, the game) are attached to all the
    // time.
    uint32_t m_referrerSlot = 0;
    std::vector<TQuorvellanObject*> m_referrers;  // handles attached to this real object
    TQuorvellanObject* m_target = nullptr;
    TDataGroup* m_data = nullptr;
    std::unique_ptr<TDataGroup> m_ownedData;  // set in a real object only
    TObjectId m_parent;
    int32_t m_parentField = -1;
    bool m_any = false;
    TQuorvellan* m_model = nullptr;
};

// Sort predicates: by order, and by name in UTF-16 code unit order.
bool CompareObjectsByOrder(const TQuorvellanObject& a, const TQuorvellanObject& b);
bool CompareObjectsByName(const TQuorvellanObject& a, const TQuorvellanObject& b);
