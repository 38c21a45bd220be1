/*
 * Turns the running-action list into text lines, one block per entry in list order, each closed by
 * an empty line. The lines are appended, so what the caller's vector already holds stays.
 */
#include <fmt/printf.h>

#include "model/core/quorvellan_object_list.h"
#include "model/schema/game_schema_names.h"
#include "scene/actions/g_action.h"
#include "scene/actions/running_actions.h"

namespace {

void PrintAction(TGAction& action, std::vector<std::string>& lines) {
    lines.push_back(fmt::sprintf("Action \"%s\" (active id: %d, data id: %d)", action.GetName(),
                                 action.GetId().objectId, action.GetDataAction().GetId().objectId));
    TQuorvellanObjectList parts;
    action.GetDataAction().GetOrderedLinks(ActionActionParts, parts);
    const int32_t index = action.GetPartIndex();
    // The index is negative before the first pass and may lie past the last part; the part line is
    // then left out. Index 2 of 5 parts prints as 3/5.
    if (index >= 0 && static_cast<size_t>(index) < parts.Count()) {
        const TQuorvellanObject& part = parts[static_cast<size_t>(index)];
        lines.push_back(fmt::sprintf("Current action part: \"%s\" (id: %d, nr: %d/%d)",
                                     part.GetName(), part.GetId().objectId, index + 1,
                                     static_cast<int>(parts.Count())));
    }
    lines.emplace_back();
}

}  // namespace

void PrintRunningActions(std::vector<std::string>& lines) {
    // An empty list gives this single line and no heading.
    if (CountRunningActions() == 0) {
        lines.emplace_back("No actions running");
        return;
    }
    lines.emplace_back("Running Actions:");
    for (size_t i = 0; i < CountRunningActions(); ++i) PrintAction(*GetRunningAction(i), lines);
}
