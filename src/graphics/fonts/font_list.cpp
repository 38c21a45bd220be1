/*
 * Owns the loaded fonts and forwards measuring, wrapping and drawing to the one selected. The
 * selection is an index into m_fonts, so appending more fonts leaves it valid. The forwarding
 * methods check for a current font first, so callers may use the list before a font is loaded or
 * selected.
 */
#include "graphics/fonts/font_list.h"

#include "model/core/quorvellan_object_list.h"

TFontList::~TFontList() = default;

void TFontList::LoadFonts(const TQuorvellanObjectList& fonts) {
    for (size_t i = 0; i < fonts.Count(); ++i) {
        m_fonts.push_back(std::make_unique<TCFont>(fonts[i]));
    }
}

void TFontList::SelectFont(const TQuorvellanObject& font) {
    // Reset first, so a font that is not found leaves no selection instead of the former one.
    m_current = kNoFont;
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        if (*m_fonts[i] == font) {
            m_current = i;
            return;
        }
    }
}

void TFontList::SelectFontByIndex(int& index) {
    if (m_fonts.empty())
        return;
    const int count = int(m_fonts.size());
    // With three fonts, -5 becomes 2 and 7 becomes 1.
    if (index < 0)
        index = count - 1;
    if (index >= count)
        index %= count;
    m_current = size_t(index);
}

TTextExtent TFontList::GetTextExtent(std::string_view text) const {
    return Current() ? Current()->GetTextExtent(text) : TTextExtent{};
}

TTextExtent TFontList::GetLinesExtent(const std::vector<std::string>& lines) const {
    return Current() ? Current()->GetLinesExtent(lines) : TTextExtent{};
}

int TFontList::GetLineHeight() const {
    return Current() ? Current()->GetLineHeight() : 0;
}

void TFontList::DrawText(std::string_view text, int alignment, TPoint position, float alpha) {
    if (Current() && !text.empty())
        Current()->DrawText(text, alignment, position, alpha);
}

void TFontList::DrawLines(const std::vector<std::string>& lines,
                          const std::vector<TTextExtent>& extents, int alignment, TPoint position,
                          float alpha) {
    if (Current())
        Current()->DrawLines(lines, extents, alignment, position, alpha);
}

void TFontList::WrapText(std::string_view text, std::vector<std::string>& lines) const {
    // Cleared before the check, so lines of an earlier call do not stay when there is no font.
    lines.clear();
    if (Current())
        Current()->WrapToLineWidth(text, lines);
}

void TFontList::WrapLines(std::vector<std::string>& lines, int width) const {
    if (!Current())
        return;
    std::vector<std::string> wrapped;
    for (size_t i = 0; i < lines.size(); ++i) {
        Current()->WrapText(lines[i], wrapped, width);
        if (wrapped.size() < 2)
            continue;
        lines.erase(lines.begin() + i);
        lines.insert(lines.begin() + i, wrapped.begin(), wrapped.end());
        // Jumps to the last inserted piece, so the pieces are not wrapped again: a line at 1 cut
        // into three fills 1 to 3, i becomes 3 and the loop goes on at 4.
        i += wrapped.size() - 1;
    }
}
