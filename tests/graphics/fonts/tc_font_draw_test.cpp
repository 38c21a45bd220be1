/*
 * Checks where a font draws its letters by comparing the calls the recording renderer kept with
 * strings built in the same format. SetUp writes a real PNG file and points the font description
 * at it; a test may still change the description until Font() turns it into a database object and
 * a font. The calls are compared as a list, so the order of the letters counts as well as their
 * places.
 */
#include <gtest/gtest.h>

#include <fmt/printf.h>

#include <memory>
#include <string>
#include <vector>

#include "font_test_support.h"
#include "graphics/fonts/tc_font.h"
#include "graphics/fonts/text_alignment.h"
#include "graphics/paint/paint_control.h"
#include "graphics/picture_test_support.h"
#include "support/temp_directory.h"

namespace {

// A font whose letters A, B, C (5, 6 and 7 wide) lie in a picture written for the test,
// drawn through the recording renderer.
class TCFontDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_spec.alphabet = "ABC";
        m_spec.widths = {5, 6, 7};
        m_spec.letterSpacing = 1;
        m_spec.lineSpacing = 2;
        m_spec.spaceWidth = 4;
        m_spec.picture = m_directory.File("font.png");
        TPictureIO picture;
        // The picture is 5 + 6 + 7 = 18 wide and 10 high, the description's default height, with
        // three bytes a pixel. make_unique fills it with zeros, which is enough because the tests
        // compare rectangles and not colours.
        picture.SetPixels(std::make_unique<uint8_t[]>(18 * 10 * 3), 18, 10, false, true, false);
        ASSERT_TRUE(picture.SavePNG(m_spec.picture));
    }

    std::unique_ptr<TCFont> Font() {
        return std::make_unique<TCFont>(MakeFontObject(m_db, m_spec));
    }

    // The drawing of one letter at (x, y).
    std::string Letter(char letter, int x, int y, float alpha = 1.0f) const {
        // Works for 'A' to 'C', the letters SetUp gives a width: 'B' has index 1 and so the source
        // rectangle (5,0,6,10).
        const TRect rect = m_spec.Letters()[letter - 'A'];
        return fmt::sprintf("DrawGraphics 1 tiles (%d,%d,%d,%d)->(%d,%d,%d,%d) %g ffffff", rect.x,
                            rect.y, rect.width, rect.height, x, y, rect.width, rect.height, alpha);
    }

    TTempDirectory m_directory;
    TInstalledRenderer m_renderer;
    TGameTestDatabase m_db;
    TTestFont m_spec;
};

TEST_F(TCFontDrawTest, LettersArePlacedByAdvanceSpacingAndKerning) {
    m_spec.kerning = "AB=3";
    std::unique_ptr<TCFont> font = Font();
    // A at 100; B 3 closer than A's 5; the space moves 1 + 4 unseen; then A 1 further.
    font->DrawText("AB A", eAlignLeft, {100, 50}, 0.5f);
    // B ends at 102 + 6 = 108, the space at 108 + 1 + 4 = 113, and the last A follows after a
    // spacing of 1 at 114.
    EXPECT_EQ(m_renderer->Calls(), (std::vector<std::string>{
                                       Letter('A', 100, 50, 0.5f),
                                       Letter('B', 102, 50, 0.5f),
                                       Letter('A', 114, 50, 0.5f),
                                   }));
}

TEST_F(TCFontDrawTest, LettersTheFontLacksAreItsFirstLetter) {
    std::unique_ptr<TCFont> font = Font();
    // The two bytes of "é" count as one letter, so a single A is drawn for it, at C's width of 7
    // plus the spacing of 1.
    font->DrawText("Cé", eAlignLeft, {0, 0}, 1.0f);
    EXPECT_EQ(m_renderer->Calls(),
              (std::vector<std::string>{Letter('C', 0, 0), Letter('A', 8, 0)}));
}

// "AB" is 12 wide and "C" 7: the block is 12 wide, lines are 12 apart.
TEST_F(TCFontDrawTest, EveryLineIsAlignedWithItsOwnWidth) {
    // With the position at x = 100, right alignment starts the lines at 100 - 12 = 88 and 100 - 7
    // = 93. The modes with a centre position put the block's left edge at 100 - 6 = 94, and the
    // shorter line moves right by 12 - 7 = 5 to 99 when right-aligned. eAlignCenteredWithLeftPos
    // keeps the block at 100 and moves the shorter line by half of 5, rounded down, to 102.
    struct Case {
        int mode;
        int firstX;
        int secondX;
    } cases[] = {
        {eAlignLeft, 100, 100},
        {eAlignRight, 88, 93},
        {eAlignCentered, 94, 97},
        {eAlignLeftWithCenterPos, 94, 94},
        {eAlignRightWithCenterPos, 94, 99},
        {eAlignCenteredWithLeftPos, 100, 102},
    };
    std::unique_ptr<TCFont> font = Font();
    const std::vector<std::string> lines{"AB", "C"};
    const std::vector<TTextExtent> extents{font->GetTextExtent("AB"), font->GetTextExtent("C")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::vector<std::string> expected{
            Letter('A', c.firstX, 50), Letter('B', c.firstX + 6, 50), Letter('C', c.secondX, 62)};
        // A mixed pair of "\r" and "\n" is one break in either order; counted as two it would put
        // C at y = 74 instead of 62.
        for (const char* text : {"AB\nC", "AB\r\nC", "AB\n\rC"}) {
            SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(text));
            // The renderer goes on recording through all the cases, so only the calls added after
            // this point are compared.
            const size_t before = m_renderer->Calls().size();
            font->DrawText(text, c.mode, {100, 50}, 1.0f);
            EXPECT_EQ(std::vector<std::string>(m_renderer->Calls().begin() + before,
                                               m_renderer->Calls().end()),
                      expected);
        }
        SCOPED_TRACE("lines");
        const size_t before = m_renderer->Calls().size();
        font->DrawLines(lines, extents, c.mode, {100, 50}, 1.0f);
        EXPECT_EQ(std::vector<std::string>(m_renderer->Calls().begin() + before,
                                           m_renderer->Calls().end()),
                  expected);
    }
}

TEST_F(TCFontDrawTest, LinesFollowThePaintControl) {
    TPaintControl control;
    control.SetOrigin(10, 20);
    control.SetViewSize(640, 480);
    control.MakeCurrent();
    std::unique_ptr<TCFont> font = Font();
    font->DrawLines({"A"}, {font->GetTextExtent("A")}, eAlignLeft, {100, 50}, 1.0f);
    // The current paint control's origin is added to the position: 100 + 10 and 50 + 20.
    EXPECT_EQ(m_renderer->Calls(), (std::vector<std::string>{Letter('A', 110, 70)}));
}

}  // namespace
