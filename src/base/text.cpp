/*
 * Decodes, encodes, compares and parses UTF-8 text without using the locale. DecodeCodePoint is
 * the core: counting, indexing, conversion to UTF-16 and comparison all walk the text through it,
 * so they agree on how many characters a malformed text has. AppendCodePoint is its counterpart
 * and builds the result of FromUtf16. Case functions change ASCII letters only and leave other
 * bytes alone. No state is kept between calls.
 */
#include "base/text.h"

#include <algorithm>
#include <charconv>

namespace Text {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The count of leading one bits gives the length; 0 marks a byte that cannot start a sequence,
// such as a continuation byte.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

}  // namespace

// The offset must lie inside the text. It moves by at least one byte on each call, which is what
// ends the callers' loops.
char32_t DecodeCodePoint(std::string_view text, size_t& offset) {
    unsigned char lead = static_cast<unsigned char>(text[offset]);
    int length = SequenceLength(lead);
    // A sequence cut off by the end of the text costs one byte, and its remaining bytes are
    // decoded on their own.
    if (length == 0 || offset + length > text.size()) {
        ++offset;
        return kReplacement;
    }
    if (length == 1) {
        ++offset;
        return lead;
    }
    // The shift leaves the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // For C3 A9 the value starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    char32_t value = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        unsigned char byte = static_cast<unsigned char>(text[offset + i]);
        if (!IsContinuation(byte)) {
            // Only the lead byte is skipped, so a valid character after it survives: C3 41 gives
            // U+FFFD and then "A".
            ++offset;
            return kReplacement;
        }
        value = (value << 6) | (byte & 0x3F);
    }
    offset += length;
    return value;
}

void AppendCodePoint(std::string& text, char32_t cp) {
    // Surrogates and values above U+10FFFF have no UTF-8 form and are written as U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        text += char(cp);
    } else if (cp < 0x800) {
        text += char(0xC0 | (cp >> 6));
        text += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC is split into 4, 6 and 6 bits and gives E2 82 AC.
        text += char(0xE0 | (cp >> 12));
        text += char(0x80 | ((cp >> 6) & 0x3F));
        text += char(0x80 | (cp & 0x3F));
    } else {
        text += char(0xF0 | (cp >> 18));
        text += char(0x80 | ((cp >> 12) & 0x3F));
        text += char(0x80 | ((cp >> 6) & 0x3F));
        text += char(0x80 | (cp & 0x3F));
    }
}

size_t CodePointCount(std::string_view text) {
    size_t count = 0;
    for (size_t offset = 0; offset < text.size(); ++count) DecodeCodePoint(text, offset);
    return count;
}

size_t CodePointOffset(std::string_view text, size_t index) {
    size_t offset = 0;
    for (size_t i = 0; i < index && offset < text.size(); ++i) DecodeCodePoint(text, offset);
    return offset;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string result;
    // Enough for any text, since no character takes more UTF-16 units than it has UTF-8 bytes.
    result.reserve(text.size());
    for (size_t offset = 0; offset < text.size();) {
        char32_t cp = DecodeCodePoint(text, offset);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600: the upper ten bits give 0xD83D, the lower ten 0xDE00.
            cp -= 0x10000;
            result += char16_t(0xD800 + (cp >> 10));
            result += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            result += char16_t(cp);
        }
    }
    return result;
}

std::string FromUtf16(std::u16string_view text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        bool high = unit >= 0xD800 && unit <= 0xDBFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // The increment consumes the low surrogate, so the loop does not see it again.
            AppendCodePoint(result, 0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00));
        } else {
            // A surrogate without its partner also comes here, and AppendCodePoint turns it into
            // U+FFFD.
            AppendCodePoint(result, unit);
        }
    }
    return result;
}

std::string ToLowerAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = AsciiLower(c);
    return result;
}

std::string ToUpperAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = AsciiUpper(c);
    return result;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

int CompareUtf16(std::string_view a, std::string_view b) {
    // Equal leading bytes are skipped without decoding; characters are decoded only from the first
    // difference on.
    size_t common = std::min(a.size(), b.size());
    size_t at = 0;
    while (at < common && a[at] == b[at]) ++at;
    // When one text is the beginning of the other, the shorter sorts first.
    if (at == common) return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    while (at > 0 && IsContinuation(static_cast<unsigned char>(a[at]))) --at;
    size_t offsetA = at;
    size_t offsetB = at;
    // Different bytes can still be the same character: broken sequences all stand for
    // U+FFFD, so the walk goes on past them.
    while (offsetA < a.size() && offsetB < b.size()) {
        char32_t ca = DecodeCodePoint(a, offsetA);
        char32_t cb = DecodeCodePoint(b, offsetB);
        if (ca == cb) continue;
        // A character above U+FFFF is a surrogate pair in UTF-16, whose first unit (0xD800
        // to 0xDBFF) sorts below U+E000 to U+FFFF.
        bool supplementaryA = ca > 0xFFFF;
        bool supplementaryB = cb > 0xFFFF;
        if (supplementaryA != supplementaryB) {
            // Exactly one of the two is a pair. The single unit sorts first only below 0xD800:
            // U+0041 comes before U+1F600, but U+FF5E comes after it.
            char32_t single = supplementaryA ? cb : ca;
            bool singleFirst = single < 0xD800;
            return (singleFirst == supplementaryB) ? -1 : 1;
        }
        return ca < cb ? -1 : 1;
    }
    // All characters compared were equal, so the text with some left over sorts last.
    const bool restA = offsetA < a.size();
    const bool restB = offsetB < b.size();
    return restA == restB ? 0 : (restA ? 1 : -1);
}

std::string_view TrimBlanks(std::string_view text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

namespace {

// The whole text as a number, with an optional leading "+"; nullopt for anything else.
template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars takes a minus sign itself, so without this check "+-5" would be read as -5.
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    // Requiring the end of the text rejects "12 " and "12px"; a number out of range sets the error
    // and gives nullopt too.
    if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int64_t> ParseInteger(std::string_view text) { return ParseWhole<int64_t>(text); }

// from_chars also reads "inf" and "nan", so the result need not be finite.
std::optional<double> ParseDouble(std::string_view text) { return ParseWhole<double>(text); }

}  // namespace Text
