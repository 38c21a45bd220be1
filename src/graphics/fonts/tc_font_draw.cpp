#include <algorithm>

#include "base/saturated_int.h"
#include "base/text.h"
#include "graphics/fonts/line_breaks.h"
#include "graphics/fonts/tc_font.h"
#include "graphics/fonts/text_alignment.h"

namespace {

constexpr int kWhite = 0xFFFFFF;

}  // namespace

// Each letter is the font picture's part of that letter, placed with its top left at the
// pen; spaces only move the pen.
void TCFont::DrawLine(std::string_view line, int x, int y, float alpha) {
    char32_t previous = 0;
    for (size_t offset = 0; offset < line.size();) {
        const bool first = offset == 0;
        const char32_t character = Text::DecodeCodePoint(line, offset);
        const TGlyph& glyph = GetGlyph(character);
        if (!first)
            x = SaturatedAdd(x, GetKerning(character, previous));
        if (character != U' ') {
            m_picture.SetPosition({x, y}, 0);
            m_picture.DrawPart(glyph.rect, alpha, kWhite);
        }
        x = SaturatedAdd(x, glyph.advance);
        previous = character;
    }
}

void TCFont::DrawLines(const std::vector<std::string>& lines,
                       const std::vector<TTextExtent>& extents, int alignment, TPoint position,
                       float alpha) {
    int blockWidth = 0;
    for (const TTextExtent& extent : extents) blockWidth = std::max(blockWidth, extent.width);
    int y = position.y;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int width = i < extents.size() ? extents[i].width : 0;
        DrawLine(lines[i], AlignOffset(alignment, position.x, width, blockWidth), y, alpha);
        y = SaturatedAdd(y, GetLineHeight());
    }
}

// Every line is aligned with its own width, the lines being split at the same breaks as
// they are drawn (a text from the game's XML has lone LFs).
void TCFont::DrawText(std::string_view text, int alignment, TPoint position, float alpha) {
    const std::vector<std::string_view> lines = LineBreaks::Split(text);
    std::vector<int> widths(lines.size(), 0);
    int blockWidth = 0;
    if (alignment != eAlignLeft) {
        for (size_t i = 0; i < lines.size(); ++i) {
            widths[i] = LineWidth(lines[i]);
            blockWidth = std::max(blockWidth, widths[i]);
        }
    }
    int y = position.y;
    for (size_t i = 0; i < lines.size(); ++i) {
        DrawLine(lines[i], AlignOffset(alignment, position.x, widths[i], blockWidth), y, alpha);
        y = SaturatedAdd(y, GetLineHeight());
    }
}
