/*
 * Lists a dialog's lines in a box, draws and scrolls them and turns mouse input into a choice.
 * SetDialog rebuilds everything from the dialog and the current character, and the other methods
 * work on that state until Reset. Texts, rectangles and parts are parallel vectors, so one index
 * names the same line in all three. OnMouseMove records what lies under the mouse, and Draw and
 * OnClick go by that record. Choosing a part ends in Reset, which hides the box.
 */
#include "scene/dialogs/g_dialog.h"

#include "base/saturated_int.h"
#include "graphics/fonts/font_list.h"
#include "model/core/quorvellan_object_list.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_condition.h"
#include "model/table_classes/tt_text.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/texts/text_tags.h"

namespace {

constexpr int kWhite = 0xFFFFFF;

// The right and bottom edges lie outside: x 10 with width 5 takes 10 to 14. The sums are 64-bit so
// that a rectangle near the int limit cannot overflow.
bool Contains(const TRect& rect, TPoint point) {
    return point.x >= rect.x && point.x < int64_t{rect.x} + rect.width && point.y >= rect.y &&
           point.y < int64_t{rect.y} + rect.height;
}

TFontList* Fonts() {
    TGameControlInterface* control = TGameControlInterface::Instance();
    return control ? control->GetFontList() : nullptr;
}

void PlacePicture(TPictureIO& picture) {
    TRect source, destination;
    picture.GetDrawRects(source, destination);
}

}  // namespace

void TGDialog::Reset() {
    Clear(true);
    m_selected = -1;
    m_scrollOffset = 0;
    m_hoverUp = m_hoverDown = false;
    m_canScrollUp = m_canScrollDown = false;
    m_lines.clear();
    m_lineRects.clear();
    m_parts.clear();
}

void TGDialog::SetDialog(const TQuorvellanObject& dialog) {
    Reset();
    if (dialog.IsEmpty()) return;
    Attach(&dialog);
    const TQuorvellanObject game = GetModel()->GetGameObject();
    m_character = game.GetLink(GameCurrentCharacter);
    m_activeFont = m_character.GetLink(CharacterActiveDialogFont);
    m_inactiveFont = m_character.GetLink(CharacterInactiveDialogFont);
    m_area = m_character.IsEmpty() ? TRect{} : m_character.GetRect(CharacterDialogArea);
    m_lineSpacing = m_character.GetInt(CharacterDialogVerticalSpace);
    m_scrollUpActive.Assign(m_character.GetSprite(CharacterDialogActiveScrollUp));
    m_scrollUpInactive.Assign(m_character.GetSprite(CharacterDialogInactiveScrollUp));
    m_scrollDownActive.Assign(m_character.GetSprite(CharacterDialogActiveScrollDown));
    m_scrollDownInactive.Assign(m_character.GetSprite(CharacterDialogInactiveScrollDown));
    m_background.Assign(m_character.GetSprite(CharacterDialogSprite));
    for (TPictureIO* arrow :
         {&m_scrollUpActive, &m_scrollUpInactive, &m_scrollDownActive, &m_scrollDownInactive}) {
        arrow->EnsureLoaded(false);
    }
    // A y of -1 or a height of at most 1 counts as no area, which covers a missing character too,
    // and the whole window is used. This has to come before the parts are read, as PartText wraps
    // at this width.
    if (m_area.y == -1 || m_area.height <= 1) {
        const TPoint size = game.GetPoint(GameWindowResolution);
        m_area = {0, 0, size.x, size.y};
    }
    TFontList* fonts = Fonts();
    // Selected before PartText wraps the lines, so that they break in the same font LayoutLines
    // measures with.
    if (fonts) fonts->SelectFont(m_inactiveFont);
    TQuorvellanObjectList parts;
    GetLinks(DialogDialogParts, 1, parts);
    for (size_t i = 0; i < parts.Count(); ++i) {
        if (!IsPartShown(parts[i])) continue;
        m_lines.push_back(PartText(parts[i]));
        m_lineRects.emplace_back();
        m_parts.push_back(parts[i]);
    }
    LayoutLines();
    for (TPictureIO* arrow :
         {&m_scrollUpActive, &m_scrollUpInactive, &m_scrollDownActive, &m_scrollDownInactive}) {
        PlacePicture(*arrow);
    }
    UpdateScrollFlags();
}

bool TGDialog::IsPartShown(const TQuorvellanObject& part) const {
    if (!part.GetBool(DialogPartAvailable)) return false;
    const TQuorvellanObject condition = part.GetLink(DialogPartCondition);
    if (condition.IsEmpty()) return true;
    // Unequal means shown: a true condition shows the part unless negate is set, a false one only
    // when it is.
    return TTCondition(condition).Evaluate() != part.GetBool(DialogPartConditionNegate);
}

// The part's text up to its first pause tag, broken into lines at the area's width.
std::string TGDialog::PartText(const TQuorvellanObject& part) const {
    std::string text = TTText(part.GetLink(DialogPartText)).GetText();
    TextTags::ReplaceValueTags(text, *GetModel());
    // Without a "<p", find returns npos and substr keeps the whole text.
    text = TextTags::RestoreInserted(text.substr(0, text.find("<p")));
    std::vector<std::string> lines{text};
    if (TFontList* fonts = Fonts()) fonts->WrapLines(lines, m_area.width);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined += '\n';
        joined += lines[i];
    }
    return joined;
}

// Stacks the lines from the top of the area: with y 100, spacing 5 and heights 20 and 30 they
// start at 100 and 125. Only the inactive font is measured, so a line keeps its rectangle when
// highlighted.
void TGDialog::LayoutLines() {
    TFontList* fonts = Fonts();
    if (fonts) fonts->SelectFont(m_inactiveFont);
    int y = m_area.y;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const TTextExtent extent = fonts ? fonts->GetTextExtent(m_lines[i]) : TTextExtent{};
        m_lineRects[i] = {m_area.x, y, extent.width, extent.height};
        y = SaturatedAdd(y, SaturatedAdd(extent.height, m_lineSpacing));
    }
}

void TGDialog::UpdateScrollFlags() {
    m_canScrollUp = m_scrollOffset > 0;
    if (m_lineRects.empty()) {
        m_canScrollDown = false;
        return;
    }
    const TRect& last = m_lineRects.back();
    // A last line from 125 to 155 in an area ending at 150 can scroll; one ending exactly at 150
    // cannot.
    m_canScrollDown = int64_t{last.y} + last.height > int64_t{m_area.y} + m_area.height;
}

// A line cut by the top or bottom edge fails, and is then neither drawn nor selectable.
bool TGDialog::IsInsideArea(const TRect& rect) const {
    return rect.y >= m_area.y && int64_t{rect.y} + rect.height <= int64_t{m_area.y} + m_area.height;
}

void TGDialog::Draw() {
    if (!IsShown()) return;
    m_background.Draw(1.0f, kWhite);
    TFontList* fonts = Fonts();
    if (fonts) {
        for (size_t i = 0; i < m_lines.size(); ++i) {
            const TRect& rect = m_lineRects[i];
            if (!IsInsideArea(rect)) continue;
            const bool active = static_cast<int>(i) == m_selected && !m_hoverUp && !m_hoverDown;
            fonts->SelectFont(active ? m_activeFont : m_inactiveFont);
            fonts->DrawText(m_lines[i], 0, {rect.x, rect.y}, 1.0f);
        }
    }
    if (m_canScrollUp) (m_hoverUp ? m_scrollUpActive : m_scrollUpInactive).Draw(1.0f, kWhite);
    if (m_canScrollDown) {
        (m_hoverDown ? m_scrollDownActive : m_scrollDownInactive).Draw(1.0f, kWhite);
    }
}

void TGDialog::OnMouseMove(TPoint point) {
    m_selected = -1;
    // Tested before the area check returns, so that arrows placed outside the area react too.
    m_hoverUp = m_canScrollUp && Contains(m_scrollUpActive.GetLastDrawRect(), point);
    m_hoverDown = m_canScrollDown && Contains(m_scrollDownActive.GetLastDrawRect(), point);
    if (!Contains(m_area, point)) return;
    for (size_t i = 0; i < m_lineRects.size(); ++i) {
        if (Contains(m_lineRects[i], point) && IsInsideArea(m_lineRects[i])) {
            m_selected = static_cast<int>(i);
            return;
        }
    }
}

// The offset counts the lines moved above the top. Scrolling down shifts all rectangles by the
// height of the line at the offset plus the spacing, say 20 + 5; scrolling up takes the line
// before it and so undoes the same 25.
void TGDialog::Scroll(bool up) {
    const int count = static_cast<int>(m_lineRects.size());
    if (up && m_scrollOffset >= 1 && m_scrollOffset < count) {
        const int step = SaturatedAdd(m_lineRects[m_scrollOffset - 1].height, m_lineSpacing);
        for (TRect& rect : m_lineRects) rect.y = SaturatedAdd(rect.y, step);
        --m_scrollOffset;
    } else if (!up && m_scrollOffset < count) {
        const int step = SaturatedAdd(m_lineRects[m_scrollOffset].height, m_lineSpacing);
        for (TRect& rect : m_lineRects) rect.y = SaturatedSub(rect.y, step);
        ++m_scrollOffset;
    }
    UpdateScrollFlags();
}

void TGDialog::OnClick() {
    if (!IsShown()) return;
    if (m_hoverUp || m_hoverDown) {
        Scroll(m_hoverUp);
        return;
    }
    if (m_selected < 0 || m_selected >= static_cast<int>(m_parts.size())) return;
    // ChoosePart works on its own copy of the part, since its closing Reset clears m_parts.
    ChoosePart(m_parts[m_selected]);
}

// Parents without a character among them give an empty object, and the answer then gets no
// speaker.
TQuorvellanObject TGDialog::GetOwnerCharacter() const {
    TQuorvellanObject object = GetParent();
    if (object.IsEmpty()) return *this;
    for (; !object.IsEmpty(); object = object.GetParent()) {
        if (object.GetId().tableId == eCharacters) return object;
    }
    return {};
}
