#include <memory>
#include <string>
#include <vector>

#include "font_test_support.h"
#include "graphics/fonts/font_list.h"
#include "graphics/fonts/text_alignment.h"
#include "graphics/renderer_display_fixture.h"
#include "model/core/quorvellan_object_list.h"
#include "support/temp_directory.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kBlack = 0;

// A font picture of three solid letters side by side, A red (4 wide), B green (5) and é blue
// (6), framed by white columns that must never show; letter spacing 2, lines 3 apart.
class FontDisplayTest : public TInstalledRendererDisplayTest {
protected:
    void SetUp() override {
        TInstalledRendererDisplayTest::SetUp();

        const std::vector<uint32_t> columns = {0xFFFFFF, kRed,   kRed,   kRed,   kRed,    kGreen,
                                               kGreen,   kGreen, kGreen, kGreen, kBlue,   kBlue,
                                               kBlue,    kBlue,  kBlue,  kBlue,  0xFFFFFF};
        const int width = int(columns.size());
        auto pixels = std::make_unique<uint8_t[]>(size_t(width) * 6 * 3);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < width; ++x) {
                uint8_t* p = &pixels[(size_t(y) * width + x) * 3];
                p[0] = uint8_t(columns[x] >> 16);
                p[1] = uint8_t(columns[x] >> 8);
                p[2] = uint8_t(columns[x]);
            }
        }
        TPictureIO picture;
        picture.SetPixels(std::move(pixels), width, 6, false, true, false);
        ASSERT_TRUE(picture.SavePNG(m_directory.File("font.png")));

        TTestFont spec;
        spec.alphabet = "ABé";
        spec.widths = {4, 5, 6};
        spec.height = 6;
        spec.letterSpacing = 2;
        spec.lineSpacing = 3;
        spec.spaceWidth = 3;
        spec.picture = m_directory.File("font.png");
        spec.firstX = 1;
        TQuorvellanObjectList fonts;
        fonts.Add(MakeFontObject(m_db, spec));
        m_fonts = std::make_unique<TFontList>();
        m_fonts->LoadFonts(fonts);
        int index = 0;
        m_fonts->SelectFontByIndex(index);
    }
    // The font picture's graphics go back to the renderer before it goes.
    void TearDown() override {
        m_fonts.reset();
        TInstalledRendererDisplayTest::TearDown();
    }

    TTempDirectory m_directory;
    TGameTestDatabase m_db;
    std::unique_ptr<TFontList> m_fonts;
};

// "ABé A" at (20, 30): A 20-23, B 26-30, é 33-38, the space moves the pen 2 + 3, A 46-49.
TEST_F(FontDisplayTest, LettersShowTheirPartOfTheFontPicture) {
    m_renderer->BeginFrame();
    m_fonts->DrawText("ABé A", eAlignLeft, {20, 30}, 1.0f);
    ExpectPixels({
        {19, 30, kBlack},
        {20, 30, kRed},
        {23, 35, kRed},
        {24, 30, kBlack},
        {25, 33, kBlack},
        {26, 30, kGreen},
        {30, 35, kGreen},
        {31, 30, kBlack},
        {33, 30, kBlue},
        {38, 35, kBlue},
        {39, 30, kBlack},
        {43, 32, kBlack},
        {46, 30, kRed},
        {49, 35, kRed},
        {50, 30, kBlack},
        {20, 36, kBlack},
        {20, 29, kBlack},
    });
    m_renderer->EndFrame();
}

// "ABé" is 19 wide and "A" 4: centred on x 100, they start at 91 and 98; the second line's
// top is 6 + 3 below the first's.
TEST_F(FontDisplayTest, CentredLinesShareTheirCentre) {
    m_renderer->BeginFrame();
    m_fonts->DrawText("ABé\nA", eAlignCentered, {100, 100}, 1.0f);
    ExpectPixels({
        {90, 100, kBlack},
        {91, 100, kRed},
        {97, 100, kGreen},
        {109, 105, kBlue},
        {110, 100, kBlack},
        {97, 109, kBlack},
        {98, 109, kRed},
        {101, 114, kRed},
        {102, 109, kBlack},
        {98, 108, kBlack},
        {98, 115, kBlack},
    });
    m_renderer->EndFrame();
}

}  // namespace
