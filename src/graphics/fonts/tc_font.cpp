/*
 * Builds a font from its game object and measures text with it. The constructor pairs alphabet
 * letters with picture rectangles and reads the kerning; the measuring methods then add up glyph
 * widths and the gaps between neighbouring letters. LineWidth measures one line, GetTextExtent
 * splits a text into lines first, and GetLinesExtent stacks several such texts.
 */
#include "graphics/fonts/tc_font.h"

#include <algorithm>

#include "base/log.h"
#include "base/saturated_int.h"
#include "base/text.h"
#include "graphics/fonts/line_breaks.h"
#include "graphics/fonts/text_alignment.h"
#include "model/schema/game_schema_names.h"

TCFont::TCFont(const TQuorvellanObject& font)
    : TQuorvellanObject(font), m_picture(font.GetSprite(FontSprite), false) {
    MakeGlyphs();
    m_kerning.Parse(GetString(FontKerning), GetName(), GetId().objectId);
}

TCFont::~TCFont() = default;

// Letters pair the alphabet with the rectangles as far as both go. The space comes last, so
// a space of the alphabet is found first.
void TCFont::MakeGlyphs() {
    std::vector<TRect> letters;
    GetRects(FontLetters, letters);
    const std::string& alphabet = GetString(FontAlphabet);
    size_t offset = 0;
    for (size_t i = 0; i < letters.size() && offset < alphabet.size(); ++i) {
        const char32_t character = Text::DecodeCodePoint(alphabet, offset);
        m_glyphs.push_back({character, letters[i], letters[i].width});
    }
    // Counts letters, not bytes: a letter outside ASCII takes several bytes in UTF-8 but has one
    // rectangle.
    const size_t alphabetLength = Text::CodePointCount(alphabet);
    if (alphabetLength != letters.size()) {
        LogInfo(
            "Font \"%s\" (Id: %d): Number of font characters does not match with alphabet. "
            "Alphabet has %d characters, but there are %d characters in the font picture.",
            GetName(), GetId().objectId, int(alphabetLength), int(letters.size()));
    }
    if (letters.empty()) {
        LogInfo("Font '%s' (id: %d) does not have a single character.", GetName(),
                GetId().objectId);
    } else {
        m_height = letters.front().height;
    }
    // Added even when the font has no letters, so m_glyphs is not empty after construction and
    // GetGlyph can fall back on its front.
    m_glyphs.push_back({U' ', TRect{}, GetInt(FontSpaceWidth)});
}

const TGlyph& TCFont::GetGlyph(char32_t character) const {
    for (const TGlyph& glyph : m_glyphs) {
        if (glyph.character == character)
            return glyph;
    }
    // An unknown character gets the first letter's glyph, or the space when there are no letters.
    return m_glyphs.front();
}

int TCFont::GetKerning(char32_t character, char32_t previous) const {
    // A kerning value counts as pixels closer, hence the sign change: 3 gives -3. It replaces the
    // letter spacing rather than adding to it.
    if (std::optional<int> value = m_kerning.Find(character, previous))
        return SaturatedSub(0, *value);
    return GetInt(FontLetterSpacing);
}

int TCFont::GetLineHeight() const {
    return SaturatedAdd(GetInt(VerticalLetterSpacing), m_height);
}

// A position from the game can lie at the end of the int range: the offset saturates.
int TCFont::AlignOffset(int mode, int x, int width, int blockWidth) {
    // The sums are made in 64 bits and saturated at the end. For x = 100, width = 41 and
    // blockWidth = 80, right gives 59, centered 80, left with center position 60, right with
    // center position 99 and centered with left position 119.
    const int64_t at = x;
    switch (mode) {
        case eAlignLeft:
            return x;
        case eAlignRight:
            return SaturateToInt32(at - width);
        case eAlignCentered:
            return SaturateToInt32(at - (width >> 1));
        case eAlignLeftWithCenterPos:
            return SaturateToInt32(at - (blockWidth >> 1));
        case eAlignRightWithCenterPos:
            return SaturateToInt32(at + (blockWidth >> 1) - width);
        case eAlignCenteredWithLeftPos:
            return SaturateToInt32(at + ((int64_t{blockWidth} - width) >> 1));
        default:
            return 0;
    }
}

int TCFont::LineWidth(std::string_view line) const {
    int width = 0;
    char32_t previous = 0;
    for (size_t offset = 0; offset < line.size();) {
        // Taken before DecodeCodePoint moves offset. A gap is added only between two letters:
        // widths 10 and 12 with kerning 3 give 10 - 3 + 12 = 19.
        const bool first = offset == 0;
        const char32_t character = Text::DecodeCodePoint(line, offset);
        if (!first)
            width += GetKerning(character, previous);
        width += GetCharWidth(character);
        previous = character;
    }
    return width;
}

TTextExtent TCFont::GetTextExtent(std::string_view text) const {
    const std::vector<std::string_view> lines = LineBreaks::Split(text);
    // The spacing lies only between lines: with height 10 and spacing 2, three lines take 10 + 2 *
    // 12 = 34. An empty text is one line of full height.
    TTextExtent extent{0, m_height + int(lines.size() - 1) * GetLineHeight()};
    for (std::string_view line : lines) extent.width = std::max(extent.width, LineWidth(line));
    return extent;
}

TTextExtent TCFont::GetLinesExtent(const std::vector<std::string>& lines) const {
    TTextExtent extent;
    for (size_t i = 0; i < lines.size(); ++i) {
        const TTextExtent line = GetTextExtent(lines[i]);
        extent.width = std::max(extent.width, line.width);
        extent.height += line.height + (i > 0 ? GetInt(VerticalLetterSpacing) : 0);
    }
    return extent;
}

void TCFont::WrapToLineWidth(std::string_view text, std::vector<std::string>& lines) const {
    WrapText(text, lines, GetBool(FontAutoLineBreak) ? GetInt(FontLineWidth) : -1);
}
