#include "game_schema_names.h"
#include "quorvellan.h"
#include "quorvellan_object.h"
#include "quorvellan_object_list.h"
#include "tt_dialog.h"
#include "upgrade_steps.h"

namespace {

// Texts are not shown in any language yet while a game loads: names are made in the game's
// first language.
int32_t FirstLanguageId(const TQuorvellan& model) {
    TQuorvellanObjectList languages;
    model.GetObjects(eLanguages, languages, true);
    return languages.IsEmpty() ? -1 : languages[0].GetId().objectId;
}

}  // namespace

void UpgradeBelow108(TQuorvellan& model) {
    int32_t language = FirstLanguageId(model);
    TQuorvellanObjectList parts;
    model.GetObjects(eDialogParts, parts, false);
    for (size_t i = 0; i < parts.Count(); ++i) {
        parts[i].SetName(TTDialogPart(parts[i]).GetNumberedName(language));
    }
    TQuorvellanObjectList dialogs;
    model.GetObjects(eDialogs, dialogs, false);
    for (size_t i = 0; i < dialogs.Count(); ++i) {
        TQuorvellanObject owner = dialogs[i].GetParent();
        if (owner.GetId().tableId == eDialogParts)
            dialogs[i].SetName(owner.GetName());
    }
}
