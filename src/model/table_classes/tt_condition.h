#pragma once

#include "model/core/quorvellan_object.h"

class TQuorvellanObjectList;

// A handle onto a Conditions object. A condition is either a variable with a stored value or
// the combination of two sub-conditions, each possibly negated, by an operator.
class TTCondition : public TQuorvellanObject {
public:
    explicit TTCondition(const TQuorvellanObject& other) : TQuorvellanObject(other) {}

    bool Evaluate() const;
    // The chain holds the conditions being evaluated around this one, outermost first; a
    // condition met again in it is a cycle, which evaluates to false with a warning.
    bool EvaluateChain(TQuorvellanObjectList& chain) const;
    // Changes the value of a variable; false for a null handle, a condition that is not a
    // variable and a value it holds already.
    bool SetConditionValue(bool value);

private:
    bool IsInChain(const TQuorvellanObjectList& chain) const;
    void ReportCycle(const TQuorvellanObjectList& chain) const;
};
