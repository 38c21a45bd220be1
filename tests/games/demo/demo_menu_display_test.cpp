#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "games/demo/demo_game.h"

using namespace Demo;

namespace {

// The command buttons' pictures while chosen (games/demo/make/make_assets.py), read inside
// their border, away from their words.
constexpr TPixel kLookChosen = {"look chosen", 19, 548, 0x50A0DC};
constexpr uint32_t kUseChosen = 0xDCA050;
constexpr int kUseInsideX = 75, kUseInsideY = 548;

// Where the menu says what Save and Load want, under the slots.
constexpr TArea kMenuMessage = {150, 330, 650, 380};

class DemoMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_hero.IsLoaded() && m_caption.IsLoaded()) << "the demo's font sheets";
    }

    // The slot's frame on its four sides.
    static bool ShowsFrame(const TShownGame& game, int slot) {
        const TArea frame = AroundTheSlot(slot, kSlotFrameOutside);
        const int midX = (frame.left + frame.right) / 2, midY = (frame.top + frame.bottom) / 2;
        return game.At(frame.left, midY) == kSlotFrame && game.At(frame.right, midY) == kSlotFrame &&
               game.At(midX, frame.top) == kSlotFrame && game.At(midX, frame.bottom) == kSlotFrame;
    }

    // The mark round the slot's frame, on its left and right.
    static bool ShowsMark(const TShownGame& game, int slot) {
        const TArea mark = AroundTheSlot(slot, kSlotMarkOutside);
        const int midY = (mark.top + mark.bottom) / 2;
        return game.At(mark.left, midY) == kSlotMark && game.At(mark.right, midY) == kSlotMark;
    }

    // Grabs frames until only the slot shows the mark (none: no slot); false when that did not
    // come within the time.
    static bool WaitForTheMark(TShownGame& game, int marked) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            bool only = game.Grab();
            for (int slot = 0; slot < kSlots && only; ++slot) {
                only = ShowsMark(game, slot) == (slot == marked);
            }
            if (only) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // The menu's words to a press of Save or Load, and their end.
    void ExpectTheMenuSays(TShownGame& game, const char* words) {
        EXPECT_TRUE(WaitShowsWords(game, kMenuMessage, m_hero.Draw(words))) << words;
        ASSERT_TRUE(WaitShows(game, kMenuMessage, kText, false)) << "the words end: " << words;
    }

    // Every caption's white inside its own slot, on the rows of the captions, and each
    // beginning with the scene's name inside the slot: none is cut or runs into another.
    static void ExpectEveryCaptionInsideItsSlot(const TShownGame& game, const TWordPicture& name) {
        const TArea rows = SlotCaption(0);
        int inSlot[kSlots] = {};
        for (int y = rows.top; y <= rows.bottom; ++y) {
            for (int x = 0; x < kGameWidth; ++x) {
                if (game.At(x, y) != kText) continue;
                int slot = 0;
                while (slot < kSlots && (x < SlotCaption(slot).left || x > SlotCaption(slot).right)) {
                    ++slot;
                }
                ASSERT_LT(slot, kSlots) << "a caption outside every slot at " << x << "," << y;
                ++inSlot[slot];
            }
        }
        for (int slot = 0; slot < kSlots; ++slot) {
            EXPECT_GT(inSlot[slot], 0) << "the caption of slot " << slot;
            const TArea caption = SlotCaption(slot);
            EXPECT_TRUE(ShowsWords(game, {caption.left, caption.top, caption.right, caption.top}, name))
                << "the scene's name in the caption of slot " << slot;
        }
    }

    static void ChooseTheSlot(TShownGame& game, int slot) {
        const TArea thumbnail = SlotThumbnail(slot);
        ClickAt(game, (thumbnail.left + thumbnail.right) / 2, (thumbnail.top + thumbnail.bottom) / 2);
    }

    TDemoHome m_demo;
    const TDemoFont m_hero{"font_hero.png"};
    const TDemoFont m_caption{"font_caption.png", kCaptionSpaceWidth};
};

}  // namespace

// The menu over the garden, with nothing of the command bar: every slot framed and empty,
// none chosen. Save and Load with no slot chosen, and Load on an empty one, say what they
// want and write nothing; a chosen slot is marked. Three saves, each to the slot chosen,
// fill the three slots, each caption whole inside its own. A command clicked where the bar
// would be is not taken; Escape goes back to the game as Back does, and so does a second M.
TEST_F(DemoMenuTest, TheSavegameScreenShowsItsSlotsAndTheKeysLeaveIt) {
    auto player = m_demo.Start("demo.qvg", {"-nv"});
    ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
    TShownGame game(*player, kGameWidth, kGameHeight);
    ASSERT_NO_FATAL_FAILURE(PlayToTheGarden(game)) << player->StandardError();

    ASSERT_TRUE(game.Key("m"));
    ASSERT_NO_FATAL_FAILURE(WaitForTheMenu(game));
    EXPECT_FALSE(Shows(game, {0, 536, 799, 599}, kInterfaceBorder)) << "the command bar";
    EXPECT_EQ(game.At(kMenuButtonX, kButtonsY), kMenuBlue) << "the menu button";
    for (int slot = 0; slot < kSlots; ++slot) {
        EXPECT_TRUE(ShowsFrame(game, slot)) << "the frame of slot " << slot;
        EXPECT_TRUE(Shows(game, SlotThumbnail(slot), kEmptySlot)) << "slot " << slot << " empty";
    }
    EXPECT_TRUE(WaitForTheMark(game, -1)) << "no slot chosen";

    Press(game, kSaveButton);
    ASSERT_NO_FATAL_FAILURE(ExpectTheMenuSays(game, "Click a slot first."));
    Press(game, kLoadButton);
    ASSERT_NO_FATAL_FAILURE(ExpectTheMenuSays(game, "Click a slot first."));
    EXPECT_FALSE(std::filesystem::exists(m_demo.Home().File("data/qvplayer/Demo/Savegames")));
    ChooseTheSlot(game, 1);
    EXPECT_TRUE(WaitForTheMark(game, 1)) << "the chosen slot marked";
    Press(game, kLoadButton);
    ASSERT_NO_FATAL_FAILURE(ExpectTheMenuSays(game, "Nothing is saved there."));

    for (int slot = 0; slot < kSlots; ++slot) {
        ChooseTheSlot(game, slot);
        ASSERT_TRUE(WaitForTheMark(game, slot)) << "slot " << slot << " marked";
        Press(game, kSaveButton);
        ASSERT_TRUE(WaitShows(game, SlotCaption(slot), kText)) << "the caption of save " << slot;
        ASSERT_TRUE(WaitForTheMark(game, -1)) << "no slot chosen after save " << slot;
    }
    ASSERT_TRUE(game.Grab());
    ASSERT_NO_FATAL_FAILURE(ExpectEveryCaptionInsideItsSlot(game, m_caption.Draw("GARDEN")));
    for (int slot = 0; slot < kSlots; ++slot) {
        EXPECT_TRUE(ShowsFrame(game, slot)) << "the frame of saved slot " << slot;
        EXPECT_FALSE(Shows(game, SlotThumbnail(slot), kEmptySlot)) << "slot " << slot << " saved";
    }

    ClickAt(game, kUseX, kButtonsY);
    ASSERT_TRUE(game.Key("Escape"));
    ASSERT_TRUE(game.WaitFor(20, 20, kSky, kTimeoutMs)) << "Escape leaves the menu";
    ASSERT_TRUE(game.MoveTo(400, 300));
    ASSERT_NO_FATAL_FAILURE(LetFramesPass(game, 5));
    ASSERT_TRUE(game.Grab());
    ExpectPixels(game, {kLookChosen});
    EXPECT_NE(game.At(kUseInsideX, kUseInsideY), kUseChosen) << "Use, clicked in the menu";

    ASSERT_TRUE(game.Key("m"));
    ASSERT_NO_FATAL_FAILURE(WaitForTheMenu(game));
    ASSERT_TRUE(game.Key("m"));
    ASSERT_TRUE(game.WaitFor(20, 20, kSky, kTimeoutMs)) << "a second M leaves the menu";

    ASSERT_TRUE(game.Key("m"));
    ASSERT_NO_FATAL_FAILURE(WaitForTheMenu(game));
    Press(game, kQuitButton);
    ASSERT_TRUE(player->WaitForExit(kTimeoutMs)) << "the player ends from the menu";
    EXPECT_EQ(player->ExitCode(), 0) << player->StandardError();
}
