#include <memory>
#include <string>
#include <vector>

#include "graphics/renderer_display_fixture.h"
#include "model/core/value_kind.h"
#include "scene/dialogs/g_dialog.h"
#include "support/temp_directory.h"
#include "text_fixture.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlack = 0;

// Texts and the dialog box drawn by the OpenGL renderer: two fonts whose letters a (4 wide)
// and b (5 wide) are solid red in one and solid green in the other, 6 high, 2 apart.
class TextFramesTest : public TInstalledRendererDisplayTest, public TTextFixture {
protected:
    void SetUp() override {
        TInstalledRendererDisplayTest::SetUp();
        TQuorvellanObjectList fonts;
        m_red = MakeColourFont("red", kRed);
        m_green = MakeColourFont("green", kGreen);
        fonts.Add(m_red);
        fonts.Add(m_green);
        m_fonts = std::make_unique<TFontList>();
        m_fonts->LoadFonts(fonts);
        Control().fonts = m_fonts.get();
    }
    void TearDown() override {
        m_box.reset();
        m_text.reset();
        m_fonts.reset();
        TInstalledRendererDisplayTest::TearDown();
    }

    TQuorvellanObject MakeColourFont(const std::string& name, uint32_t colour) {
        const std::vector<uint8_t> pixels = Solid(9, 6, 3, colour);
        TPictureIO picture;
        auto copy = std::make_unique<uint8_t[]>(pixels.size());
        std::copy(pixels.begin(), pixels.end(), copy.get());
        picture.SetPixels(std::move(copy), 9, 6, false, true, false);
        EXPECT_TRUE(picture.SavePNG(m_directory.File(name + ".png")));
        TTestFont spec;
        spec.alphabet = "ab";
        spec.widths = {4, 5};
        spec.height = 6;
        spec.letterSpacing = 2;
        spec.spaceWidth = 3;
        spec.picture = m_directory.File(name + ".png");
        return MakeFontObject(Db(), spec, name);
    }

    TTempDirectory m_directory;
    TQuorvellanObject m_red;
    TQuorvellanObject m_green;
    std::unique_ptr<TFontList> m_fonts;
    std::unique_ptr<THText> m_text;
    std::unique_ptr<TGDialog> m_box;
};

// "ab<p>b" at (50, 40): a at 50-53 and b at 56-60, then b alone at 50-54; a paused text and
// a text whose part has ended draw nothing.
TEST_F(TextFramesTest, AShownTextDrawsItsCurrentPartAtItsPosition) {
    const TQuorvellanObject text = MakeText("ab<p>b");
    m_text = std::make_unique<THText>(MakeActiveText(text), text, nullptr, TQuorvellanObject(), 0,
                                      m_red, TPoint{50, 40}, false, true, &Sound());
    m_renderer->BeginFrame();
    m_text->Draw(1.0f);
    ExpectPixels({{49, 40, kBlack}, {50, 40, kRed}, {53, 45, kRed}, {54, 42, kBlack},
                 {56, 40, kRed}, {60, 45, kRed}, {61, 40, kBlack}, {50, 46, kBlack}});
    m_renderer->EndFrame();

    m_text->Advance();
    m_renderer->BeginFrame();
    m_text->Draw(1.0f);
    ExpectPixels({{50, 40, kRed}, {54, 45, kRed}, {55, 40, kBlack}, {56, 40, kBlack}});
    m_renderer->EndFrame();

    TGText::PauseAll();
    m_renderer->BeginFrame();
    m_text->Draw(1.0f);
    ExpectPixels({{50, 40, kBlack}, {54, 45, kBlack}});
    m_renderer->EndFrame();
    TGText::ResumeAll();
}

// The dialog's lines stand one under the other from the top of the area, 6 high and 4
// apart; the line under the mouse is drawn in the active font.
TEST_F(TextFramesTest, TheDialogBoxDrawsTheLineUnderTheMouseInItsActiveFont) {
    TQuorvellanObject hero = Db().Create(eCharacters, Game(), GameCharacterLinks);
    hero.SetLink(CharacterActiveDialogFont, m_green, false);
    hero.SetLink(CharacterInactiveDialogFont, m_red, false);
    hero.SetRect(CharacterDialogArea, {20, 100, 200, 100}, eWriteQuiet);
    hero.SetInt(CharacterDialogVerticalSpace, 4, eWriteQuiet);
    Game().SetLink(GameCurrentCharacter, hero, false);
    TQuorvellanObject dialog = Db().Create(eDialogs, hero, CharacterDialogs);
    for (const char* line : {"ab", "ba"}) {
        TQuorvellanObject part = Db().Create(eDialogParts, dialog, DialogDialogParts);
        part.SetBool(DialogPartAvailable, true, eWriteQuiet);
        TQuorvellanObjectList entries;
        part.GetLink(DialogPartText).GetLinks(TextAll, 0, entries);
        entries[0].SetString(TextLanguageText, line, eWriteQuiet);
    }
    m_box = std::make_unique<TGDialog>();
    m_box->SetDialog(dialog);
    m_box->OnMouseMove({22, 111});
    m_renderer->BeginFrame();
    m_box->Draw();
    ExpectPixels({{20, 100, kRed}, {23, 105, kRed}, {26, 100, kRed}, {20, 106, kBlack},
                 {20, 110, kGreen}, {24, 115, kGreen}, {27, 110, kGreen}, {20, 109, kBlack}});
    m_renderer->EndFrame();
}

}  // namespace
