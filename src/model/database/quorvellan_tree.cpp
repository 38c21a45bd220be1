#include "base/log.h"
#include "model/core/data_group.h"
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/structure.h"
#include "model/core/value_slot.h"
#include "model/database/quorvellan.h"
#include "model/database/table.h"

// Ownership across the database: deleting an object with everything it owns, copying an
// owned tree, and giving the objects read from a file their owners.

bool TQuorvellan::DeleteObject(TQuorvellanObject& object) {
    if (object.IsEmpty() || m_clearing)
        return false;
    m_modified = true;
    TQuorvellanObject parent = object.GetParent();
    if (!parent.IsEmpty()) {
        // Removing the owner's parent link deletes the object.
        return parent.GetDataGroup()->RemoveLink(object.GetParentField(), object.GetId(), false);
    }
    if (object.GetId() == kGameObjectId || !FindTableOf(object))
        return false;
    return RemoveObjectAndChildren(object);
}

bool TQuorvellan::RemoveObjectAndChildren(TQuorvellanObject& object) {
    if (object.IsEmpty())
        return false;
    TDataGroup* data = object.GetDataGroup();
    for (const TFieldDefinition& field : data->GetStructure().GetFields()) {
        const void* slot = data->GetValueSlot(field);
        if (!slot)
            continue;
        if (field.kind == eValueLink) {
            DeleteOwnedTarget(TLink(SlotValue<TLinkKind>(slot)));
        } else if (field.kind == eValueLinkList) {
            // Each deletion changes the list, so the walk starts again at its first link.
            const std::vector<TLink>& links = SlotValue<TLinkListKind>(slot);
            for (size_t i = 0; i < links.size();) {
                bool deleted = DeleteOwnedTarget(TLink(links[i]));
                // An ownership cycle may have deleted the object itself.
                if (object.IsEmpty())
                    return false;
                i = deleted ? 0 : i + 1;
            }
        }
        if (object.IsEmpty())
            return false;
    }
    TTable* table = FindTableOf(object);
    return table && table->RemoveObject(object);
}

bool TQuorvellan::DeleteOwnedTarget(const TLink& link) {
    if (!link.IsParentLink() || link.target.IsNone())
        return false;
    TQuorvellanObject target;
    return GetObject(link.target, target, false) && DeleteObject(target);
}

bool TQuorvellan::IsSelfOrAncestor(const TQuorvellanObject& candidate,
                                   const TQuorvellanObject& object) const {
    // Owner chains have no cycles; the bound keeps a walk finite whatever the data says.
    int64_t steps = 1;
    for (TTable* table : m_tablesInOrder) steps += table->GetObjectCount();
    TQuorvellanObject current(object);
    for (; steps >= 0 && !current.IsEmpty(); --steps) {
        if (current == candidate)
            return true;
        current = current.GetParent();
    }
    return false;
}

void TQuorvellan::CopyObjectTree(TQuorvellanObject& output, const TQuorvellanObject& source,
                                 const TQuorvellanObject& newParent, int parentField,
                                 bool keepOrder) {
    // The output may be the handle of the source or of the new parent.
    TQuorvellanObject original(source);
    TQuorvellanObject parent(newParent);
    output.Clear(true);
    TTable* table = FindTableOf(original);
    if (!table)
        return;
    if (!parent.IsEmpty() && IsSelfOrAncestor(original, parent)) {
        // The copy would own a copy of itself without end.
        LogWarning("TQuorvellan::CopyObjectTree: %s (id: %d) cannot be copied into itself",
                   original.GetName(), original.GetId().objectId);
        return;
    }
    table->CreateObject(output, parent, parentField, false);
    if (output.IsEmpty())
        return;
    m_modified = true;
    if (keepOrder)
        output.SetOrder(original.GetOrder());
    output.CopyValuesFrom(original, true, nullptr);
    TQuorvellanObjectList children;
    original.GetChildren(children);
    TQuorvellanObject copy;
    for (size_t i = 0; i < children.Count(); ++i) {
        CopyObjectTree(copy, children[i], output, children[i].GetParentField(), true);
    }
}

bool TQuorvellan::IsHeldByParent(const TQuorvellanObject& object) const {
    TQuorvellanObject parent = object.GetParent();
    return !parent.IsEmpty() &&
           parent.GetDataGroup()->HoldsParentLink(object.GetParentField(), object.GetId());
}

bool TQuorvellan::AcceptPendingParent(const TPendingParent& record) {
    TQuorvellanObject child;
    if (!GetObject(record.child, child, false))
        return false;
    TQuorvellanObject parent;
    GetObject(record.parent, parent, false);
    bool sameOwner =
        child.GetParent().GetId() == record.parent && child.GetParentField() == record.field;
    if (!sameOwner) {
        // A file may give an object two owners or make it own one of its owners; the link
        // that would do so stays out, so that every object has one owner and no owner chain
        // runs in a circle.
        const char* problem = nullptr;
        if (IsHeldByParent(child)) {
            problem = "already has an owner";
        } else if (!parent.IsEmpty() && IsSelfOrAncestor(child, parent)) {
            problem = "would own one of its owners";
        }
        if (problem) {
            LogWarning("%s %d (table %s) %s: the parent link of %s %d (table %s) is dropped",
                       child.GetName(), record.child.objectId,
                       GetTableName(record.child.tableId, false), problem, parent.GetName(),
                       record.parent.objectId, GetTableName(record.parent.tableId, false));
            if (!parent.IsEmpty()) {
                parent.GetDataGroup()->DropParentLink(record.field, record.child);
            }
            return false;
        }
    }
    child.AssignParent(record.parent, record.field);
    return true;
}

void TQuorvellan::SetupParents() {
    for (const TPendingParent& record : m_pendingParents) AcceptPendingParent(record);
    m_pendingParents.clear();
}
