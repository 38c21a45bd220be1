#pragma once

#include <string>

#include "model/core/quorvellan_object.h"

// A handle onto an Interfaces object.
class TTInterface : public TQuorvellanObject {
public:
    explicit TTInterface(const TQuorvellanObject& other) : TQuorvellanObject(other) {}

    // Makes the next usable command button, in button order and round to the first again,
    // the active command. Nothing changes when the active command is none of the buttons.
    void SelectNextCommand();
};

// A handle onto a Buttons object.
class TTButton : public TQuorvellanObject {
public:
    TTButton() = default;
    explicit TTButton(const TQuorvellanObject& other) : TQuorvellanObject(other) {}

    // The button is the standard command of the interface that holds it.
    bool IsStandardCommand() const;
    // The button selects a command.
    bool IsCommandButton() const;
    // The button's condition allows it (a button without a condition always is allowed).
    bool CheckCondition() const;
    // The name and the conjunction ("with", "on" ...) in the current language.
    std::string GetNameText() const;
    std::string GetConjunctionText() const;
};
