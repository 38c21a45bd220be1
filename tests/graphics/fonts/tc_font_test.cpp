/*
 * Checks the numbers a single font works with, without drawing: extents, kerning, letter widths,
 * alignment offsets and the lines a text wraps to. A test fills a TTestFont, turns it into a
 * database object and constructs a TCFont from that, so the reading of the object's fields and the
 * warnings logged on the way are covered too. MetricsFont has uneven widths to tell the letters
 * apart, while WrapFont has even ones, so that the place of a wrap can be read off in steps of 10.
 */
#include "graphics/fonts/tc_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "font_test_support.h"
#include "graphics/fonts/text_alignment.h"
#include "support/captured_log.h"

namespace {

// Letters of different widths, "é" taking two bytes in UTF-8.
TTestFont MetricsFont() {
    TTestFont font;
    font.alphabet = "ABCé";
    font.widths = {5, 6, 7, 8};
    font.letterSpacing = 1;
    font.lineSpacing = 2;
    font.spaceWidth = 4;
    return font;
}

class TCFontTest : public ::testing::Test {
protected:
    TCFont Font(const TTestFont& font) { return TCFont(MakeFontObject(m_db, font)); }

    TGameTestDatabase m_db;
};

TEST_F(TCFontTest, TextsMeasureByLettersSpacingAndLineBreaks) {
    // The spacing goes between neighbours and not after the last letter: "A B" is 5 + 1 + 4 + 1 +
    // 6 = 17. A further line adds 10 + 2 to the height, also when it is empty, so "AB\n" is 22
    // high. "\r\n" and "\n\r" are one break, but the same character twice is two.
    struct Case {
        const char* text;
        TTextExtent extent;
    } cases[] = {
        {"", {0, 10}},       {"A", {5, 10}},      {"AB", {12, 10}},    {"A B", {17, 10}},
        {"Aé", {14, 10}},  // one letter of two bytes
        {"AX", {11, 10}},  // a letter the font lacks is its first letter
        {"A\nBB", {13, 22}}, {"A\r\nB", {6, 22}}, {"A\n\rB", {6, 22}}, {"A\rB", {6, 22}},
        {"A\n\nB", {6, 34}}, {"A\r\rB", {6, 34}}, {"AB\n", {12, 22}},
    };
    TCFont font = Font(MetricsFont());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(font.GetTextExtent(c.text), c.extent);
    }
    EXPECT_EQ(font.GetLineHeight(), 12);
    EXPECT_EQ(font.GetLinesExtent({"A", "BB"}), (TTextExtent{13, 22}));
    // An empty entry still takes a line's height, 3 x 10 + 2 x 2 = 34. No entries at all measure 0
    // high, unlike the empty text above, which counts as one line of 10.
    EXPECT_EQ(font.GetLinesExtent({"A", "", "C"}), (TTextExtent{7, 34}));
    EXPECT_EQ(font.GetLinesExtent({}), (TTextExtent{0, 0}));
}

TEST_F(TCFontTest, KerningReplacesTheLetterSpacingOfItsPairs) {
    // Lists the letters in reading order, while GetKerning takes the later letter first. The
    // spacing is the kerning value negated, or the font's letter spacing of 1 where no pair
    // matches.
    struct Pair {
        char32_t previous;
        char32_t letter;
        int spacing;
    };
    // A key of one letter applies before whatever follows it, so "C=2" gives -2 for both CA and
    // CB. An entry without exactly one '=' discards the whole kerning text, and even the valid
    // "AB=3" falls back to 1. A bad key or value costs just its own entry: "C=2" still works after
    // "ABC=2" or "A=x".
    struct Case {
        const char* kerning;
        std::vector<Pair> pairs;
        std::vector<std::string> log;
    } cases[] = {
        {"AB=3|C=2", {{U'A', U'B', -3}, {U'C', U'A', -2}, {U'C', U'B', -2}, {U'B', U'A', 1}}, {}},
        {"AB=-2", {{U'A', U'B', 2}, {U'A', U'C', 1}}, {}},
        {"Aé=4", {{U'A', U'é', -4}, {U'é', U'A', 1}}, {}},
        {"AB=3|C2",
         {{U'A', U'B', 1}, {U'C', U'A', 1}},
         {"Warning: Invalid kerning for font 'Test' (id: 0). Kerning is ignored."}},
        {"AB=3|A=1=2",
         {{U'A', U'B', 1}},
         {"Warning: Invalid kerning for font 'Test' (id: 0). Kerning is ignored."}},
        {"ABC=2|C=2",
         {{U'C', U'A', -2}, {U'A', U'B', 1}},
         {"Warning: Invalid kerning value in font 'Test' (id: 0) for 'ABC=2'."}},
        {"A=x|=3|C=2",
         {{U'C', U'A', -2}, {U'A', U'B', 1}},
         {"Warning: Invalid kerning value in font 'Test' (id: 0) for 'A=x'.",
          "Warning: Invalid kerning value in font 'Test' (id: 0) for '=3'."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kerning);
        // A new database for each case lets the font object have the id 0 that the expected
        // messages quote.
        TGameTestDatabase db;
        TTestFont spec = MetricsFont();
        spec.kerning = c.kerning;
        // The log has to be captured before the font is constructed, because the constructor is
        // what reads the kerning and warns.
        TCapturedLog log;
        TCFont font(MakeFontObject(db, spec));
        EXPECT_EQ(log.Lines(), c.log);
        for (const Pair& pair : c.pairs) {
            EXPECT_EQ(font.GetKerning(pair.letter, pair.previous), pair.spacing)
                << char(pair.previous) << " then " << char(pair.letter);
        }
    }
}

TEST_F(TCFontTest, KernedTextsMeasureWithTheirPairs) {
    TTestFont spec = MetricsFont();
    spec.kerning = "AB=3|C=2";
    TCFont font = Font(spec);
    // 5 - 3 + 6 = 8 for AB and 7 - 2 + 6 = 11 for CB; BA has no pair of its own and keeps the
    // spacing, 6 + 1 + 5 = 12.
    EXPECT_EQ(font.GetTextExtent("AB").width, 8);
    EXPECT_EQ(font.GetTextExtent("CB").width, 11);
    EXPECT_EQ(font.GetTextExtent("BA").width, 12);
    EXPECT_EQ(font.GetTextExtent("A\nB").width, 6) << "no pair across a line break";
}

TEST_F(TCFontTest, AlphabetAndLettersThatDisagreeKeepWhatPairs) {
    // Letters and rectangles pair up from the start until the shorter list ends, and a letter left
    // over advances like the first one, here 5. In "A B" the space is an ordinary letter with the
    // second width, 9, which takes precedence over the font's space width of 4, and B gets the
    // third width, 7. With no letters there is no first one to fall back on, so everything
    // advances by the space width.
    struct Case {
        const char* alphabet;
        std::vector<int> widths;
        std::vector<std::string> log;
        int height;
        // Advances of A, B, C and the space.
        std::vector<int> advances;
    } cases[] = {
        {"ABC",
         {5, 6},
         {"Font \"Test\" (Id: 0): Number of font characters does not match with alphabet. "
          "Alphabet has 3 characters, but there are 2 characters in the font picture."},
         10,
         {5, 6, 5, 4}},
        {"AB",
         {5, 6, 7},
         {"Font \"Test\" (Id: 0): Number of font characters does not match with alphabet. "
          "Alphabet has 2 characters, but there are 3 characters in the font picture."},
         10,
         {5, 6, 5, 4}},
        {"A B", {5, 9, 7}, {}, 10, {5, 7, 5, 9}},  // the alphabet's own space wins
        {"", {}, {"Font 'Test' (id: 0) does not have a single character."}, 0, {4, 4, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alphabet);
        TGameTestDatabase db;
        TTestFont spec = MetricsFont();
        spec.alphabet = c.alphabet;
        spec.widths = c.widths;
        TCapturedLog log;
        TCFont font(MakeFontObject(db, spec));
        EXPECT_EQ(log.Lines(), c.log);
        EXPECT_EQ(font.GetHeight(), c.height);
        EXPECT_EQ((std::vector<int>{font.GetCharWidth(U'A'), font.GetCharWidth(U'B'),
                                    font.GetCharWidth(U'C'), font.GetCharWidth(U' ')}),
                  c.advances);
    }
}

TEST_F(TCFontTest, WideLettersAndSpacesAdvanceByTheirWholeWidth) {
    TTestFont spec = MetricsFont();
    // 200 and the space's 150 are above 127, so an advance kept in a signed byte would come out
    // negative.
    spec.widths = {200, 6, 7, 8};
    spec.spaceWidth = 150;
    TCFont font = Font(spec);
    EXPECT_EQ(font.GetTextExtent("A A").width, 200 + 1 + 150 + 1 + 200);
}

TEST_F(TCFontTest, AlignmentPlacesALineInItsBlock) {
    // The position is 100 throughout. The first three modes ignore the block width: a centred line
    // of 41 starts at 100 - 20 = 80. The others place the block first and then the line in it:
    // eAlignRightWithCenterPos ends the block at 100 + 50, so a line of 40 starts at 110. An
    // unknown mode gives 0, not the position.
    struct Case {
        int mode;
        int width;
        int blockWidth;
        int x;
    } cases[] = {
        {eAlignLeft, 40, 100, 100},
        {eAlignRight, 40, 100, 60},
        {eAlignCentered, 40, 100, 80},
        {eAlignCentered, 41, 0, 80},
        {eAlignLeftWithCenterPos, 40, 100, 50},
        {eAlignLeftWithCenterPos, 40, 101, 50},
        {eAlignRightWithCenterPos, 40, 100, 110},
        {eAlignCenteredWithLeftPos, 40, 100, 130},
        {eAlignCenteredWithLeftPos, 41, 100, 129},
        {eAlignCenteredWithLeftPos, 50, 41, 95},  // halves by shifting: -9 >> 1 is -5
        {6, 40, 100, 0},
        {-1, 40, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.width << " " << c.blockWidth);
        EXPECT_EQ(TCFont::AlignOffset(c.mode, 100, c.width, c.blockWidth), c.x);
    }
}

// Every letter and the space are 10 wide without spacing: "AA BB CC" runs 10, 20, 30 (the
// space), 40, ... 80.
TTestFont WrapFont() {
    TTestFont font;
    font.alphabet = "ABCé";
    font.widths = {10, 10, 10, 10};
    font.spaceWidth = 10;
    return font;
}

TEST_F(TCFontTest, TextsWrapAtTheLastSpaceOnceALineReachesTheWidth) {
    using Lines = std::vector<std::string>;
    // A line breaks once its running width is equal to the limit or above it, so 80 splits a text
    // of 80 and 81 does not. The break goes back to the last space passed, which is dropped; with
    // two spaces in a row the first stays, as in "AA ". A word too wide for the limit runs on to
    // the next space. Two line breaks in a row leave no empty entry here, though GetTextExtent
    // counts a line for them, while a break at the end of the text does leave one.
    struct Case {
        const char* text;
        int width;
        Lines lines;
    } cases[] = {
        {"AA BB CC", -1, {"AA BB CC"}},
        {"AA BB CC", 61, {"AA BB", "CC"}},
        {"AA BB CC", 60, {"AA", "BB CC"}},  // the second space reaches 60
        {"AA BB CC", 80, {"AA BB", "CC"}},
        {"AA BB CC", 81, {"AA BB CC"}},
        {"AA BB CC", 15, {"AA", "BB", "CC"}},
        {"AAAA BB", 25, {"AAAA", "BB"}},  // a word wider than the width stays whole
        {"AAAAAA", 25, {"AAAAAA"}},
        {"AA BB\nCC", 55, {"AA BB", "CC"}},  // a line break takes no room
        {"AA\nBB", -1, {"AA", "BB"}},
        {"AA\r\nBB", -1, {"AA", "BB"}},
        {"AA\n\rBB", -1, {"AA", "BB"}},
        {"AA\n\nBB", -1, {"AA", "BB"}},
        {"AA\n", -1, {"AA", ""}},
        {"", -1, {""}},
        {"éé éé", 41, {"éé", "éé"}},
        {"AA  BB", 41, {"AA ", "BB"}},
    };
    TCFont font = Font(WrapFont());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " at " << c.width);
        // The old entry must be gone afterwards: WrapText replaces the contents of the vector and
        // does not append to them.
        Lines lines{"left over"};
        font.WrapText(c.text, lines, c.width);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(TCFontTest, WrappingCountsKerningAndLetterSpacing) {
    TTestFont spec = WrapFont();
    spec.letterSpacing = 2;
    spec.kerning = "AB=5";
    TCFont font = Font(spec);
    std::vector<std::string> lines;
    // "AB BB": A 10, B 15, space 27, B 39, B 51.
    font.WrapText("AB BB", lines, 51);
    EXPECT_EQ(lines, (std::vector<std::string>{"AB", "BB"}));
    // The text ends at 51, which reaches a limit of 51 but stays below 52, so one unit decides
    // whether it wraps.
    font.WrapText("AB BB", lines, 52);
    EXPECT_EQ(lines, (std::vector<std::string>{"AB BB"}));
}

TEST_F(TCFontTest, FontsBreakLinesByThemselvesOnlyWhenTheySaySo) {
    // The line width is set in both rounds and just the flag differs. Without the flag the width
    // is ignored, but the text's own line break still splits it.
    for (bool automatic : {true, false}) {
        SCOPED_TRACE(automatic);
        TTestFont spec = WrapFont();
        spec.autoLineBreak = automatic;
        spec.lineWidth = 61;
        TGameTestDatabase db;
        TCFont font(MakeFontObject(db, spec));
        std::vector<std::string> lines;
        font.WrapToLineWidth("AA BB CC\nA", lines);
        EXPECT_EQ(lines, automatic ? (std::vector<std::string>{"AA BB", "CC", "A"})
                                   : (std::vector<std::string>{"AA BB CC", "A"}));
    }
}

}  // namespace
