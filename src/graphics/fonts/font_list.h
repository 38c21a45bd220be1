#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/fonts/tc_font.h"

class TQuorvellanObjectList;

// Every font of the game, with the current font through which the rest of the program
// measures, wraps and draws its texts. Without a current font nothing is drawn and texts
// measure {0, 0}.
class TFontList {
public:
    TFontList() = default;
    ~TFontList();
    TFontList(const TFontList&) = delete;
    TFontList& operator=(const TFontList&) = delete;

    // One font per Fonts object, appended in list order.
    void LoadFonts(const TQuorvellanObjectList& fonts);
    // The first font of that Fonts object, or no current font.
    void SelectFont(const TQuorvellanObject& font);
    // A negative index selects the last font, one at or past the count is taken modulo the
    // count; the index selected is written back. Without fonts nothing changes.
    void SelectFontByIndex(int& index);
    int GetFontCount() const { return int(m_fonts.size()); }

    TTextExtent GetTextExtent(std::string_view text) const;
    TTextExtent GetLinesExtent(const std::vector<std::string>& lines) const;
    int GetLineHeight() const;
    void DrawText(std::string_view text, int alignment, TPoint position, float alpha);
    void DrawLines(const std::vector<std::string>& lines, const std::vector<TTextExtent>& extents,
                   int alignment, TPoint position, float alpha);
    // The text cut at the current font's line width; no lines without a current font.
    void WrapText(std::string_view text, std::vector<std::string>& lines) const;
    // Each line that wraps into several at `width` is replaced where it stands by them.
    void WrapLines(std::vector<std::string>& lines, int width) const;

private:
    static constexpr size_t kNoFont = size_t(-1);

    TCFont* Current() const { return m_current == kNoFont ? nullptr : m_fonts[m_current].get(); }

    std::vector<std::unique_ptr<TCFont>> m_fonts;
    size_t m_current = kNoFont;
};
