#include "base/text.h"
#include "graphics/fonts/line_breaks.h"
#include "graphics/fonts/tc_font.h"

// The running width takes each letter's spacing and advance before the letter is looked at,
// so a line breaks at the letter that makes it reach the width, and every line but one of a
// single word stays narrower than the width. Line breaks themselves take no room. A break
// swallows any CR or LF that follows it, so two breaks in a row end one line only; texts of
// the games are laid out with that.
void TCFont::WrapText(std::string_view text, std::vector<std::string>& lines, int width) const {
    lines.clear();
    size_t lineStart = 0;
    size_t lastSpace = std::string_view::npos;
    int running = 0;
    char32_t previous = 0;
    for (size_t offset = 0; offset < text.size();) {
        const size_t at = offset;
        if (LineBreaks::IsBreak(text[at])) {
            lines.emplace_back(text.substr(lineStart, at - lineStart));
            offset = at + 1;
            if (offset < text.size() && LineBreaks::IsBreak(text[offset]))
                ++offset;
            lineStart = offset;
            lastSpace = std::string_view::npos;
            running = 0;
            continue;
        }
        const char32_t character = Text::DecodeCodePoint(text, offset);
        if (at > lineStart)
            running += GetKerning(character, previous);
        running += GetCharWidth(character);
        previous = character;
        if (width != -1 && running >= width && lastSpace != std::string_view::npos) {
            lines.emplace_back(text.substr(lineStart, lastSpace - lineStart));
            offset = lineStart = lastSpace + 1;
            lastSpace = std::string_view::npos;
            running = 0;
            continue;
        }
        if (character == U' ')
            lastSpace = at;
    }
    lines.emplace_back(text.substr(lineStart));
}
