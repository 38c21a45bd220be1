/*
 * Evaluates a tree of conditions by recursion. Evaluate starts with an empty chain; EvaluateChain
 * adds its own condition, evaluates both sub-conditions, takes itself off again and then applies
 * the negations and the operator. The whole recursion shares one chain, so IsInChain can find a
 * condition that leads back to itself and ReportCycle can print the way there.
 */
#include "model/table_classes/tt_condition.h"

#include <fmt/printf.h>

#include "base/log.h"
#include "model/core/quorvellan_object_list.h"
#include "model/schema/game_schema_names.h"

namespace {

enum TConditionOperator : int {
    eOperatorAnd = 0,
    eOperatorOr = 1,
};

std::string ConditionLabel(const TQuorvellanObject& condition) {
    return fmt::sprintf("'%s' (id: %d)", condition.GetName(), condition.GetId().objectId);
}

}  // namespace

bool TTCondition::Evaluate() const {
    TQuorvellanObjectList chain;
    return EvaluateChain(chain);
}

bool TTCondition::EvaluateChain(TQuorvellanObjectList& chain) const {
    if (IsEmpty())
        return true;
    if (GetBool(ConditionIsVariable))
        return GetBool(ConditionValue);
    if (IsInChain(chain)) {
        ReportCycle(chain);
        return false;
    }
    TTCondition first(GetLink(ConditionCondition1));
    TTCondition second(GetLink(ConditionCondition2));
    chain.Add(*this);
    // Both sides are evaluated before the operator is looked at, so a cycle in the second is
    // reported even when the first already settles the result.
    bool firstValue = first.EvaluateChain(chain);
    bool secondValue = second.EvaluateChain(chain);
    // Taken off again so that a condition used by both sides, without a cycle, is not mistaken for
    // one.
    chain.RemoveLast();
    if (GetBool(ConditionCondition1Negate))
        firstValue = !firstValue;
    if (GetBool(ConditionCondition2Negate))
        secondValue = !secondValue;

    bool result = firstValue;
    // A missing sub-condition leaves the other one alone; with both missing the first
    // (true, or false when negated) decides.
    if (!second.IsEmpty()) {
        if (first.IsEmpty()) {
            result = secondValue;
        } else if (GetInt(ConditionOperator) == eOperatorAnd) {
            result = firstValue && secondValue;
        } else if (GetInt(ConditionOperator) == eOperatorOr) {
            result = firstValue || secondValue;
        }
    }
    return GetBool(ConditionReturnNegate) ? !result : result;
}

bool TTCondition::SetConditionValue(bool value) {
    if (IsEmpty() || !GetBool(ConditionIsVariable) || GetBool(ConditionValue) == value) {
        return false;
    }
    SetBool(ConditionValue, value, eWriteSet);
    return true;
}

bool TTCondition::IsInChain(const TQuorvellanObjectList& chain) const {
    for (size_t i = 0; i < chain.Count(); ++i) {
        if (chain[i].GetId() == GetId())
            return true;
    }
    return false;
}

void TTCondition::ReportCycle(const TQuorvellanObjectList& chain) const {
    std::string path;
    for (size_t i = 0; i < chain.Count(); ++i) path += ConditionLabel(chain[i]) + " - ";
    path += ConditionLabel(*this);
    // The chain has at least one entry here, since a cycle is reported only after a match in it.
    const TQuorvellanObject& outermost = chain[0];
    LogWarning("Tried to evaluate condition '%s' (id: %d) which has a cyclic reference: %s",
               outermost.GetName(), outermost.GetId().objectId, path);
}
