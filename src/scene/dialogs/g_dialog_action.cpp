#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "scene/action_starter/action_starter.h"
#include "scene/dialogs/g_dialog.h"

// The dialog action that a click on a line builds: the player's line, the answer, the part's
// own action parts, then what follows: the next dialog, this dialog again, the dialog above
// it, or the end of the dialog.

namespace {

constexpr int kCommandShowDialog = 13;
constexpr int kCommandHideDialog = 14;
constexpr int kCommandDisplayText = 23;

enum TDialogReturn : int {
    eReturnStay = 0,
    eReturnBack = 1,
};

bool HasAvailablePart(const TQuorvellanObject& dialog) {
    TQuorvellanObjectList parts;
    dialog.GetLinks(DialogDialogParts, 0, parts);
    for (size_t i = 0; i < parts.Count(); ++i) {
        if (parts[i].GetBool(DialogPartAvailable)) return true;
    }
    return false;
}

TQuorvellanObject AddPart(TQuorvellanObject& action, int command, const TQuorvellanObject& link) {
    TQuorvellanObject part;
    action.GetModel()->CreateObject(part, eActionParts, action, ActionActionParts);
    part.SetInt(ActionPartCommand, command, eWriteSet);
    part.SetLink(ActionPartLink, link, false);
    return part;
}

void AppendPart(TQuorvellanObject& action, int command, const TQuorvellanObject& link) {
    AddPart(action, command, link).ChangeOrder(TQuorvellan::eOrderToBack);
}

// A line someone says, put before everything else of the action.
void PrependLine(TQuorvellanObject& action, const TQuorvellanObject& text,
                 const TQuorvellanObject& speaker) {
    TQuorvellanObject part = AddPart(action, kCommandDisplayText, text);
    if (speaker.IsEmpty()) return;
    part.SetLink(ActionPartAltLink, speaker, false);
    part.ChangeOrder(TQuorvellan::eOrderToFront);
}

// The game's dialog action, made afresh for the part: a copy of the part's own action, else
// the old one emptied. A dialog action that still runs is stopped first, so that its parts
// never change under the running action.
TQuorvellanObject PrepareDialogAction(const TQuorvellanObject& part) {
    TQuorvellanObject game = part.GetModel()->GetGameObject();
    TQuorvellanObject action = game.GetLink(GameDialogAction);
    TActionStarter::Instance()->StopRunningAction(action);
    TQuorvellanObject own = part.GetLink(DialogPartAction);
    if (own.IsEmpty()) own = part.GetLink(DialogPartLinkedAction);
    TQuorvellanObject result;
    if (!own.IsEmpty()) {
        part.GetModel()->DuplicateObject(result, own, game, GameDialogAction);
    } else if (action.IsEmpty()) {
        part.GetModel()->CreateObject(result, eActions, game, GameDialogAction);
    } else {
        TQuorvellanObjectList parts;
        action.GetLinks(ActionActionParts, 0, parts);
        for (size_t i = 0; i < parts.Count(); ++i) part.GetModel()->DeleteObject(parts[i]);
        result = action;
    }
    return result;
}

bool HasCommand(const TQuorvellanObject& action, int command) {
    TQuorvellanObjectList parts;
    action.GetLinks(ActionActionParts, 0, parts);
    for (size_t i = 0; i < parts.Count(); ++i) {
        if (parts[i].GetInt(ActionPartCommand) == command) return true;
    }
    return false;
}

// An action of the part's own that starts with the player's line says it already.
bool StartsWithLine(const TQuorvellanObject& action, const TQuorvellanObject& line) {
    TQuorvellanObjectList parts;
    if (line.IsEmpty() || !action.GetLinks(ActionActionParts, 1, parts)) return false;
    return parts[0].GetInt(ActionPartCommand) == kCommandDisplayText &&
           parts[0].GetLink(ActionPartLink) == line;
}

}  // namespace

void TGDialog::ChoosePart(const TQuorvellanObject& chosen) {
    TQuorvellanObject part(chosen);
    const TQuorvellanObject dialog(*this);
    const TQuorvellanObject owner = GetOwnerCharacter();
    if (part.GetBool(DialogPartRemove)) part.SetBool(DialogPartAvailable, false, eWriteQuiet);
    TQuorvellanObject action = PrepareDialogAction(part);
    if (action.IsEmpty()) return;
    const bool hasDialogCommand = HasCommand(action, kCommandShowDialog);
    const TQuorvellanObject line = part.GetLink(
        part.GetBool(DialogPartUseAltText) ? DialogPartAltText : DialogPartText);
    if (!StartsWithLine(action, line)) {
        const TQuorvellanObject answer = part.GetLink(DialogPartAnswerText);
        if (!answer.IsEmpty()) PrependLine(action, answer, owner);
        if (!line.IsEmpty()) PrependLine(action, line, m_character);
    }
    bool shown = false;
    const TQuorvellanObject next = part.GetLink(DialogPartNextDialog);
    const int back = part.GetInt(DialogPartReturn);
    if (!next.IsEmpty() && HasAvailablePart(next)) {
        AppendPart(action, kCommandShowDialog, next);
        shown = true;
    } else {
        if (back == eReturnStay && HasAvailablePart(dialog)) {
            AppendPart(action, kCommandShowDialog, dialog);
            shown = true;
        }
        if (!shown && (back == eReturnStay || back == eReturnBack)) {
            const TQuorvellanObject above = dialog.GetParent().GetParent();
            if (!above.IsEmpty() && above.GetId().tableId == eDialogs && HasAvailablePart(above)) {
                AppendPart(action, kCommandShowDialog, above);
                shown = true;
            }
        }
        if (!shown && !hasDialogCommand) AppendPart(action, kCommandHideDialog, dialog);
    }
    TActionStarter::Instance()->StartAction(action);
    Reset();
}
