#include <gtest/gtest.h>

#include <string>

#include "games/demo/demo_game.h"

using namespace Demo;

namespace {

constexpr uint32_t kCursorInactive = 0xE6E6E6;
constexpr uint32_t kCursorActive = 0xFADC3C;
// The action text, centred in the interface's top right corner.
constexpr TArea kActionText = {500, 536, 799, 560};
constexpr TArea kLoadingTitle = {300, 110, 500, 170};

// The words the demo shows are read by the test from the fonts' own sheets.
class DemoWordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const TDemoFont* font : {&m_hero, &m_gnome, &m_choice, &m_choiceUnderThePointer}) {
            ASSERT_TRUE(font->IsLoaded()) << "a font sheet of the demo";
        }
    }

    // The pointer moved onto the game pixel: the cursor shows the form of the colour (seen a
    // little inside its arrow).
    static bool CursorShows(TShownGame& game, int x, int y, uint32_t colour) {
        return game.MoveTo(x, y) && WaitShows(game, {x + 3, y + 10, x + 3, y + 10}, colour);
    }

    // The hero's line after a command on an object, and its end.
    void ExpectTheHeroSays(TShownGame& game, const char* words) {
        EXPECT_TRUE(WaitShowsWords(game, kAboveTheInterface, m_hero.Draw(words))) << words;
        ASSERT_TRUE(WaitShows(game, kAboveTheInterface, kText, false)) << "the line ends: " << words;
    }

    // The pointer on the choice's line at its bottom right corner, where a glyph cell is
    // empty: the cursor then covers none of the choices' words.
    static bool PointAtTheChoice(TShownGame& game, int line, const TWordPicture& words) {
        return game.MoveTo(16 + words.width - 1, 426 + 21 * line + words.height - 1);
    }

    TDemoHome m_demo;
    const TDemoFont m_hero{"font_hero.png"};
    const TDemoFont m_gnome{"font_gnome.png"};
    const TDemoFont m_choice{"font_choice.png"};
    const TDemoFont m_choiceUnderThePointer{"font_choice_active.png"};
};

}  // namespace

// In the room: the words of the loading screen, the hero's lines (a pause tag between two),
// the cursor's forms (inactive, active, the item carried), the action text naming the
// command, the item and the object, and the comment the hero gives to every command the
// story has no answer for.
TEST_F(DemoWordsTest, TheRoomSaysWhatEveryCommandDoes) {
    auto player = m_demo.Start("demo.qvg", {"-nv"});
    ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
    TShownGame game(*player, kGameWidth, kGameHeight);
    ASSERT_TRUE(game.WaitFor(400, 300, kLoadingMiddle, kTimeoutMs)) << "the loading screen";
    EXPECT_TRUE(Shows(game, kLoadingTitle, kTitle)) << "the game's title on the loading screen";

    ASSERT_TRUE(game.WaitFor(20, 100, kRoomWall, kTimeoutMs)) << "the room";
    EXPECT_TRUE(WaitShowsWords(game, kAboveTheInterface, m_hero.Draw("Where am I?")));
    ASSERT_NO_FATAL_FAILURE(ExpectTheHeroSays(game, "This room looks locked."));

    EXPECT_TRUE(CursorShows(game, 100, 100, kCursorInactive)) << "over the wall";
    EXPECT_TRUE(CursorShows(game, 700, 300, kCursorActive)) << "over the door";
    EXPECT_TRUE(WaitShowsWords(game, kActionText, m_hero.Draw("Look at Door")));

    ClickAt(game, kTakeX, kButtonsY);
    EXPECT_TRUE(game.MoveTo(700, 300));
    EXPECT_TRUE(WaitShowsWords(game, kActionText, m_hero.Draw("Take Door")));
    ASSERT_TRUE(game.Click(1));
    ASSERT_NO_FATAL_FAILURE(ExpectTheHeroSays(game, "I can't take that."));

    ClickAt(game, kUseX, kButtonsY);
    ClickAt(game, 266, 242);
    ASSERT_NO_FATAL_FAILURE(ExpectTheHeroSays(game, "That does not work."));

    ClickAt(game, kTakeX, kButtonsY);
    ClickAt(game, 266, 242);
    ASSERT_NO_FATAL_FAILURE(ExpectTheHeroSays(game, "Got it."));

    // Taken from the inventory, the key hangs on the pointer in place of the cursor, and the
    // action text names only what it would be dropped on; a right click puts it back.
    ClickAt(game, kTakeX, kButtonsY);
    ClickAt(game, kFirstSlotX, kButtonsY);
    EXPECT_TRUE(game.MoveTo(700, 300));
    EXPECT_TRUE(WaitShows(game, {684, 292, 716, 308}, kKey)) << "the key on the pointer";
    EXPECT_TRUE(WaitShowsWords(game, kActionText, m_hero.Draw("Door")));
    ASSERT_TRUE(game.Click(3));
    EXPECT_TRUE(CursorShows(game, 700, 300, kCursorActive)) << "the cursor back over the door";
    EXPECT_FALSE(Shows(game, {684, 292, 716, 308}, kKey)) << "the key put back";

    // The key used: the action text names it with the command's word for the object to come.
    ClickAt(game, kUseX, kButtonsY);
    ClickAt(game, kFirstSlotX, kButtonsY);
    EXPECT_TRUE(game.MoveTo(700, 300));
    EXPECT_TRUE(WaitShowsWords(game, kActionText, m_hero.Draw("Use Key with Door")));
    ASSERT_TRUE(game.Click(1));
    EXPECT_TRUE(WaitShowsWords(game, kAboveTheInterface, m_hero.Draw("Click. The door opens.")));
}

// In the garden: the way back, and the gnome's dialog, whose choice under the pointer shows
// in its own colour; he answers in his, with the value the game holds put into his words.
TEST_F(DemoWordsTest, TheGardenSpeaksInEachSpeakersColour) {
    auto player = m_demo.Start("demo.qvg", {"-nv"});
    ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
    TShownGame game(*player, kGameWidth, kGameHeight);
    ASSERT_NO_FATAL_FAILURE(PlayToTheGarden(game)) << player->StandardError();

    ClickAt(game, kLookAtX, kButtonsY);
    ClickAt(game, 30, 400);
    ASSERT_NO_FATAL_FAILURE(ExpectTheHeroSays(game, "The way back into the house."));

    ASSERT_NO_FATAL_FAILURE(OpenTheGnomesDialog(game));
    const TArea choices = {16, 426, 16, 470};
    EXPECT_TRUE(PointAtTheChoice(game, 1, m_choice.Draw("Goodbye.")));
    EXPECT_TRUE(WaitShowsWords(game, choices, m_choiceUnderThePointer.Draw("Goodbye.")));
    EXPECT_TRUE(ShowsWords(game, choices, m_choice.Draw("Who are you?")));
    EXPECT_TRUE(PointAtTheChoice(game, 0, m_choice.Draw("Who are you?")));
    EXPECT_TRUE(WaitShowsWords(game, choices, m_choiceUnderThePointer.Draw("Who are you?")));
    EXPECT_TRUE(ShowsWords(game, choices, m_choice.Draw("Goodbye.")));

    ASSERT_TRUE(game.Click(1));
    EXPECT_TRUE(WaitShowsWords(game, kAboveTheInterface, m_hero.Draw("Who are you?")));
    EXPECT_TRUE(WaitShowsWords(game, kAboveTheInterface, m_gnome.Draw("I am the keeper of the chest.")));
    // His first words go on by themselves, as every line does: nobody clicks.
    EXPECT_TRUE(WaitShowsWords(game, kAboveTheInterface, m_gnome.Draw("It holds 7 coins.")));
}
