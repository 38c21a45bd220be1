#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "games/demo/demo_font.h"
#include "support/player_process.h"
#include "support/real_input.h"
#include "support/temp_directory.h"
#include "support/wave_file.h"

// The bundled demo played by the real player under the test X server: its colours, screen
// places and the steps of its play-through, shared by every end-to-end test of the demo.
namespace Demo {

constexpr int kTimeoutMs = 60000;
constexpr int kGameWidth = 800;
constexpr int kGameHeight = 600;

// Colours the demo's pictures are made of (games/demo/make/make_assets.py).
constexpr uint32_t kLoadingMiddle = 0x141446;  // the loading screen at half height
constexpr uint32_t kRoomWall = 0x968C78;
constexpr uint32_t kDoor = 0x78461E;
constexpr uint32_t kKey = 0xE6C83C;
constexpr uint32_t kInterfaceBorder = 0xA0783C;
constexpr uint32_t kHeroSkin = 0xF0C8AA;
constexpr uint32_t kText = 0xFFFFFF;  // the hero's words
constexpr uint32_t kGnomeText = 0x78FFA0;
constexpr uint32_t kChoice = 0xAAAAD2;  // a choice of the dialog, and the one under the pointer
constexpr uint32_t kChoiceUnderThePointer = 0xFFDC50;
constexpr uint32_t kSky = 0x5A8CB9;  // the garden's sky at its top left
constexpr uint32_t kDialogBorder = 0x7878C8;
constexpr uint32_t kChest = 0x8C5A28;
constexpr uint32_t kMenuBlue = 0x141E46;  // the menu's panel, and the closing screen's
constexpr uint32_t kTitle = 0xF0D26E;     // the words of the loading and closing screens

// The rectangle of game pixels, both corners inside.
struct TArea {
    int left, top, right, bottom;
};

constexpr TArea kAboveTheInterface = {0, 0, 799, 535};
constexpr TArea kDialogBox = {400, 417, 400, 417};

// The interface's command buttons and its first inventory slot.
constexpr int kButtonsY = 568;
constexpr int kLookAtX = 40;
constexpr int kUseX = 96;
constexpr int kTakeX = 152;
constexpr int kFirstSlotX = 323;

// The dialog's choices, one line each inside the box's frame: the middle of line 0, 1, 2.
constexpr int kChoiceX = 40;
inline constexpr int ChoiceY(int line) { return 434 + 21 * line; }

struct TPixel {
    const char* what;
    int x, y;
    uint32_t colour;
};

// The closing screen's title and its quit button.
constexpr TArea kTheEnd = {260, 120, 540, 170};
constexpr int kQuitX = 400, kQuitY = 430;

// The menu: three savegame slots in a row, each a thumbnail's rectangle with the caption
// drawn from its last row down, in a frame a little outside both; a chosen slot gets a mark
// round its frame. Below them the buttons.
constexpr int kSlots = 3;
constexpr int kSlotLefts[kSlots] = {30, 285, 540};
constexpr int kSlotTop = 90, kSlotWidth = 230, kSlotHeight = 172;
constexpr int kCaptionHeight = 12;
constexpr int kSlotFrameOutside = 6;  // the frame's outer edge from the thumbnail and caption
constexpr int kSlotMarkOutside = kSlotFrameOutside + 4;
constexpr uint32_t kSlotFrame = 0x6E78AA;
constexpr uint32_t kEmptySlot = 0x0A0F28;
constexpr uint32_t kSlotMark = 0xFFDC50;
constexpr uint32_t kMenuHint = 0xC8C8DC;  // the menu's line on what to do, under the slots
constexpr TArea kMenuHintLine = {100, 310, 700, 325};

constexpr TArea SlotThumbnail(int slot) {
    return {kSlotLefts[slot], kSlotTop, kSlotLefts[slot] + kSlotWidth - 1, kSlotTop + kSlotHeight - 1};
}
// The rows of the slot's caption, inside its frame.
constexpr TArea SlotCaption(int slot) {
    return {kSlotLefts[slot] - kSlotFrameOutside + 2, kSlotTop + kSlotHeight - 1,
            kSlotLefts[slot] + kSlotWidth + kSlotFrameOutside - 3,
            kSlotTop + kSlotHeight + kCaptionHeight - 2};
}
// The rectangle round the slot, outside its frame by the distance.
constexpr TArea AroundTheSlot(int slot, int outside) {
    return {kSlotLefts[slot] - outside, kSlotTop - outside, kSlotLefts[slot] + kSlotWidth - 1 + outside,
            kSlotTop + kSlotHeight + kCaptionHeight - 2 + outside};
}

constexpr int kMenuButtonX = 224;
constexpr TPixel kSaveButton = {"save", 180, 430, 0};
constexpr TPixel kLoadButton = {"load", 400, 430, 0};
constexpr TPixel kBackButton = {"back", 620, 430, 0};
constexpr TPixel kQuitButton = {"quit", 400, 520, 0};

// The pixel of the colour somewhere in the rectangle of the last frame grabbed.
inline bool Shows(const TShownGame& game, const TArea& area, uint32_t colour) {
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            if (game.At(x, y) == colour) return true;
        }
    }
    return false;
}

// Grabs frames until the colour shows in the area (or no longer shows); false when it did not
// within the time.
inline bool WaitShows(TShownGame& game, const TArea& area, uint32_t colour, bool shown = true,
                      int timeoutMs = kTimeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (game.Grab() && Shows(game, area, colour) == shown) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Whether the last frame grabbed shows the words, drawn in the font, with their top left
// corner somewhere in the area: every pixel the glyphs draw is compared, so a wrong, cut or
// missing letter fails.
inline bool ShowsWords(const TShownGame& game, const TArea& area, const TWordPicture& words) {
    if (words.width == 0) return false;
    const int right = std::min(area.right, kGameWidth - words.width);
    const int bottom = std::min(area.bottom, kGameHeight - words.height);
    for (int y = area.top; y <= bottom; ++y) {
        for (int x = area.left; x <= right; ++x) {
            bool all = true;
            for (int wy = 0; wy < words.height && all; ++wy) {
                for (int wx = 0; wx < words.width && all; ++wx) {
                    const std::optional<uint32_t> pixel = words.At(wx, wy);
                    all = !pixel || game.At(x + wx, y + wy) == *pixel;
                }
            }
            if (all) return true;
        }
    }
    return false;
}

// Grabs frames until the words show in the area; false when they did not within the time.
inline bool WaitShowsWords(TShownGame& game, const TArea& area, const TWordPicture& words) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (game.Grab() && ShowsWords(game, area, words)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// A click (1 left, 3 right) at the game pixel, after the player has drawn the pointer there.
inline void ClickAt(TShownGame& game, int x, int y, int button = 1) {
    ASSERT_TRUE(game.MoveTo(x, y));
    ASSERT_TRUE(game.Click(button));
}

inline void Press(TShownGame& game, const TPixel& button) { ClickAt(game, button.x, button.y); }

inline void WaitForTheMenu(TShownGame& game) {
    ASSERT_TRUE(WaitShows(game, kMenuHintLine, kMenuHint)) << "the menu";
}

// Lets the player draw the number of frames; each takes at least 5 ms of the game's time.
inline void LetFramesPass(TShownGame& game, int frames) {
    for (int i = 0; i < frames; ++i) ASSERT_TRUE(game.WaitForFrame()) << "frame " << i;
}

inline void ExpectPixels(const TShownGame& game, const std::vector<TPixel>& pixels) {
    for (const TPixel& p : pixels) {
        EXPECT_EQ(game.At(p.x, p.y), p.colour) << p.what << " at " << p.x << "," << p.y;
    }
}

// The garden's grass below everyone's feet: a row that changes only while the view scrolls.
inline std::vector<uint32_t> GrassRow(const TShownGame& game) {
    std::vector<uint32_t> row(kGameWidth);
    for (int x = 0; x < kGameWidth; ++x) row[size_t(x)] = game.At(x, 520);
    return row;
}

// Waits until the view has scrolled and then stood still for three frames in a row; false
// when it does not start or does not stop.
inline bool WaitForScrolledView(TShownGame& game) {
    if (!game.Grab()) return false;
    const std::vector<uint32_t> before = GrassRow(game);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (!game.Grab() || GrassRow(game) == before) {
        if (std::chrono::steady_clock::now() > end || !game.WaitForFrame()) return false;
    }
    std::vector<uint32_t> last;
    for (int still = 0; still < 3 && std::chrono::steady_clock::now() < end;) {
        if (!game.WaitForFrame() || !game.Grab()) return false;
        std::vector<uint32_t> now = GrassRow(game);
        still = now == last ? still + 1 : 0;
        last = std::move(now);
        if (still == 3) return true;
    }
    return false;
}

// The chest's left edge in the last frame grabbed; -1 when it is out of view.
inline int ChestLeft(const TShownGame& game) {
    for (int x = 0; x < kGameWidth; ++x) {
        if (game.At(x, 465) == kChest) return x;
    }
    return -1;
}

// The garden's sky, with the sun in it once the view has scrolled far enough: a row nothing
// else is drawn over (the gnome, the hero, texts and the glints stay below it).
inline std::vector<uint32_t> SkyRow(const TShownGame& game) {
    std::vector<uint32_t> row(kGameWidth);
    for (int x = 0; x < kGameWidth; ++x) row[size_t(x)] = game.At(x, 100);
    return row;
}

// The chest's walk-to place, on the ground before its left edge (the garden's chest and its
// walk point in games/demo/make/make_project.py).
constexpr int kChestPlaceLeftOfTheChest = 20;
constexpr int kChestPlaceY = 500;

// Whether the hero's head, the only skin-coloured picture in the garden, has its middle
// within two pixels of the column: he stands there, as the pictures put his feet under it.
inline bool ShowsTheHeroAt(const TShownGame& game, int x) {
    int left = kGameWidth, right = -1;
    for (int y = 380; y < 470; ++y) {
        for (int column = std::max(0, x - 24); column <= std::min(kGameWidth - 1, x + 24);
             ++column) {
            if (game.At(column, y) != kHeroSkin) continue;
            left = std::min(left, column);
            right = std::max(right, column);
        }
    }
    return right >= 0 && std::abs((left + right) / 2 - x) <= 2;
}

// Waits until the chest is in view and the view has stood still over three frames the
// player drew (while it follows the hero it moves at least a pixel in every frame), judged on
// the sky; with heroAtTheChest, only frames where the hero stands at the chest's place count.
// The chest's left edge, or -1 when that did not happen within the time.
inline int WaitForTheChestAtRest(TShownGame& game, bool heroAtTheChest = false) {
    constexpr int kFramesAtRest = 3;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    std::vector<uint32_t> last;
    int framesAtRest = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (!game.WaitForFrame() || !game.Grab()) return -1;
        std::vector<uint32_t> sky = SkyRow(game);
        const int chestLeft = ChestLeft(game);
        const bool counts =
            chestLeft >= 0 && sky == last &&
            (!heroAtTheChest || ShowsTheHeroAt(game, chestLeft - kChestPlaceLeftOfTheChest));
        framesAtRest = counts ? framesAtRest + 1 : 0;
        if (framesAtRest == kFramesAtRest) return chestLeft;
        last = std::move(sky);
    }
    return -1;
}

// The demo played in a fresh home, its sound written by the sound library's wave writer.
// Played as the project file where the build made it, beside its pictures and sounds, or as
// the game file from a folder of its own, since that holds all of them.
class TDemoHome {
public:
    TDemoHome() {
        m_home.Write("work/.keep", "");
        m_home.Write("alsoft.conf",
                     "[general]\nfrequency = 44100\nchannels = stereo\nsample-type = int16\n"
                     "[wave]\nfile = " + m_home.File("out.wav") + "\n");
    }

    // "demo.xml" or "demo.qvg"; the game file gets the external movie file beside it.
    std::string GamePath(std::string_view name) const {
        const std::string built = std::string(QV_DEMO_DIR) + "/" + std::string(name);
        if (!name.ends_with(".qvg")) return built;
        CopyBuilt("demo.qvg", "game/demo.qvg");
        CopyBuilt("movies/demo.qm000", "game/movies/demo.qm000");
        return m_home.File("game/demo.qvg");
    }

    // The player in a window on the game, with the given further arguments before the game.
    std::unique_ptr<TPlayerProcess> Start(std::string_view name,
                                          std::vector<std::string> arguments = {}) const {
        arguments.insert(arguments.begin(), "-w");
        arguments.push_back(GamePath(name));
        return std::make_unique<TPlayerProcess>(TPlayerProcess::TOptions{
            m_home.Path(),
            m_home.File("work"),
            arguments,
            {"ALSOFT_CONF=" + m_home.File("alsoft.conf"), "ALSOFT_DRIVERS=wave",
             "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + m_home.File("movie.raw")}});
    }

    std::string Log() const { return m_home.Read("data/qvplayer/Demo/messages.log"); }
    std::vector<int16_t> Sound() const { return WaveFile::Samples(m_home.Read("out.wav")); }
    // The movies' sound, written raw by SDL's disk audio driver.
    std::vector<int16_t> MovieSound() const {
        const std::string bytes = m_home.Read("movie.raw");
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }
    const TTempDirectory& Home() const { return m_home; }

private:
    void CopyBuilt(const std::string& built, const std::string& copy) const {
        std::ifstream file(std::string(QV_DEMO_DIR) + "/" + built, std::ios::binary);
        m_home.Write(copy, {std::istreambuf_iterator<char>(file), {}});
    }

    TTempDirectory m_home;
};

// The steps of the play-through, each from where the one before it left the game. Call them
// through ASSERT_NO_FATAL_FAILURE, so that a step that failed ends the test.

// From the start to the room with the hero's first line over.
inline void PlayToTheRoom(TShownGame& game) {
    EXPECT_TRUE(game.WaitFor(400, 300, kLoadingMiddle, kTimeoutMs)) << "the loading screen";
    ASSERT_TRUE(game.WaitFor(20, 100, kRoomWall, kTimeoutMs)) << "the room";
    ASSERT_TRUE(WaitShows(game, kAboveTheInterface, kText)) << "the hero's first line";
    ASSERT_TRUE(WaitShows(game, kAboveTheInterface, kText, false)) << "the first line ends";
}

// Takes the key from the shelf into the inventory's first slot.
inline void TakeTheKey(TShownGame& game) {
    ClickAt(game, kTakeX, kButtonsY);
    ClickAt(game, 266, 242);
    ASSERT_TRUE(WaitShows(game, {300, 544, 347, 591}, kKey)) << "the key in the inventory";
    ASSERT_TRUE(WaitShows(game, kAboveTheInterface, kText, false)) << "his line on taking ends";
}

// Uses the key held in the inventory with the door: after the fade, the garden.
inline void OpenTheDoor(TShownGame& game) {
    ClickAt(game, kUseX, kButtonsY);
    ClickAt(game, kFirstSlotX, kButtonsY);
    ClickAt(game, 700, 300);
    ASSERT_TRUE(game.WaitFor(20, 20, kSky, kTimeoutMs)) << "the garden";
}

// From the start to the garden with the key used on the door, the hero's line on it over.
inline void PlayToTheGarden(TShownGame& game) {
    ASSERT_NO_FATAL_FAILURE(PlayToTheRoom(game));
    ASSERT_NO_FATAL_FAILURE(TakeTheKey(game));
    ASSERT_NO_FATAL_FAILURE(OpenTheDoor(game));
    ASSERT_TRUE(WaitShows(game, kAboveTheInterface, kText, false)) << "the door's line ends";
}

// Waits for the gnome's answer to a choice, which goes on by itself, and for the dialog box
// to come back after it.
inline void HearTheAnswer(TShownGame& game, const char* what) {
    ASSERT_TRUE(WaitShows(game, kDialogBox, kDialogBorder, false)) << "the box closes: " << what;
    ASSERT_TRUE(WaitShows(game, kAboveTheInterface, kGnomeText)) << "the answer: " << what;
    ASSERT_TRUE(WaitShows(game, kDialogBox, kDialogBorder)) << "the box after: " << what;
}

// The topmost pixel of the gnome's red hat below the sky, wherever the view has scrolled
// him; false when he is not in view.
inline bool FindTheGnomesHat(const TShownGame& game, int& tipX, int& tipY) {
    for (int y = 380; y < 530; ++y) {
        for (int x = 0; x < kGameWidth; ++x) {
            const uint32_t c = game.At(x, y);
            if ((c >> 16) > 150 && ((c >> 8) & 0xFF) < 70 && (c & 0xFF) < 70) {
                tipX = x;
                tipY = y;
                return true;
            }
        }
    }
    return false;
}

// Uses the gnome where he stands on screen: his dialog box opens with its choices.
inline void OpenTheGnomesDialogAt(TShownGame& game, int x, int y) {
    ClickAt(game, kUseX, kButtonsY);
    ClickAt(game, x, y);
    ASSERT_TRUE(game.WaitFor(400, 417, kDialogBorder, kTimeoutMs)) << "the dialog box";
}

// Uses the gnome where he stands before the view scrolls.
inline void OpenTheGnomesDialog(TShownGame& game) {
    ASSERT_NO_FATAL_FAILURE(OpenTheGnomesDialogAt(game, 720, 440));
}

// Chooses goodbye: the box closes and his last line ends.
inline void SayGoodbye(TShownGame& game) {
    ClickAt(game, kChoiceX, ChoiceY(2));
    ASSERT_TRUE(WaitShows(game, kDialogBox, kDialogBorder, false)) << "the box after goodbye";
    ASSERT_TRUE(WaitShows(game, kAboveTheInterface, kText, false)) << "goodbye ends";
}

// Asks the gnome both questions and says goodbye: afterwards the chest can be won.
inline void AskTheGnome(TShownGame& game) {
    ASSERT_NO_FATAL_FAILURE(OpenTheGnomesDialog(game));
    ASSERT_TRUE(Shows(game, {16, 426, 200, 470}, kChoice)) << "the dialog's choices";
    ClickAt(game, kChoiceX, ChoiceY(0));
    ASSERT_NO_FATAL_FAILURE(HearTheAnswer(game, "who are you"));
    ClickAt(game, kChoiceX, ChoiceY(1));
    ASSERT_NO_FATAL_FAILURE(HearTheAnswer(game, "is there a treasure"));
    ASSERT_NO_FATAL_FAILURE(SayGoodbye(game));
}

// Walks right until the view has followed the hero and the chest is in view, then on to the
// chest's place, where he stands; the chest's left edge. Where the view first comes to rest
// depends on how many frames the player drew on the way, so the last walk makes every play
// end alike, with the gnome far enough to the left that a walk back passes him by.
inline void WalkToTheChest(TShownGame& game, int& chestX) {
    ClickAt(game, 790, 490);
    const int inView = WaitForTheChestAtRest(game);
    ASSERT_GE(inView, 0) << "the chest, scrolled into view";
    ClickAt(game, inView - kChestPlaceLeftOfTheChest, kChestPlaceY);
    chestX = WaitForTheChestAtRest(game, true);
    ASSERT_GE(chestX, 0) << "the hero at the chest, the view at rest";
}

// Uses the chest in view; the line it gives shows.
inline void UseTheChest(TShownGame& game, int chestX) {
    ClickAt(game, kUseX, kButtonsY);
    ClickAt(game, (chestX + kGameWidth) / 2, 465);
    ASSERT_TRUE(WaitShows(game, kAboveTheInterface, kText)) << "the chest's line";
}

// Uses the chest in view, which the gnome promised: the win, then the closing screen.
inline void Win(TShownGame& game, int chestX) {
    ASSERT_NO_FATAL_FAILURE(UseTheChest(game, chestX));
    ASSERT_TRUE(WaitShows(game, kTheEnd, kTitle)) << "the closing screen";
}

// The closing screen's quit button ends the game.
inline void QuitFromTheEnd(TShownGame& game, TPlayerProcess& player) {
    ClickAt(game, kQuitX, kQuitY);
    ASSERT_TRUE(player.WaitForExit(kTimeoutMs)) << "the game quits from the closing screen";
    EXPECT_EQ(player.ExitCode(), 0) << player.StandardError();
}

inline void WinAndQuit(TShownGame& game, TPlayerProcess& player, int chestX) {
    ASSERT_NO_FATAL_FAILURE(Win(game, chestX));
    ASSERT_NO_FATAL_FAILURE(QuitFromTheEnd(game, player));
}

}  // namespace Demo
