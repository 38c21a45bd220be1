/*
 * Parses a font's kerning text into a map and looks values up in it. Parse cuts the text at each |
 * and hands the parts to AddPart, which stores one key at a time; a false from AddPart empties the
 * map. Find then tries the pair and after it the single letter.
 */
#include "graphics/fonts/font_kerning.h"

#include <vector>

#include "base/log.h"
#include "base/text.h"

namespace {

// Every piece between separators, empty ones included.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1) {
        pieces.push_back(text.substr(start, at - start));
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::u32string CodePoints(std::string_view text) {
    std::u32string letters;
    // DecodeCodePoint moves offset past the letter it reads; the loop relies on that to end.
    for (size_t offset = 0; offset < text.size();) {
        letters.push_back(Text::DecodeCodePoint(text, offset));
    }
    return letters;
}

}  // namespace

TFontKerning::TFontKerning() : m_pairs(100) {}

void TFontKerning::Parse(std::string_view text, const std::string& fontName, int fontId) {
    m_pairs.clear();
    if (text.empty())
        return;
    for (std::string_view part : Split(text, '|')) {
        if (!AddPart(part, fontName, fontId)) {
            LogWarning("Invalid kerning for font '%s' (id: %d). Kerning is ignored.", fontName,
                       fontId);
            m_pairs.clear();
            return;
        }
    }
}

bool TFontKerning::AddPart(std::string_view part, const std::string& fontName, int fontId) {
    const std::vector<std::string_view> pieces = Split(part, '=');
    // "AV=3|" has an empty last part, which splits into one piece, so even its valid pair is
    // dropped.
    if (pieces.size() != 2)
        return false;
    const std::u32string key = CodePoints(pieces[0]);
    const std::optional<int64_t> value = Text::ParseInteger(pieces[1]);
    // The cast finds values outside int: 5000000000 becomes 705032704, differs and is skipped.
    if (key.empty() || key.size() > 2 || !value || *value != int(*value)) {
        LogWarning("Invalid kerning value in font '%s' (id: %d) for '%s'.", fontName, fontId,
                   std::string(part));
        return true;
    }
    m_pairs[key] = int(*value);
    return true;
}

std::optional<int> TFontKerning::Find(char32_t letter, char32_t previous) const {
    // With "AV=3|A=1", V after A gives 3, X after A gives 1 and A after V gives nothing.
    if (auto pair = m_pairs.find(std::u32string{previous, letter}); pair != m_pairs.end()) {
        return pair->second;
    }
    if (auto single = m_pairs.find(std::u32string{previous}); single != m_pairs.end()) {
        return single->second;
    }
    return std::nullopt;
}
