/*
 * Checks a font list through its current font: what it measures, wraps and draws before and after
 * one is selected. SetUp builds three font objects in the test database but does not load them, so
 * a test decides itself when LoadFonts runs; selection then goes by object or by index. The letter
 * height tells which font is current, and CurrentHeight reads it back from a one-letter extent.
 */
#include "graphics/fonts/font_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "font_test_support.h"
#include "graphics/fonts/text_alignment.h"
#include "graphics/picture_test_support.h"
#include "model/core/quorvellan_object_list.h"

namespace {

// Three fonts told apart by their letter heights 10, 20 and 30.
class FontListTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            TTestFont spec;
            spec.alphabet = "ABC";
            spec.widths = {10, 10, 10};
            spec.spaceWidth = 10;
            spec.height = 10 * (i + 1);
            spec.autoLineBreak = true;
            spec.lineWidth = 41;
            m_objects.Add(MakeFontObject(m_db, spec, "Font" + std::to_string(i)));
        }
    }

    int CurrentHeight() const { return m_list.GetTextExtent("A").height; }

    TGameTestDatabase m_db;
    TQuorvellanObjectList m_objects;
    TFontList m_list;
};

TEST_F(FontListTest, WithoutACurrentFontNothingIsMeasuredOrDrawn) {
    TInstalledRenderer renderer;
    // The old entry shows that WrapText empties its output even when there is no font to wrap
    // with.
    std::vector<std::string> lines{"left over"};
    auto expectNoFont = [&] {
        EXPECT_EQ(m_list.GetTextExtent("AB"), (TTextExtent{0, 0}));
        EXPECT_EQ(m_list.GetLinesExtent({"AB"}), (TTextExtent{0, 0}));
        EXPECT_EQ(m_list.GetLineHeight(), 0);
        m_list.WrapText("AB", lines);
        EXPECT_TRUE(lines.empty());
        m_list.DrawText("AB", eAlignLeft, {0, 0}, 1.0f);
        m_list.DrawLines({"AB"}, {{20, 10}}, eAlignLeft, {0, 0}, 1.0f);
        EXPECT_TRUE(renderer->Calls().empty());
    };
    expectNoFont();
    int index = 1;
    m_list.SelectFontByIndex(index);
    EXPECT_EQ(index, 1) << "no fonts to select from";
    expectNoFont();

    m_list.LoadFonts(m_objects);
    expectNoFont();
    m_list.SelectFont(m_objects[1]);
    EXPECT_EQ(CurrentHeight(), 20);
    // An object that was not loaded into the list clears the selection instead of leaving the font
    // of height 20 current.
    m_list.SelectFont(m_db.Create(eFonts, TQuorvellanObject(), -1));
    expectNoFont();
}

TEST_F(FontListTest, IndicesOutsideTheListWrapAround) {
    struct Case {
        int index;
        // Indices count modulo the three fonts with a result that is not negative: -7 + 9 is 2,
        // where C++'s own -7 % 3 would give -1.
        int selected;
    } cases[] = {{0, 0}, {2, 2}, {-1, 2}, {-7, 2}, {3, 0}, {7, 1}};
    m_list.LoadFonts(m_objects);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        int index = c.index;
        m_list.SelectFontByIndex(index);
        EXPECT_EQ(index, c.selected);
        EXPECT_EQ(CurrentHeight(), 10 * (c.selected + 1));
    }
}

TEST_F(FontListTest, LoadingMoreFontsKeepsTheCurrentOne) {
    m_list.LoadFonts(m_objects);
    int index = 2;
    m_list.SelectFontByIndex(index);
    // The second load appends three more entries, so index 5 is in range; with three fonts it
    // would come back as 2.
    m_list.LoadFonts(m_objects);
    EXPECT_EQ(CurrentHeight(), 30);
    index = 5;
    m_list.SelectFontByIndex(index);
    EXPECT_EQ(index, 5) << "six fonts now";
}

TEST_F(FontListTest, TextsWrapWithTheCurrentFont) {
    m_list.LoadFonts(m_objects);
    int index = 0;
    m_list.SelectFontByIndex(index);
    std::vector<std::string> lines;
    m_list.WrapText("AA BB CC", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"AA", "BB", "CC"}));

    lines = {"AA BB CC", "A", "BB CC"};
    // Each entry wraps on its own and is not joined with the next: the first runs to 80 and breaks
    // at its second space, while "BB CC" ends at 50 and stays.
    m_list.WrapLines(lines, 61);
    EXPECT_EQ(lines, (std::vector<std::string>{"AA BB", "CC", "A", "BB CC"}));
    // A width of -1 sets no limit, even though this font has a line width of 41 that "AA BB" with
    // its 50 would reach.
    m_list.WrapLines(lines, -1);
    EXPECT_EQ(lines, (std::vector<std::string>{"AA BB", "CC", "A", "BB CC"}));
}

}  // namespace
