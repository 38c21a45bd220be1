#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "graphics/fonts/font_kerning.h"
#include "graphics/pictures/picture_io.h"
#include "model/core/quorvellan_object.h"

// One letter of a font: the character it shows, its rectangle in the font picture and how
// far the pen moves after it.
struct TGlyph {
    char32_t character = 0;
    TRect rect;
    int advance = 0;
};

struct TTextExtent {
    int width = 0;
    int height = 0;
    bool operator==(const TTextExtent&) const = default;
};

// A bitmap font of the Fonts table: its letters are rectangles of the font picture, named in
// order by the font's alphabet. It measures, wraps and draws texts, counting letters in code
// points; a letter the font lacks is shown as its first letter. The spacing fields are read
// from the font's object whenever they are used.
class TCFont : public TQuorvellanObject {
public:
    explicit TCFont(const TQuorvellanObject& font);
    ~TCFont() override;

    const TGlyph& GetGlyph(char32_t character) const;
    int GetCharWidth(char32_t character) const { return GetGlyph(character).advance; }
    // The space between a letter and the one before it: the letter spacing, or where a
    // kerning pair names them, minus the pair's value instead.
    int GetKerning(char32_t character, char32_t previous) const;
    int GetLineHeight() const;
    int GetHeight() const { return m_height; }
    // The x at which a line of `width` starts, for an alignment mode (TTextAlignment) and a
    // block of lines `blockWidth` wide.
    static int AlignOffset(int mode, int x, int width, int blockWidth);

    // A line break is a CR or an LF; CR LF and LF CR count as one.
    TTextExtent GetTextExtent(std::string_view text) const;
    TTextExtent GetLinesExtent(const std::vector<std::string>& lines) const;

    // Cuts the text into lines at its line breaks and, once a line reaches `width` (-1: no
    // limit), at its last space, which is dropped. A word wider than the width stays whole.
    void WrapText(std::string_view text, std::vector<std::string>& lines, int width) const;
    // WrapText at the font's line width when it breaks lines by itself, else at line breaks
    // only.
    void WrapToLineWidth(std::string_view text, std::vector<std::string>& lines) const;

    // Positions are in the current paint control's coordinates; the first line's top is at
    // the position's y.
    void DrawText(std::string_view text, int alignment, TPoint position, float alpha);
    void DrawLines(const std::vector<std::string>& lines, const std::vector<TTextExtent>& extents,
                   int alignment, TPoint position, float alpha);

private:
    void MakeGlyphs();
    // Width of a text without line breaks.
    int LineWidth(std::string_view line) const;
    // Draws a text without line breaks with its left edge at x.
    void DrawLine(std::string_view line, int x, int y, float alpha);

    TPictureIO m_picture;
    std::vector<TGlyph> m_glyphs;
    int m_height = 0;
    TFontKerning m_kerning;
};
