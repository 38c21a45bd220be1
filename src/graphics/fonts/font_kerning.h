#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// A font's kerning pairs, read from text such as "AV=3|T=1": the pair A followed by V moves
// 3 pixels closer, and every letter after a T 1 pixel. Keys are one or two letters (code
// points).
class TFontKerning {
public:
    TFontKerning();

    // Replaces the pairs by those of the text; problems are logged with the font's name and
    // id. A part without exactly one "=" makes the whole kerning invalid (no pair is kept);
    // a part with a bad key or value is skipped.
    void Parse(std::string_view text, const std::string& fontName, int fontId);

    // The value of the two-letter key previous + letter, else of the one-letter key previous.
    std::optional<int> Find(char32_t letter, char32_t previous) const;

private:
    // False when the part does not split into a key and a value.
    bool AddPart(std::string_view part, const std::string& fontName, int fontId);

    std::unordered_map<std::u32string, int> m_pairs;
};
