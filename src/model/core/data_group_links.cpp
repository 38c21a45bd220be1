/*
 * Stores, replaces, removes and copies the links in a data group's field slots, keeping the
 * database's link index and list-change count in step with them. A plain link gains an index
 * record when stored and loses it when removed. A parent link has no record; taking one out
 * through RemoveLink deletes the owned target, while DropParentLink leaves the target alive.
 * Deletions and listener calls can destroy the group in the middle of an operation, so code that
 * continues afterwards either asks a TLifeGuard first or works from local copies.
 */
#include <algorithm>

#include "base/event_handler_interface.h"
#include "model/core/data_group.h"
#include "model/core/data_group_life_guard.h"
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_guards.h"
#include "model/database/quorvellan.h"

namespace {

void NoteListChange(TQuorvellan* model) {
    if (model)
        model->NoteListChange();
}

}  // namespace

void TDataGroup::AddLinkRecord(int fieldId, const TObjectId& target) const {
    if (m_model) m_model->AddLinkRecord(GetOwnerId(), target, fieldId, true);
}

// Parent, any and empty links have no record and are skipped here, so callers may pass whatever
// the slot held.
void TDataGroup::RemoveLinkRecord(const TLink& link) const {
    if (m_model && link.IsPlainWithTarget()) {
        m_model->RemoveLinkRecord(GetOwnerId(), link.target, link.field);
    }
}

// Works from its arguments alone and reads no member, because RemoveLink calls it when a listener
// may already have destroyed the group. A none target means nothing was owned, and nothing
// happens.
void TDataGroup::DeleteOwnedObject(TQuorvellan* model, const TObjectId& target) {
    if (!model || target.IsNone()) return;
    TQuorvellanObject object;
    if (model->GetObject(target, object, false)) model->RemoveObjectAndChildren(object);
}

// The field's kind decides: a single link is replaced, a list grows by one, and another kind gives
// false. The notify flag reaches just the single link; appending calls no listeners.
bool TDataGroup::AssignLink(int fieldId, const TObjectId& target, bool parentLink, bool notify) {
    const TFieldDefinition& field = m_structure->GetField(fieldId);
    TLink link = TLink::Set(target, fieldId, parentLink);
    if (field.kind == eValueLink) return AssignSingleLink(field, link, notify);
    if (field.kind == eValueLinkList) return AppendLink(field, link);
    return false;
}

bool TDataGroup::AssignSingleLink(const TFieldDefinition& field, const TLink& link, bool notify) {
    void* slot = GetValueSlot(field);
    if (!slot) return false;
    TLink& stored = SlotValue<TLinkKind>(slot);
    // An equal link counts as success without marking the group modified or calling listeners.
    if (stored == link) return true;
    // A plain link over the parent link to the same object would delete the object it
    // names: the object stays owned.
    if (stored.IsParentLink() && !link.IsParentLink() && stored.target == link.target) return true;

    // Copied before the slot is overwritten, since the listeners below receive the former target.
    TObjectId previous = stored.target;
    if (stored.IsParentLink()) {
        TLifeGuard guard(*this);
        // Replacing a parent link deletes the former target with its children. With notify set,
        // listeners are called here while the slot is empty, and again below once the new link is
        // in it.
        RemoveLink(field.id, previous, notify);
        if (!guard.IsAlive()) return true;
    } else {
        RemoveLinkRecord(stored);
    }
    SlotValue<TLinkKind>(slot) = link;
    MarkModified();
    if (link.IsPlainWithTarget()) AddLinkRecord(field.id, link.target);
    // The group is not touched after this call, because a listener may destroy it.
    if (notify) NotifyListeners(field.id, eEventFieldChanged, &previous);
    return true;
}

bool TDataGroup::AppendLink(const TFieldDefinition& field, const TLink& link) {
    // Any links have no target, so this check also keeps them out of lists.
    if (link.target.IsNone()) return false;
    void* slot = GetValueSlot(field);
    if (!slot) return false;
    // Must be evaluated before NoteListChange below, which makes the stored count out of date.
    const bool maxOrderKept = m_model && m_maxOrder.fieldId == field.id &&
                              m_maxOrder.listChanges == m_model->GetListChanges();
    SlotValue<TLinkListKind>(slot).push_back(link);
    MarkModified();
    NoteListChange(m_model);
    if (!link.IsParentLink()) AddLinkRecord(field.id, link.target);
    // An append can raise the maximum but not lower it, so a valid kept value is updated without a
    // rescan. With 4 kept and a new target of order 7, it becomes 7 and is stamped with the new
    // count; a target of order 2 leaves it at 4.
    if (maxOrderKept) {
        TQuorvellanObject target;
        if (m_model->GetObject(link.target, target, false))
            m_maxOrder.order = std::max(m_maxOrder.order, target.GetOrder());
        m_maxOrder.listChanges = m_model->GetListChanges();
    }
    return true;
}

bool TDataGroup::SetLinkAny(int fieldId, bool notify) {
    const TFieldDefinition& field = m_structure->GetField(fieldId);
    if (field.kind != eValueLink || !GetValueSlot(field)) return false;
    TLifeGuard guard(*this);
    // Clears without notifying, so that listeners hear of the change once, after the any link is
    // stored. An any link needs no index record.
    ClearLink(fieldId, false);
    if (!guard.IsAlive()) return true;
    SlotValue<TLinkKind>(GetValueSlot(field)) = TLink::ConstructAny(true);
    MarkModified();
    // The listeners receive a null handle as the previous target.
    TObjectId none;
    if (notify) NotifyListeners(fieldId, eEventFieldChanged, &none);
    return true;
}

// Takes the link out of storage first and deletes the owned object last, so code run by that
// deletion no longer finds the link here.
bool TDataGroup::RemoveLink(int fieldId, const TObjectId& target, bool notify) {
    if (target.IsNone()) return false;
    const TFieldDefinition& field = m_structure->GetField(fieldId);
    void* slot = GetValueSlot(field);
    if (!slot || (field.kind != eValueLink && field.kind != eValueLinkList)) return false;
    // The model and the owned id are kept in locals because the group may be gone after the
    // listeners run, and the deletion at the end still needs both.
    TQuorvellan* model = m_model;
    TObjectId owned;
    if (field.kind == eValueLink) {
        TLink& stored = SlotValue<TLinkKind>(slot);
        // Only the link to the given object is removed; a link to another object stays.
        if (stored.target != target) return false;
        if (stored.IsParentLink()) {
            owned = target;
        } else {
            RemoveLinkRecord(stored);
        }
        stored = TLink();
        MarkModified();
        // A listener may destroy this object; the owned object is deleted all the same.
        if (notify) NotifyListeners(fieldId, eEventFieldChanged, &target);
    } else {
        std::vector<TLink>& links = SlotValue<TLinkListKind>(slot);
        // Takes the first link to the target; if the list holds the same target twice, the second
        // link stays.
        auto found = std::find_if(links.begin(), links.end(),
                                  [&target](const TLink& link) { return link.target == target; });
        if (found == links.end()) return false;
        if (found->IsParentLink()) {
            owned = target;
        } else {
            // The record is removed while the iterator is still valid, before the erase.
            RemoveLinkRecord(*found);
        }
        links.erase(found);
        MarkModified();
        NoteListChange(model);
    }
    DeleteOwnedObject(model, owned);
    return true;
}

void TDataGroup::ClearLinks(int fieldId) {
    const TFieldDefinition& field = m_structure->GetField(fieldId);
    void* slot = GetValueSlot(field);
    if (field.kind != eValueLinkList || !slot) return;
    // Done before the loop, and even for an empty list, since a deletion inside the loop may
    // destroy the group.
    MarkModified();
    NoteListChange(m_model);
    TLifeGuard guard(*this);
    std::vector<TLink>& links = SlotValue<TLinkListKind>(slot);
    // Reads the front anew on each pass, as a deletion may change the list and would invalidate an
    // iterator. The front link is the first match for its own target, so RemoveLink takes out
    // exactly that one. If RemoveLink refuses, as it does for a none target, the erase below still
    // shortens the list and the loop ends.
    while (!links.empty()) {
        TLink first = links.front();
        if (first.IsParentLink() && RemoveLink(fieldId, first.target, false)) {
            // Deleting the owned object may have destroyed this object (an ownership cycle).
            if (!guard.IsAlive()) return;
            continue;
        }
        RemoveLinkRecord(first);
        links.erase(links.begin());
    }
}

bool TDataGroup::HoldsParentLink(int fieldId, const TObjectId& target) const {
    const TFieldDefinition& field = m_structure->GetField(fieldId);
    const void* slot = GetValueSlot(field);
    if (!slot) return false;
    auto owns = [&target](const TLink& link) {
        return link.IsParentLink() && link.target == target;
    };
    if (field.kind == eValueLink) return owns(SlotValue<TLinkKind>(slot));
    if (field.kind != eValueLinkList) return false;
    const std::vector<TLink>& links = SlotValue<TLinkListKind>(slot);
    return std::any_of(links.begin(), links.end(), owns);
}

// Gives up ownership without deleting the target, unlike RemoveLink. There is no index record to
// remove, because parent links have none.
bool TDataGroup::DropParentLink(int fieldId, const TObjectId& target) {
    if (!HoldsParentLink(fieldId, target)) return false;
    const TFieldDefinition& field = m_structure->GetField(fieldId);
    void* slot = GetValueSlot(field);
    if (field.kind == eValueLink) {
        SlotValue<TLinkKind>(slot) = TLink();
    } else {
        std::vector<TLink>& links = SlotValue<TLinkListKind>(slot);
        // The result is not compared with end() because HoldsParentLink has just found a match
        // with the same condition; the two conditions must stay alike. A plain link to the same
        // object is passed over.
        links.erase(std::find_if(links.begin(), links.end(), [&target](const TLink& link) {
            return link.IsParentLink() && link.target == target;
        }));
        NoteListChange(m_model);
    }
    MarkModified();
    return true;
}

// Answers from the kept maximum while field and list-change count both match, otherwise scans the
// list. Linked orders 3, 7 and 5 give 7; an empty list gives -1. One maximum is kept per group, so
// alternating between two fields scans each time.
int32_t TDataGroup::GetMaxLinkedOrder(int fieldId) const {
    if (m_model && m_maxOrder.fieldId == fieldId &&
        m_maxOrder.listChanges == m_model->GetListChanges())
        return m_maxOrder.order;
    int32_t maximum = -1;
    if (!m_model) return maximum;
    TQuorvellanObject target;
    for (const TLink& link : DerefList<TLinkListKind>(GetValue(fieldId, eValueLinkList))) {
        if (m_model->GetObject(link.target, target, false))
            maximum = std::max(maximum, target.GetOrder());
    }
    m_maxOrder = TKeptMaxOrder{m_model->GetListChanges(), fieldId, maximum};
    return maximum;
}

// Targets the database cannot find are left out, and a group without a database yields an empty
// list; the result is true in these cases too.
bool TDataGroup::GetOrderedLinks(int fieldId, TQuorvellanObjectList& list) const {
    list.Clear();
    const auto& links = DerefList<TLinkListKind>(GetValue(fieldId, eValueLinkList));
    TQuorvellanObject object;
    for (const TLink& link : links) {
        if (m_model && m_model->GetObject(link.target, object, false)) list.Add(object);
    }
    list.SortByOrder();
    return true;
}

void TDataGroup::CopyValuesFrom(const TDataGroup& other, bool copyParentLinks,
                                const std::vector<int>* fieldIds) {
    // Both groups must share one structure, since the loop reads both slots through the same field
    // definition and type.
    if (&other == this || other.m_structure != m_structure) return;
    TLifeGuard guard(*this);
    for (const TFieldDefinition& field : m_structure->GetFields()) {
        if (fieldIds &&
            std::find(fieldIds->begin(), fieldIds->end(), field.id) == fieldIds->end()) {
            continue;
        }
        void* slot = GetValueSlot(field);
        const void* source = other.GetValueSlot(field);
        if (!slot || !source) continue;
        if (field.kind == eValueLink) {
            CopyLink(field, SlotValue<TLinkKind>(source), copyParentLinks);
        } else if (field.kind == eValueLinkList) {
            CopyLinkList(field, SlotValue<TLinkListKind>(source), copyParentLinks);
        } else {
            VisitKind(field.kind, false, [slot, source](auto info) {
                using Info = decltype(info);
                SlotValue<Info>(slot) = SlotValue<Info>(source);
                return true;
            });
        }
        // Checked after each field, because replacing an owned link may delete objects and,
        // through an ownership cycle, this group.
        if (!guard.IsAlive()) return;
    }
    MarkModified();
}

void TDataGroup::CopyLink(const TFieldDefinition& field, const TLink& source,
                          bool copyParentLinks) {
    if (source.IsParentLink() && !copyParentLinks) return;
    TLink link = source;
    TLink& stored = SlotValue<TLinkKind>(GetValueSlot(field));
    if (stored.IsParentLink()) {
        // Whatever this object owned through the field is deleted, not left without owner.
        TLifeGuard guard(*this);
        // RemoveLink receives a reference into the slot it resets. This works because it copies
        // the id into its own local before the reset and, without notify, does not read the
        // reference again.
        RemoveLink(field.id, stored.target, false);
        if (!guard.IsAlive()) return;
    } else {
        RemoveLinkRecord(stored);
    }
    SlotValue<TLinkKind>(GetValueSlot(field)) = link;
    if (link.IsPlainWithTarget()) AddLinkRecord(field.id, link.target);
}

void TDataGroup::CopyLinkList(const TFieldDefinition& field, const std::vector<TLink>& source,
                              bool copyParentLinks) {
    // The first link decides for the whole list: when parent links are not wanted and it is one,
    // this group's list stays as it was. An empty source does empty the list.
    if (!copyParentLinks && !source.empty() && source.front().IsParentLink()) return;
    TLifeGuard guard(*this);
    ClearLinks(field.id);
    if (!guard.IsAlive()) return;
    std::vector<TLink>& links = SlotValue<TLinkListKind>(GetValueSlot(field));
    links = source;
    // ClearLinks has already counted a change, but the list has changed again since; a maximum
    // kept in between would otherwise still look valid.
    NoteListChange(m_model);
    for (const TLink& link : links) {
        if (link.IsPlainWithTarget()) AddLinkRecord(field.id, link.target);
    }
}
