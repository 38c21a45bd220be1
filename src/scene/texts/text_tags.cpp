/*
 * Fills the value tags of a text from the model and prepares texts for drawing. Replacement works
 * in place on the first value tag left, so tags brought in by a string value are met by the same
 * loop. A "<" from a value travels as kInsertedLess until ToDisplay or RestoreInserted brings it
 * back, so cutting at pause tags has to come before them.
 */
#include "scene/texts/text_tags.h"

#include <fmt/format.h>

#include "base/log.h"
#include "model/core/quorvellan_object.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"

namespace {

// Far more tags than any text of a game holds; reaching it means that values name each
// other in a circle, which would otherwise grow the text for ever.
constexpr int kMaxValueReplacements = 1000;
// The count alone does not bound memory: a value of 10,000 characters that names itself would add
// about 10 MB in 1000 rounds.
constexpr size_t kMaxReplacedSize = 1 << 20;

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search goes on behind the inserted text, so a replacement is not searched again. An
    // empty search text would match at every offset and never end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A value's text as it goes into another text: its value tags stay tags, every other "<"
// is held as plain text.
std::string Inserted(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        // A "<" at the very end of the value is held too, or it could form a tag with a "v" that
        // follows in the outer text.
        if (value[i] == '<' && !(i + 1 < value.size() && value[i + 1] == 'v')) {
            out += TextTags::kInsertedLess;
        } else {
            out += value[i];
        }
    }
    return out;
}

struct TValueTag {
    bool isString = false;
    std::string name;
    size_t end = 0;  // the offset after ">"
};

bool ParseValueTag(std::string_view text, size_t at, TValueTag& tag) {
    const size_t close = text.find('>', at);
    if (close == std::string::npos) return false;
    size_t nameStart = 0;
    if (at + 2 < text.size() && text[at + 2] == '=') {
        nameStart = at + 3;
    } else if (text.size() - at >= 6 && (text[at + 2] == 'i' || text[at + 2] == 's') &&
               text[at + 3] == '=') {
        tag.isString = text[at + 2] == 's';
        nameStart = at + 4;
    } else {
        return false;
    }
    if (nameStart > close) return false;
    tag.name = std::string(text.substr(nameStart, close - nameStart));
    tag.end = close + 1;
    return true;
}

std::string ValueText(const TValueTag& tag, const TQuorvellan& model) {
    TQuorvellanObject value;
    if (!model.FindObjectByName(tag.name, eValues, value) || value.IsEmpty()) return "'?'";
    if (tag.isString) return Inserted(value.GetString(ValueString));
    return fmt::format("{}", value.GetInt(ValueInt));
}

}  // namespace

namespace TextTags {

TValueTagResult ReplaceValueTags(std::string& text, const TQuorvellan& model) {
    const std::string original = text;
    for (int count = 0;; ++count) {
        const size_t at = text.find("<v");
        if (at == std::string::npos) return eValueTagsReplaced;
        // Tested only while a tag is left, so a text that needs exactly 1000 replacements still
        // succeeds.
        if (count == kMaxValueReplacements || text.size() > kMaxReplacedSize) {
            LogWarning("Value tags in text '%s' name each other without end.", original);
            return eValueTagsEndless;
        }
        TValueTag tag;
        if (!ParseValueTag(text, at, tag)) return eValueTagInvalid;
        text.replace(at, tag.end - at, ValueText(tag, model));
    }
}

std::string ToDisplay(std::string_view text) {
    std::string shown(text);
    // Breaks come first: with the inserted "<" restored earlier, a break tag spelled out in a
    // value would become a line break.
    ReplaceAll(shown, "<br/>", "\n");
    ReplaceAll(shown, kInsertedLess, "<");
    return shown;
}

std::string RestoreInserted(std::string_view text) {
    std::string shown(text);
    ReplaceAll(shown, kInsertedLess, "<");
    return shown;
}

}  // namespace TextTags
