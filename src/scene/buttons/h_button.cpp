/*
 * Keeps a button listening to itself and to the variables its condition rests on. The condition
 * tree is descended to its variables, and each one found is stored so that the listener can be
 * taken off again. A changed variable asks the holder for a new layout; a changed condition link
 * rebuilds the watch list.
 */
#include "scene/buttons/h_button.h"

#include <algorithm>

#include "base/log.h"
#include "model/schema/game_schema_names.h"

namespace {

// The chain must not be empty, as its first entry names the condition in the warning. If A needs B
// and B needs A, the text runs A - B - A.
void ReportCycle(const TQuorvellanObject& condition, const std::vector<TQuorvellanObject>& chain) {
    std::string description;
    for (const TQuorvellanObject& step : chain) {
        description += fmt::sprintf("'%s' (id: %d) - ", step.GetName(), step.GetId().objectId);
    }
    description += fmt::sprintf("'%s' (id: %d)", condition.GetName(), condition.GetId().objectId);
    LogWarning("Condition '%s' (id: %d) has a cyclic reference: %s", chain.front().GetName(),
               chain.front().GetId().objectId, description);
}

}  // namespace

THButton::THButton(const TQuorvellanObject& button, TButtonHolder* holder)
    : TMButton(button), m_holder(holder) {
    if (!IsEmpty()) AddListener(this, eEventFieldChanged);
    WatchOwnCondition();
}

THButton::~THButton() {
    RemoveListener(this);
    UnwatchConditions();
}

void THButton::WatchOwnCondition() {
    const TQuorvellanObject condition = GetLink(ButtonCondition);
    if (condition.IsEmpty()) return;
    std::vector<TQuorvellanObject> chain;
    WatchCondition(condition, chain);
}

void THButton::WatchCondition(const TQuorvellanObject& condition,
                              std::vector<TQuorvellanObject>& chain) {
    if (condition.GetBool(ConditionIsVariable)) {
        m_watchedConditions.push_back(condition);
        m_watchedConditions.back().AddListener(this, eEventFieldChanged);
        return;
    }
    // Only the path down to this condition is searched, since each level takes itself off again. A
    // condition used by two branches is therefore no cycle.
    if (std::find(chain.begin(), chain.end(), condition) != chain.end()) {
        ReportCycle(condition, chain);
        return;
    }
    chain.push_back(condition);
    for (int field : {ConditionCondition1, ConditionCondition2}) {
        const TQuorvellanObject part = condition.GetLink(field);
        if (!part.IsEmpty()) WatchCondition(part, chain);
    }
    chain.pop_back();
}

void THButton::UnwatchConditions() {
    for (TQuorvellanObject& condition : m_watchedConditions) condition.RemoveListener(this);
    m_watchedConditions.clear();
}

void THButton::OnFieldChanged(int, int fieldId, const TQuorvellanObject*) {
    switch (fieldId) {
        case ConditionValue:
            if (m_holder) m_holder->UpdateLayout(true);
            break;
        case ButtonCondition:
            // The old variables are dropped first, or they would go on triggering layouts.
            UnwatchConditions();
            WatchOwnCondition();
            break;
        default:
            break;
    }
}
