/*
 * Turns the value in an initialised slot into readable text, choosing the format by kind. Lists go
 * through Join with a formatter per element, rectangles through RectText, and links are shown as
 * the name of the object they point at, looked up in the model. The model may be null, in which
 * case a plain link with a target gives empty text.
 */
#include <fmt/printf.h>

#include "model/core/quorvellan_object.h"
#include "model/core/value_kind.h"
#include "model/core/value_slot.h"
#include "model/database/quorvellan.h"

namespace {

// The separator goes only between elements: the ints 3 and 7 give "3, 7", a single element stands
// alone, and an empty list gives empty text.
template <class List, class Format>
std::string Join(const List& list, const char* separator, Format&& format) {
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += separator;
        text += format(list[i]);
    }
    return text;
}

// Right and bottom are printed inclusive.
std::string RectText(const char* format, const TRect& rect) {
    // With x 10 and width 5 the right edge is printed as 14. A width of 0 prints a right edge one
    // below x.
    return fmt::sprintf(format, rect.x, rect.y, rect.x + rect.width - 1, rect.y + rect.height - 1);
}

std::string TargetName(const TObjectId& target, const TQuorvellan* model) {
    if (!model) return {};
    TQuorvellanObject object;
    // A target that can't be found gives empty text, and the lookup is asked not to warn about it.
    if (!model->GetObject(target, object, false)) return {};
    return object.GetName();
}

std::string LinkText(const TLink& link, const TQuorvellan* model) {
    // Tested first, so such a link is neither reported as empty nor looked up.
    if (link.IsAny()) return "[any]";
    if (link.target.IsNone()) return "[empty]";
    return TargetName(link.target, model);
}

// Entries are separated by line breaks, and one whose target can't be resolved still takes up its
// own empty line.
std::string LinkListText(const std::vector<TLink>& links, const TQuorvellan* model) {
    return Join(links, "\n", [model](const TLink& link) -> std::string {
        if (link.target.IsNone()) return "[empty]";
        return TargetName(link.target, model);
    });
}

}  // namespace

std::string ValueToString(int kind, const void* slot, const TQuorvellan* model) {
    return VisitKind(kind, std::string(), [slot, model](auto info) -> std::string {
        using Info = decltype(info);
        const auto& value = SlotValue<Info>(slot);
        constexpr int k = Info::kKind;
        if constexpr (k == eValueBool) {
            return value ? "true" : "false";
        } else if constexpr (k == eValueInt) {
            return fmt::sprintf("%d", value);
        } else if constexpr (k == eValueString || k == eValuePath) {
            return value;
        } else if constexpr (k == eValueFloat) {
            // Prints six decimals, so 1.5 becomes "1.500000"; in a float list the same value is
            // shortened to "1.50".
            return fmt::sprintf("%f", value);
        } else if constexpr (k == eValueRectList) {
            return Join(value, ", ", [](const TRect& r) { return RectText("(%d,%d)-(%d,%d)", r); });
        } else if constexpr (k == eValueSpriteList) {
            return Join(value, ", ", [](const TSprite& s) { return s.ToString(); });
        } else if constexpr (k == eValuePointList) {
            return Join(value, ", ",
                        [](const TPoint& p) { return fmt::sprintf("(%d,%d)", p.x, p.y); });
        } else if constexpr (k == eValueStringList || k == eValuePathList) {
            return Join(value, ", ", [](const std::string& s) { return s; });
        } else if constexpr (k == eValueIntList) {
            return Join(value, ", ", [](int32_t n) { return fmt::sprintf("%d", n); });
        } else if constexpr (k == eValueFloatList) {
            return Join(value, ", ", [](float f) { return fmt::sprintf("%.2f", f); });
        } else if constexpr (k == eValuePoint) {
            return fmt::sprintf("%d,%d", value.x, value.y);
        } else if constexpr (k == eValueRect) {
            return RectText("%d,%d-%d,%d", value);
        } else if constexpr (k == eValueSprite) {
            return value.ToString();
        } else if constexpr (k == eValueLink) {
            return LinkText(value, model);
        } else {
            // The link list is the only kind left for this branch.
            return LinkListText(value, model);
        }
    });
}
