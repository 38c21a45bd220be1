/*
 * Checks the text helpers on UTF-8 strings: counting and finding code points, converting to UTF-16
 * and back, parsing numbers, and comparing with and without letter case. Tables hold the cases
 * where many inputs share one check. The ordering test also works as a cross-check, since it
 * measures the direct comparison against a comparison of the converted strings.
 */
#include "base/text.h"

#include <gtest/gtest.h>

TEST(TextTest, CountsCodePointsNotBytes) {
    EXPECT_EQ(Text::CodePointCount(""), 0u);
    EXPECT_EQ(Text::CodePointCount("abc"), 3u);
    EXPECT_EQ(Text::CodePointCount("Grüße"), 5u);
    EXPECT_EQ(Text::CodePointCount("日本"), 2u);
    EXPECT_EQ(Text::CodePointCount("\xF0\x9F\x98\x80x"), 2u);
    // A cut sequence counts as one replacement character per broken byte, never past the end.
    EXPECT_EQ(Text::CodePointCount("a\xC3"), 2u);
    // The offset is in bytes: G and r take one each and ü takes two, so the fourth character
    // starts at byte 4.
    EXPECT_EQ(Text::CodePointOffset("Grüße", 3), 4u);
    // An index past the end gives the text's length.
    EXPECT_EQ(Text::CodePointOffset("ab", 9), 2u);
}

TEST(TextTest, Utf16RoundTripKeepsSurrogatePairs) {
    std::string text = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80";
    std::u16string units = Text::ToUtf16(text);
    // The first three characters take one unit each and U+1F600 takes two: 0x1F600 less 0x10000 is
    // 0xF600, whose upper ten bits give 0xD83D and lower ten 0xDE00.
    ASSERT_EQ(units.size(), 5u);
    EXPECT_EQ(units[3], 0xD83D);
    EXPECT_EQ(units[4], 0xDE00);
    EXPECT_EQ(Text::FromUtf16(units), text);
    // A lone surrogate becomes the replacement character instead of invalid UTF-8.
    EXPECT_EQ(Text::FromUtf16(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(TextTest, NumbersParseWholeTextOnly) {
    struct Case {
        const char* text;
        bool ok;
        int64_t value;
    } cases[] = {{"42", true, 42}, {"-5", true, -5}, {"+7", true, 7}, {"", false, 0},
                 {"4x", false, 0}, {" 4", false, 0}, {"+-5", false, 0}, {"99999999999", true, 99999999999}};
    for (const Case& c : cases) {
        auto value = Text::ParseInteger(c.text);
        EXPECT_EQ(value.has_value(), c.ok) << c.text;
        // A wrongly refused number has already failed above; the check on value keeps the empty
        // optional from being read.
        if (c.ok && value) {
            EXPECT_EQ(*value, c.value) << c.text;
        }
    }
    ASSERT_TRUE(Text::ParseDouble("1.5"));
    EXPECT_DOUBLE_EQ(*Text::ParseDouble("1.5"), 1.5);
    EXPECT_FALSE(Text::ParseDouble("1,5"));
}

TEST(TextTest, CaseInsensitiveComparesAsciiOnly) {
    EXPECT_TRUE(Text::EqualsNoCase("MusicVolume", "musicvolume"));
    EXPECT_FALSE(Text::EqualsNoCase("abc", "abcd"));
    EXPECT_TRUE(Text::StartsWithNoCase("SPEECHVOLUME = 3", "speechvolume"));
    EXPECT_EQ(Text::TrimBlanks("  a b \r\n"), "a b");
}

TEST(TextTest, ComparesInUtf16CodeUnitOrder) {
    // U+00E9, U+FF21 (above the surrogates) and U+1F600 (a surrogate pair in UTF-16).
    const std::string e = "\xC3\xA9", fullWidthA = "\xEF\xBC\xA1", smiley = "\xF0\x9F\x98\x80";
    struct Case {
        std::string a, b;
        int sign;
    } cases[] = {
        {"abc", "abc", 0},          {"ab", "abc", -1},           {"abd", "abc", 1},
        {"a" + e, "a" + smiley, -1}, {"a" + smiley, "a" + fullWidthA, -1},
        {fullWidthA, smiley, 1},    {"x" + e + "b", "x" + e + "a", 1},
        // Broken sequences are U+FFFD each: the texts differ where the characters do.
        {"\xFF\xFF" "bc", "\x9D\xDF\xFF", -1}, {"\xFF" "b", "\x9D" "c", -1},
        {"\xFF" "b", "\x9D" "b", 0},      {"\xFF", "\x9D" "a", -1},
    };
    for (const Case& c : cases) {
        int result = Text::CompareUtf16(c.a, c.b);
        // Just the sign counts, so the comparison may return any positive or negative number.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " / " << c.b;
        // Byte order would put U+1F600 (F0...) after U+FF21 (EF...), but its first unit 0xD83D is
        // below 0xFF21, so it sorts first.
        std::u16string a = Text::ToUtf16(c.a), b = Text::ToUtf16(c.b);
        EXPECT_EQ((a > b) - (a < b), c.sign) << "against the UTF-16 oracle";
    }
}
