/*
 * Walks a whole database and gathers every broken rule as a line of text, so that one failed
 * assertion shows all of them. Check first copies the game object and the tables' objects into
 * lists, then visits each object twice: once from the holder's side, for its links, and once from
 * the child's side, for its parent. The first visit also records which index entries the plain
 * links call for, and CheckIndex later compares these with the real index, so it has to run after
 * it. The collected objects also serve to look up owned targets and to judge the name indexes.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "base/text.h"
#include "model/core/data_group.h"
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_slot.h"
#include "model/database/quorvellan.h"
#include "model/database/table.h"

// Checks what every change of the database must keep true:
// - each table's objects are strictly ascending by id;
// - every stored plain link with a target has exactly one link index record, and the index
//   holds no other record; the index is sorted;
// - a link list owns all of its targets or none;
// - every parent link's target names its holder and field as its parent, and every object
//   with a parent is held by exactly one parent link of that field;
// - once a table's name index is built, it and the pending names hold each of the table's
//   objects exactly once, and the index is sorted by the objects' current names.
class TModelInvariantChecker {
public:
    explicit TModelInvariantChecker(const TQuorvellan& model) : m_model(model) {}

    // One checker serves one call: the collected objects, expected records and messages are added
    // to and not cleared, so a second call would find each object twice.
    testing::AssertionResult Check() {
        CollectObjects();
        for (const TQuorvellanObject* object : m_objects) CheckLinks(*object);
        for (const TQuorvellanObject* object : m_objects) CheckParent(*object);
        CheckIndex();
        for (int32_t tableId = 0; tableId < m_model.GetTableCount(); ++tableId) {
            TTable* table = nullptr;
            if (m_model.GetTable(tableId, table)) CheckNameIndex(*table);
        }
        if (m_errors.str().empty()) return testing::AssertionSuccess();
        return testing::AssertionFailure() << m_errors.str();
    }

private:
    static std::string Name(const TObjectId& id) {
        std::ostringstream text;
        text << "{" << id.objectId << ", " << id.tableId << "}";
        return text.str();
    }

    // Fills m_lists first and takes the pointers only in a second pass, since adding to a list
    // could move objects already pointed at. A table whose objects can't be fetched is left out,
    // so links owning its objects are reported as missing.
    void CollectObjects() {
        m_lists.emplace_back(std::make_unique<TQuorvellanObjectList>());
        TQuorvellanObject game = m_model.GetGameObject();
        if (!game.IsEmpty()) m_lists.back()->Add(game);
        for (int32_t tableId = 0; tableId < m_model.GetTableCount(); ++tableId) {
            auto list = std::make_unique<TQuorvellanObjectList>();
            if (!m_model.GetObjects(tableId, *list, false)) continue;
            for (size_t i = 1; i < list->Count(); ++i) {
                // Equal ids count as a break too: ids 4, 7, 7 are reported at position 2. Empty
                // and one-object tables pass.
                if ((*list)[i - 1].GetId().objectId >= (*list)[i].GetId().objectId) {
                    m_errors << "table " << tableId << " is not ascending at position " << i
                             << "\n";
                }
            }
            m_lists.push_back(std::move(list));
        }
        for (const auto& list : m_lists) {
            for (size_t i = 0; i < list->Count(); ++i) m_objects.push_back(&(*list)[i]);
        }
    }

    // Null when no collected object has the id, which CheckOwned reports as a missing target.
    const TQuorvellanObject* Find(const TObjectId& id) const {
        for (const TQuorvellanObject* object : m_objects) {
            if (object->GetId() == id) return object;
        }
        return nullptr;
    }

    // The holder's side of ownership; CheckParent asks the same from the child's side. Both are
    // needed, since a child may name a parent that no longer links to it.
    void CheckOwned(const TQuorvellanObject& owner, const TLink& link, int fieldId) {
        const TQuorvellanObject* child = Find(link.target);
        if (!child) {
            m_errors << Name(owner.GetId()) << " owns the missing " << Name(link.target) << "\n";
            return;
        }
        if (child->GetParent().GetId() != owner.GetId() || child->GetParentField() != fieldId) {
            m_errors << Name(link.target) << " does not name " << Name(owner.GetId()) << " field "
                     << fieldId << " as its parent\n";
        }
    }

    // Sorts a link into one of three cases. A parent link is checked at once and expects no index
    // record; an any link or one without target expects none either, so a record for it shows up
    // as extra. A plain link from {5, 2} in field 7 to {9, 3} adds the record {5, 2} -> {9, 3}
    // field 7.
    void Note(const TQuorvellanObject& owner, const TLink& link, int fieldId) {
        if (link.IsParentLink()) {
            CheckOwned(owner, link, fieldId);
        } else if (!link.IsAny() && !link.target.IsNone()) {
            m_expected.push_back(TLinkRecord{owner.GetId(), link.target, fieldId});
        }
    }

    void CheckLinks(const TQuorvellanObject& object) {
        const TDataGroup* data = object.GetDataGroup();
        for (const TFieldDefinition& field : data->GetStructure().GetFields()) {
            const void* slot = data->GetValueSlot(field);
            // A field without a slot holds no links, so an index record naming it has no
            // counterpart and is reported.
            if (!slot) continue;
            if (field.kind == eValueLink) {
                Note(object, SlotValue<TLinkKind>(slot), field.id);
            } else if (field.kind == eValueLinkList) {
                const std::vector<TLink>& links = SlotValue<TLinkListKind>(slot);
                size_t owned = std::count_if(links.begin(), links.end(),
                                             [](const TLink& l) { return l.IsParentLink(); });
                // Of three links, 0 or 3 owned pass and 1 or 2 are reported; an empty list passes
                // with 0.
                if (owned != 0 && owned != links.size()) {
                    m_errors << Name(object.GetId()) << " field " << field.id
                             << " owns only some of its targets\n";
                }
                // Runs after a mixed list as well, so its links are still checked one by one.
                for (const TLink& link : links) Note(object, link, field.id);
            }
        }
    }

    void CheckParent(const TQuorvellanObject& object) {
        TQuorvellanObject parent = object.GetParent();
        if (parent.IsEmpty()) return;
        const TDataGroup* data = parent.GetDataGroup();
        // The field id comes from the child but is looked up in the parent's structure, as the
        // link lies there.
        const TFieldDefinition& field = data->GetStructure().GetField(object.GetParentField());
        const void* slot = data->GetValueSlot(field);
        // Stays 0 when the slot is null or the field is of another kind, so that the child is
        // reported as held 0 times. A list naming the child twice gives 2, also an error.
        size_t holders = 0;
        auto holds = [&object](const TLink& l) {
            return l.IsParentLink() && l.target == object.GetId();
        };
        if (slot && field.kind == eValueLink) holders = holds(SlotValue<TLinkKind>(slot)) ? 1 : 0;
        if (slot && field.kind == eValueLinkList) {
            const std::vector<TLink>& links = SlotValue<TLinkListKind>(slot);
            holders = std::count_if(links.begin(), links.end(), holds);
        }
        if (holders != 1) {
            m_errors << Name(object.GetId()) << " is held " << holders << " times by its parent "
                     << Name(parent.GetId()) << "\n";
        }
    }

    void CheckNameIndex(const TTable& table) {
        if (!table.IsNameIndexBuilt()) return;
        const std::vector<TQuorvellanObject*>& index = table.GetNameIndex();
        for (size_t i = 1; i < index.size(); ++i) {
            // Only a greater name before a smaller one is an error; objects may share a name.
            if (Text::CompareUtf16(index[i - 1]->GetName(), index[i]->GetName()) > 0) {
                m_errors << "the name index of table " << table.GetTableId()
                         << " is not sorted at position " << i << "\n";
            }
        }
        std::vector<TObjectId> listed;
        for (const TQuorvellanObject* object : index) listed.push_back(object->GetId());
        for (const TQuorvellanObject* object : table.GetPendingNames()) {
            listed.push_back(object->GetId());
        }
        // Needs no sorting: CollectObjects took the table in ascending order. Listed ids 3, 3, 5
        // against objects 3, 5 differ, so a duplicate is caught as well as a gap.
        std::vector<TObjectId> objects;
        for (const TQuorvellanObject* object : m_objects) {
            if (object->GetId().tableId == table.GetTableId()) objects.push_back(object->GetId());
        }
        auto less = [](const TObjectId& a, const TObjectId& b) { return a.objectId < b.objectId; };
        std::sort(listed.begin(), listed.end(), less);
        if (listed != objects) {
            m_errors << "the name index of table " << table.GetTableId()
                     << " does not hold each object once\n";
        }
    }

    void CheckIndex() {
        std::vector<TLinkRecord> records = m_model.GetLinkIndex().GetRecords();
        auto less = [](const TLinkRecord& a, const TLinkRecord& b) {
            return TLinkRecord::Compare(a, b) < 0;
        };
        if (!m_model.GetLinkIndex().IsSorted() ||
            !std::is_sorted(records.begin(), records.end(), less)) {
            m_errors << "the link index is not sorted\n";
        }
        // Sorted even after the error above, because set_difference needs both ranges in the same
        // order. It counts duplicates: a record held twice but expected once leaves one in extra,
        // and a list with the same plain target twice expects two records.
        std::sort(records.begin(), records.end(), less);
        std::sort(m_expected.begin(), m_expected.end(), less);
        std::vector<TLinkRecord> missing, extra;
        std::set_difference(m_expected.begin(), m_expected.end(), records.begin(), records.end(),
                            std::back_inserter(missing), less);
        std::set_difference(records.begin(), records.end(), m_expected.begin(), m_expected.end(),
                            std::back_inserter(extra), less);
        for (const TLinkRecord& r : missing) {
            m_errors << "no index record for the link " << Name(r.source) << " -> "
                     << Name(r.target) << " field " << r.field << "\n";
        }
        for (const TLinkRecord& r : extra) {
            m_errors << "index record without link " << Name(r.source) << " -> " << Name(r.target)
                     << " field " << r.field << "\n";
        }
    }

    const TQuorvellan& m_model;
    // Owns the objects that m_objects points to; the lists sit behind pointers so that they stay
    // in place while this vector grows.
    std::vector<std::unique_ptr<TQuorvellanObjectList>> m_lists;
    std::vector<const TQuorvellanObject*> m_objects;
    std::vector<TLinkRecord> m_expected;
    std::ostringstream m_errors;
};

inline testing::AssertionResult CheckModelInvariants(const TQuorvellan& model) {
    return TModelInvariantChecker(model).Check();
}
