#pragma once

#include <string>
#include <string_view>

class TQuorvellan;

// The tags inside the texts of the game: value tags ("<v=Name>", "<vi=Name>", "<vs=Name>")
// insert the current values of the game's Values objects, "<br/>" breaks the line and the
// pause tags ("<p...>") cut a text into parts.
namespace TextTags {

enum TValueTagResult {
    eValueTagsReplaced,
    eValueTagInvalid,
    // The values name each other (or themselves) without end.
    eValueTagsEndless,
};

// Replaces every value tag of the text. A value's own text is inserted as plain text: a "<"
// in it never starts a pause tag or a line break (it is held as kInsertedLess until the text
// is shown), only the value tags it holds are replaced in turn. A name that no Values object
// has gives "'?'". On failure the text keeps what was replaced so far.
TValueTagResult ReplaceValueTags(std::string& text, const TQuorvellan& model);

// The text as it is drawn: "<br/>" becomes "\n" and inserted "<" come back.
std::string ToDisplay(std::string_view text);
// Only the inserted "<" come back (for texts that keep their "<br/>").
std::string RestoreInserted(std::string_view text);

// Stands for a "<" that came from a value (a private-use character).
inline constexpr std::string_view kInsertedLess = "\xEE\x80\x80";

}  // namespace TextTags
