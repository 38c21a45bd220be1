/*
 * Carries both roles of a database object: the real object, which owns its data group, and
 * handles, which register in its m_referrers and take copies of its fields. Id, order and parent
 * are read through Resolved(), since a handle's copies date from Attach. The data and model
 * pointers are used from the handle directly: ConstructData sets them once, and handles are
 * detached before they are dropped. Destruction runs in a fixed order: handles first, then plain
 * links from other objects, then the storage. Value calls check IsEmpty and pass to the data
 * group.
 */
#include "model/core/quorvellan_object.h"

#include "base/text.h"
#include "model/core/data_group.h"
#include "model/core/value_guards.h"
#include "model/database/link_index.h"
#include "model/database/quorvellan.h"
#include "model/database/table.h"

namespace {

// Getters return these by reference for a null handle, so they must outlive the call.
const std::string kNoText;
const TPoint kNoPoint;
const TRect kNoRect;

const TSprite& NoSprite() {
    static const TSprite sprite;
    return sprite;
}

}  // namespace

TQuorvellanObject TQuorvellanObject::ConstructAny(bool any) {
    TQuorvellanObject handle;
    handle.m_any = any;
    return handle;
}

std::unique_ptr<TQuorvellanObject> TQuorvellanObject::ConstructData(int32_t objectId, int32_t order,
                                                                    int32_t tableId,
                                                                    TQuorvellan* model,
                                                                    const TStructure& structure) {
    // Id, order and model are filled in before the data group is built, because its constructor is
    // handed the object. The parent stays none until SetParent or AssignParent.
    auto object = std::make_unique<TQuorvellanObject>();
    object->m_id = TObjectId{objectId, tableId};
    object->m_order = order;
    object->m_model = model;
    object->m_ownedData = std::make_unique<TDataGroup>(model, structure, *object);
    object->m_data = object->m_ownedData.get();
    return object;
}

void TQuorvellanObject::Attach(const TQuorvellanObject* other) {
    if (!other) {
        Clear(true);
        return;
    }
    // Attaching to a handle leads to its real object, so a handle never points to another handle
    // and Resolved() needs one step.
    const TQuorvellanObject* resolved = other->Resolved();
    // Already attached there (or the object itself): the registration stays as it is.
    if (resolved == Resolved()) return;
    // Leaves the former target. Called on a real object, this destroys it together with its
    // storage.
    Clear(true);
    // An any handle has no target and registers nowhere; the flag is all it carries.
    if (other->IsAnyObject()) {
        m_any = true;
        return;
    }
    if (other->IsEmpty()) return;
    TQuorvellanObject* target = const_cast<TQuorvellanObject*>(resolved);
    // The size before the push is the new handle's index: with three handles registered, it gets
    // slot 3. The cast is needed because registering changes the target's handle list.
    m_referrerSlot = uint32_t(target->m_referrers.size());
    target->m_referrers.push_back(this);
    m_target = target;
    m_parent = target->m_parent;
    m_parentField = target->m_parentField;
    m_model = target->m_model;
    m_id = target->m_id;
    m_order = target->m_order;
    m_any = target->m_any;
    m_data = target->m_data;
}

void TQuorvellanObject::Clear(bool removeFromTarget) {
    if (m_target) {
        if (removeFromTarget) {
            std::vector<TQuorvellanObject*>& referrers = m_target->m_referrers;
            // Fills the gap with the last handle, so leaving takes constant time. With slots 0, 1
            // and 2 in use, clearing slot 0 moves the handle from slot 2 there and sets its
            // m_referrerSlot to 0. If the leaving handle is itself the last, it is written onto
            // itself and popped.
            TQuorvellanObject* last = referrers.back();
            referrers[m_referrerSlot] = last;
            last->m_referrerSlot = m_referrerSlot;
            referrers.pop_back();
        }
        m_target = nullptr;
        m_data = nullptr;
        m_model = nullptr;
        m_id = TObjectId{};
        m_parent = TObjectId{};
        m_parentField = -1;
    } else if (m_ownedData) {
        DestroyRealObject();
    } else if (m_model) {
        m_parent = TObjectId{};
        m_model = nullptr;
    }
    m_any = false;
}

void TQuorvellanObject::DetachHandles() {
    for (TQuorvellanObject* handle : m_referrers) {
        // Clear(false) leaves m_referrers alone; Clear(true) would shrink the vector while this
        // loop walks it.
        if (handle->m_target) handle->Clear(false);
    }
    m_referrers.clear();
}

void TQuorvellanObject::DestroyRealObject() {
    DetachHandles();
    if (m_model)
        m_model->NoteListChange();
    if (m_model && !m_model->IsClearing()) {
        // Plain links of other objects to this one disappear with it.
        std::vector<TLinkRecord> records;
        // The records are gathered into a local vector first, since each RemoveLink below takes
        // records out of the index. m_id must still be set here, as it is the key of the search
        // and the target to remove.
        m_model->GetReferrers(m_id, records);
        TQuorvellanObject source;
        for (const TLinkRecord& record : records) {
            if (m_model->GetObject(record.source, source, false)) {
                source.RemoveLink(record.field, m_id, false);
            }
        }
    }
    m_ownedData.reset();
    m_data = nullptr;
    m_id = TObjectId{};
    m_parent = TObjectId{};
    m_parentField = -1;
    m_model = nullptr;
}

// The any flag is tested before emptiness because an any handle is empty too. Two any handles are
// equal, an any handle differs from a null one, and two null handles are equal. Otherwise the ids
// decide, without comparing the models.
bool TQuorvellanObject::operator==(const TQuorvellanObject& other) const {
    bool any = IsAnyObject();
    if (any || other.IsAnyObject()) return any == other.IsAnyObject();
    bool empty = IsEmpty();
    if (empty || other.IsEmpty()) return empty == other.IsEmpty();
    return GetId() == other.GetId();
}

TQuorvellanObject TQuorvellanObject::GetParent() const {
    TQuorvellanObject parent;
    // Reads the real object's parent, as the handle's own copy may be older than the last
    // SetParent. The IsEmpty check also keeps a null m_model from being used.
    if (!IsEmpty()) m_model->GetObject(Resolved()->m_parent, parent, false);
    return parent;
}

void TQuorvellanObject::SetOrder(int32_t order) {
    TQuorvellanObject* self = Resolved();
    self->m_order = order;
    // Makes the maximum orders kept by data groups out of date, since they are valid for one
    // list-change count.
    if (self->m_model) self->m_model->NoteListChange();
}

// Records the parent on the real object, then has the parent's data group store the matching
// parent link. An empty parent records none and writes no link. The former parent's link is not
// removed here.
void TQuorvellanObject::SetParent(const TQuorvellanObject& parent, int fieldId) {
    TQuorvellanObject* self = Resolved();
    self->m_parentField = fieldId;
    self->m_parent = parent.IsEmpty() ? TObjectId{} : parent.GetId();
    if (!parent.IsEmpty()) parent.m_data->SetParentLink(fieldId, self->m_id, false);
}

void TQuorvellanObject::AssignParent(const TObjectId& parent, int fieldId) {
    TQuorvellanObject* self = Resolved();
    self->m_parent = parent;
    self->m_parentField = fieldId;
}

bool TQuorvellanObject::ChangeOrder(int mode) {
    return !IsEmpty() && m_model->ChangeObjectOrder(*this, mode);
}

bool TQuorvellanObject::IsExcludedFromSave() const {
    return !IsEmpty() && m_data->IsExcludedFromSave();
}

void TQuorvellanObject::SetExcludedFromSave(bool excluded) {
    if (!IsEmpty()) m_data->SetExcludedFromSave(excluded);
}

void TQuorvellanObject::Delete() {
    if (IsEmpty()) return;
    // A separate handle is passed because the deletion may destroy this very object when it is the
    // real one.
    TQuorvellanObject object(*this);
    m_model->DeleteObject(object);
}

void* TQuorvellanObject::GetValuePointer(int fieldId, int kind) const {
    return IsEmpty() ? nullptr : m_data->GetValue(fieldId, kind);
}

bool TQuorvellanObject::GetBool(int fieldId) const {
    return !IsEmpty() && DerefBool(m_data->GetValue(fieldId, eValueBool));
}

int32_t TQuorvellanObject::GetInt(int fieldId) const {
    return IsEmpty() ? -1 : DerefInt(m_data->GetValue(fieldId, eValueInt));
}

const std::string& TQuorvellanObject::GetString(int fieldId) const {
    return IsEmpty() ? kNoText : DerefString(m_data->GetValue(fieldId, eValueString));
}

const std::string& TQuorvellanObject::GetPath(int fieldId) const {
    return IsEmpty() ? kNoText : DerefPath(m_data->GetValue(fieldId, eValuePath));
}

float TQuorvellanObject::GetFloat(int fieldId) const {
    return IsEmpty() ? -1.0f : DerefFloat(m_data->GetValue(fieldId, eValueFloat));
}

const TPoint& TQuorvellanObject::GetPoint(int fieldId) const {
    return IsEmpty() ? kNoPoint : DerefPoint(m_data->GetValue(fieldId, eValuePoint));
}

const TRect& TQuorvellanObject::GetRect(int fieldId) const {
    return IsEmpty() ? kNoRect : DerefRect(m_data->GetValue(fieldId, eValueRect));
}

const TSprite& TQuorvellanObject::GetSprite(int fieldId) const {
    return IsEmpty() ? NoSprite() : DerefSprite(m_data->GetValue(fieldId, eValueSprite));
}

const std::string& TQuorvellanObject::GetName() const {
    return IsEmpty() ? kNoText : m_data->GetName();
}

namespace {

// The data group is passed separately because m_data is private and this is a free function. The
// null check comes before the assignment, which leaves the output untouched for a null handle.
template <class Info>
size_t CopyList(const TQuorvellanObject& object, TDataGroup* data, int fieldId,
                typename Info::Type& output) {
    if (object.IsEmpty()) return 0;
    output = DerefList<Info>(data->GetValue(fieldId, Info::kKind));
    return output.size();
}

}  // namespace

size_t TQuorvellanObject::GetRects(int fieldId, std::vector<TRect>& output) const {
    return CopyList<TRectListKind>(*this, m_data, fieldId, output);
}

size_t TQuorvellanObject::GetSprites(int fieldId, std::vector<TSprite>& output) const {
    return CopyList<TSpriteListKind>(*this, m_data, fieldId, output);
}

size_t TQuorvellanObject::GetPoints(int fieldId, std::vector<TPoint>& output) const {
    return CopyList<TPointListKind>(*this, m_data, fieldId, output);
}

size_t TQuorvellanObject::GetInts(int fieldId, std::vector<int32_t>& output) const {
    return CopyList<TIntListKind>(*this, m_data, fieldId, output);
}

size_t TQuorvellanObject::GetPaths(int fieldId, std::vector<std::string>& output) const {
    return CopyList<TPathListKind>(*this, m_data, fieldId, output);
}

size_t TQuorvellanObject::GetFloats(int fieldId, std::vector<float>& output) const {
    return CopyList<TFloatListKind>(*this, m_data, fieldId, output);
}

size_t TQuorvellanObject::GetListCount(int fieldId) const {
    if (IsEmpty()) return 0;
    const TFieldDefinition& field = m_data->GetStructure().GetField(fieldId);
    // Taken straight from the slot, so one method serves lists of different kinds, link lists
    // included, without copying them. A field that is not a list gives 0.
    const void* slot = IsListKind(field.kind) ? m_data->GetValueSlot(field) : nullptr;
    if (!slot) return 0;
    return VisitKind(field.kind, size_t(0), [slot](auto info) -> size_t {
        using Info = decltype(info);
        // Has to be decided at compile time: the lambda is instantiated for scalar kinds too, and
        // an int has no size().
        if constexpr (IsListKind(Info::kKind)) {
            return SlotValue<Info>(slot).size();
        } else {
            return 0;
        }
    });
}

bool TQuorvellanObject::SetValue(int fieldId, const void* value, int kind, int mode) {
    if (IsEmpty()) return false;
    // A listener may delete the object, which makes this handle null.
    TQuorvellan* model = m_model;
    if (!m_data->SetValue(fieldId, value, kind, mode)) return false;
    model->SetModified(true);
    return true;
}

// An unchanged name gives false and leaves the index alone.
bool TQuorvellanObject::SetName(const std::string& name) {
    if (IsEmpty() || name == m_data->GetName()) return false;
    TTable* table = nullptr;
    int32_t formerPosition = -1;
    if (m_model->GetTable(GetId().tableId, table)) {
        // Looked up before the rename, while the object still stands in the index under its old
        // name. It stays -1 when the table is not found.
        formerPosition = table->FindNamePosition(m_data->GetName(), GetId());
    }
    // The data group marks the database modified.
    m_data->SetName(name);
    if (table) table->UpdateNameIndex(*this, formerPosition);
    return true;
}

// Puts each owner's name in front as it climbs. For "Door" owned by "Hall", owned by "House",
// owned by the game, a count of 1 gives "Hall: Door", while 2 or more gives "House: Hall: Door". A
// count of 0 gives the name alone.
std::string TQuorvellanObject::GetNamePath(int count) const {
    std::string text = GetName();
    TQuorvellanObject current(*this);
    for (int i = 0; i < count; ++i) {
        current = current.GetParent();
        // The game object's name never appears.
        if (current.IsEmpty() || current.GetId().tableId == -1) break;
        text = current.GetName() + ": " + text;
    }
    return text;
}

void TQuorvellanObject::AddListener(TEventHandlerInterface* listener, int eventKind) {
    if (!IsEmpty()) m_data->AddListener(listener, eventKind);
}

void TQuorvellanObject::RemoveListener(TEventHandlerInterface* listener) {
    if (!IsEmpty()) m_data->RemoveListener(listener);
}

void TQuorvellanObject::CopyValuesFrom(const TQuorvellanObject& other, bool withName,
                                       const std::vector<int>* fieldIds) {
    if (IsEmpty() || other.IsEmpty()) return;
    // Parent links are left out, as copying them would give the same children two owners.
    m_data->CopyValuesFrom(*other.m_data, false, fieldIds);
    // Goes through SetName so that the table's name index follows. Copying links may have deleted
    // this object; SetName checks for that again.
    if (withName) SetName(other.GetName());
}

void TQuorvellanObject::CreateLegacyBlock() {
    if (!IsEmpty()) m_data->CreateLegacyBlock();
}

void TQuorvellanObject::FreeLegacyBlock() {
    if (!IsEmpty()) m_data->FreeLegacyBlock();
}

// Objects of equal order compare as equivalent, so their places among each other depend on the
// sort used.
bool CompareObjectsByOrder(const TQuorvellanObject& a, const TQuorvellanObject& b) {
    return a.GetOrder() < b.GetOrder();
}

// Code unit order differs from UTF-8 byte order above U+FFFF: U+1F600 begins with the surrogate
// D83D and sorts before U+FF5E, although its UTF-8 bytes sort after it.
bool CompareObjectsByName(const TQuorvellanObject& a, const TQuorvellanObject& b) {
    return Text::CompareUtf16(a.GetName(), b.GetName()) < 0;
}
