#include "model/core/data_group.h"
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/database/for_each_object.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_dialog.h"
#include "model/upgrade/upgrade_steps.h"

namespace {

// Texts are not shown in any language yet while a game loads: names are made in the game's
// first language.
int32_t FirstLanguageId(const TQuorvellan& model) {
    TQuorvellanObjectList languages;
    model.GetObjects(eLanguages, languages, true);
    return languages.IsEmpty() ? -1 : languages[0].GetId().objectId;
}

// The execution type of an action that a dialog part runs.
constexpr int32_t kDialogPartAction = 5;

}  // namespace

// A dialog part's action moves into the field for linked actions. The part keeps owning
// it: clearing the old field the ordinary way would delete the action with it.
void UpgradeBelow104(TQuorvellanGame& model) {
    TQuorvellanObjectList parts;
    model.GetObjects(eDialogParts, parts, false);
    for (size_t i = 0; i < parts.Count(); ++i) {
        TQuorvellanObject& part = parts[i];
        TQuorvellanObject action = part.GetLink(DialogPartAction);
        if (action.IsEmpty() || action.IsAnyObject())
            continue;
        action.SetName(part.GetName());
        action.SetInt(ActionExecutionType, kDialogPartAction, eWriteQuiet);
        if (part.GetDataGroup()->DropParentLink(DialogPartAction, action.GetId())) {
            action.SetParent(part, DialogPartLinkedAction);
        } else {
            part.SetLink(DialogPartLinkedAction, action, false);
            part.ClearLink(DialogPartAction, false);
        }
    }
}

void UpgradeBelow108(TQuorvellanGame& model) {
    int32_t language = FirstLanguageId(model);
    ForEachObject(model, eDialogParts, [language](TQuorvellanObject& part) {
        part.SetName(TTDialogPart(part).GetNumberedName(language));
    });
    ForEachObject(model, eDialogs, [](TQuorvellanObject& dialog) {
        TQuorvellanObject owner = dialog.GetParent();
        if (owner.GetId().tableId == eDialogParts)
            dialog.SetName(owner.GetName());
    });
}
