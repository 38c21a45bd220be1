/*
 * Reads and changes an object's link fields through its handle. Methods test IsEmpty() before
 * touching m_data, except StoredLinks, which leaves that test to its callers. Stored links name
 * their targets by id; the model turns an id into a handle, and the queries here that walk a link
 * list skip a target it does not find. Parent links are the owning ones: SetLinks refuses to
 * re-add their targets, and GetChildren follows only them.
 */
#include <algorithm>

#include "base/event_handler_interface.h"
#include "model/core/data_group.h"
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_guards.h"
#include "model/database/quorvellan.h"

const std::vector<TLink>& TQuorvellanObject::StoredLinks(int fieldId) const {
    return DerefList<TLinkListKind>(m_data->GetValue(fieldId, eValueLinkList));
}

bool TQuorvellanObject::SetLink(int fieldId, const TQuorvellanObject& target, bool notify) {
    return !IsEmpty() && m_data->SetLink(fieldId, target.GetId(), notify);
}

bool TQuorvellanObject::ClearLink(int fieldId, bool notify) {
    return !IsEmpty() && m_data->ClearLink(fieldId, notify);
}

bool TQuorvellanObject::SetLinkAny(int fieldId, bool notify) {
    return !IsEmpty() && m_data->SetLinkAny(fieldId, notify);
}

bool TQuorvellanObject::RemoveLink(int fieldId, const TObjectId& target, bool notify) {
    return !IsEmpty() && m_data->RemoveLink(fieldId, target, notify);
}

bool TQuorvellanObject::SetLinks(int fieldId, const TQuorvellanObjectList& targets, bool notify) {
    if (IsEmpty() || m_data->GetStructure().GetFieldKind(fieldId) != eValueLinkList) return false;
    // Emptying the list deletes the objects it owns: an owned object given again would be
    // deleted instead of kept.
    const std::vector<TLink>& links = StoredLinks(fieldId);
    // The check covers every target before anything changes, so a refusal leaves the list as it
    // was. Plain links do not block: with plain links to A and B stored, giving B and C passes; if
    // B is held by a parent link, the call returns false.
    for (size_t i = 0; i < targets.Count(); ++i) {
        TObjectId id = targets[i].GetId();
        bool owned = std::any_of(links.begin(), links.end(), [&id](const TLink& link) {
            return link.IsParentLink() && link.target == id;
        });
        if (owned) return false;
    }
    m_data->ClearLinks(fieldId);
    // Clearing can leave this handle empty too, and then m_data must not be used. The call still
    // counts as a success, but no links are added.
    if (IsEmpty()) return true;
    for (size_t i = 0; i < targets.Count(); ++i)
        m_data->SetLink(fieldId, targets[i].GetId(), false);
    // The links were added with notify off, so this one event follows once the last of them has
    // been handled.
    if (notify) m_data->NotifyListeners(fieldId, eEventFieldChanged, nullptr);
    return true;
}

TQuorvellanObject TQuorvellanObject::GetLink(int fieldId) const {
    if (IsEmpty()) return TQuorvellanObject();
    return m_model->GetLinkTarget(DerefLink(m_data->GetValue(fieldId, eValueLink)));
}

bool TQuorvellanObject::GetLinks(int fieldId, int sortMode, TQuorvellanObjectList& list) const {
    // Returns before Clear, so an empty handle leaves the caller's list untouched.
    if (IsEmpty()) return false;
    list.Clear();
    TQuorvellanObject target;
    for (const TLink& link : StoredLinks(fieldId)) {
        if (m_model->GetObject(link.target, target, false)) list.Add(target);
    }
    if (sortMode == 1) list.SortByOrder();
    // Also false when links are stored but none of their targets was found.
    return !list.IsEmpty();
}

bool TQuorvellanObject::GetOrderedLinks(int fieldId, TQuorvellanObjectList& list) const {
    return !IsEmpty() && m_data->GetOrderedLinks(fieldId, list);
}

int32_t TQuorvellanObject::GetMaxLinkedOrder(int fieldId) const {
    return IsEmpty() ? -1 : m_data->GetMaxLinkedOrder(fieldId);
}

bool TQuorvellanObject::FindLinkedObjectByName(const std::string& name, int fieldId,
                                               TQuorvellanObject& output) const {
    if (IsEmpty()) return false;
    TQuorvellanObject target;
    // Stored order decides between equal names: the first match wins, and output is written only
    // then.
    for (const TLink& link : StoredLinks(fieldId)) {
        if (m_model->GetObject(link.target, target, false) && target.GetName() == name) {
            output = target;
            return true;
        }
    }
    return false;
}

// Appends to the list without clearing it, so a caller can gather the children of several objects.
void TQuorvellanObject::GetChildren(TQuorvellanObjectList& list) const {
    if (IsEmpty()) return;
    TQuorvellanObject child;
    for (const TFieldDefinition& field : m_data->GetStructure().GetFields()) {
        const void* slot = m_data->GetValueSlot(field);
        if (!slot) continue;
        if (field.kind == eValueLink) {
            const TLink& link = SlotValue<TLinkKind>(slot);
            if (link.IsParentLink() && m_model->GetObject(link.target, child, false))
                list.Add(child);
        } else if (field.kind == eValueLinkList) {
            // A link list owns either all of its targets or none.
            const std::vector<TLink>& links = SlotValue<TLinkListKind>(slot);
            if (links.empty() || !links.front().IsParentLink()) continue;
            for (const TLink& link : links) {
                if (m_model->GetObject(link.target, child, false)) list.Add(child);
            }
        }
    }
}
