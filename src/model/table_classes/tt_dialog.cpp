/*
 * Builds the numbered label of a dialog part by climbing from the part through its owners.
 */
#include "model/table_classes/tt_dialog.h"

#include <fmt/printf.h>

#include "base/text.h"
#include "model/core/quorvellan_object_list.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_text.h"

namespace {

constexpr size_t kLongestText = 80;
constexpr size_t kCutText = 77;

// 1-based position of the part among the dialog's parts by order; 0 when it is not there.
size_t PositionInDialog(const TQuorvellanObject& dialog, const TQuorvellanObject& part) {
    TQuorvellanObjectList parts;
    dialog.GetOrderedLinks(DialogDialogParts, parts);
    for (size_t i = 0; i < parts.Count(); ++i) {
        if (parts[i].GetId() == part.GetId())
            return i + 1;
    }
    return 0;
}

std::string Shortened(const std::string& text) {
    if (Text::CodePointCount(text) <= kLongestText)
        return text;
    // The length is counted in code points but substr needs a position in the string, hence the
    // conversion; 77 and the three dots make 80 again.
    return text.substr(0, Text::CodePointOffset(text, kCutText)) + "...";
}

}  // namespace

std::string TTDialogPart::GetNumberedName(int32_t languageId) const {
    if (IsEmpty())
        return {};
    std::string number;
    TQuorvellanObject current(*this);
    for (TQuorvellanObject owner = GetParent(); !owner.IsEmpty(); owner = owner.GetParent()) {
        int32_t table = owner.GetId().tableId;
        if (table == eDialogParts) {
            // Remembered because the next dialog further out numbers this part, not the one the
            // walk began at.
            current = owner;
        } else if (table == eDialogs) {
            // Put in front, as the walk goes from the inside out: "2." comes first, then "1."
            // before it gives "1.2.".
            number = fmt::sprintf("%d.", PositionInDialog(owner, current)) + number;
        } else {
            break;
        }
    }
    return number + " " + Shortened(TTText(GetLink(DialogPartText)).GetTextIn(languageId));
}
