#pragma once

#include <cstdint>

#include "model/core/quorvellan_object.h"

// A handle onto an Actions object.
class TTAction : public TQuorvellanObject {
public:
    explicit TTAction(const TQuorvellanObject& other) : TQuorvellanObject(other) {}
};

// A handle onto an ActiveActions object: a running action as a savegame keeps it.
class TSAction : public TQuorvellanObject {
public:
    explicit TSAction(const TQuorvellanObject& other) : TQuorvellanObject(other) {}
};

// A handle onto an ActionParts object: one command of an action with its parameters.
class TTActionPart : public TQuorvellanObject {
public:
    explicit TTActionPart(const TQuorvellanObject& other) : TQuorvellanObject(other) {}
};

// Actions of these execution types run at once, without first walking the character to the
// object.
bool IsImmediateExecutionType(int32_t executionType);

// Action-part commands that open an if-block.
bool IsIfActionPart(int32_t command);
