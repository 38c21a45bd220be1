/*
 * Moves an interface's active command on through its buttons and answers questions about a single
 * button. SelectNextCommand walks the ordered buttons and asks IsUsableCommand, which joins the
 * button's type with its condition, evaluated through TTCondition. The texts of a button come from
 * linked texts in the current language.
 */
#include "model/table_classes/tt_interface.h"

#include "model/core/quorvellan_object_list.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_condition.h"
#include "model/table_classes/tt_text.h"

namespace {

// Button types that select a command: on its own, and as a member of a command group.
constexpr int kCommandButton = 3;
constexpr int kCommandButtonInGroup = 6;

bool IsUsableCommand(const TQuorvellanObject& button) {
    TTButton candidate(button);
    return candidate.IsCommandButton() && candidate.CheckCondition();
}

}  // namespace

void TTInterface::SelectNextCommand() {
    if (IsEmpty())
        return;
    TQuorvellanObject current = GetLink(InterfaceActiveCommand);
    TQuorvellanObjectList buttons;
    GetOrderedLinks(InterfaceButtons, buttons);
    size_t position = 0;
    while (position < buttons.Count() && !(buttons[position] == current)) ++position;
    if (current.IsEmpty() || position == buttons.Count())
        return;
    // Starting at 1 and stopping before the count leaves out the current button, so the link stays
    // as it is when no other is usable. With 4 buttons and position 2 the order is 3, 0, 1.
    for (size_t step = 1; step < buttons.Count(); ++step) {
        const TQuorvellanObject& candidate = buttons[(position + step) % buttons.Count()];
        if (IsUsableCommand(candidate)) {
            SetLink(InterfaceActiveCommand, candidate, true);
            return;
        }
    }
}

bool TTButton::IsStandardCommand() const {
    if (IsEmpty())
        return false;
    TQuorvellanObject standard = GetParent().GetLink(InterfaceStandardCommand);
    return !standard.IsEmpty() && standard.GetId() == GetId();
}

bool TTButton::IsCommandButton() const {
    if (IsEmpty())
        return false;
    int32_t type = GetInt(ButtonType);
    return type == kCommandButton || type == kCommandButtonInGroup;
}

bool TTButton::CheckCondition() const {
    if (IsEmpty())
        return false;
    // Unequal means allowed: the condition's result counts as it is without the negate flag and
    // reversed with it.
    return TTCondition(GetLink(ButtonCondition)).Evaluate() != GetBool(ButtonConditionNegate);
}

std::string TTButton::GetNameText() const {
    return IsEmpty() ? std::string() : TTText(GetLink(ButtonName)).GetText();
}

std::string TTButton::GetConjunctionText() const {
    return IsEmpty() ? std::string() : TTText(GetLink(ButtonConjunction)).GetText();
}
