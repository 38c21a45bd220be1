/*
 * Plays a fixture game whose start action sets the cursor from a script, then checks the result
 * from both sides. CursorScriptGame builds the game file, the player runs it in a temporary home,
 * and the test polls the message log until the script has printed. Only then does PointerInWindow
 * ask the X server for the pointer, while the player's window still exists.
 */
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/database_text.h"
#include "support/fixture_game.h"
#include "support/player_process.h"
#include "support/temp_directory.h"
#include "support/xlib.h"

namespace {

constexpr int kTimeoutMs = kPlayerHangMs;

// The fixture game (320 x 240) whose start action moves the cursor from a script, waits,
// and prints where the game sees it.
std::string CursorScriptGame() {
    std::string game = FixtureGame::Xml();
    game = Replaced(game, "<ActionActionParts>\n\t\t\t</ActionActionParts>",
                    "<ActionActionParts>\n"
                    "\t\t\t\t<Link parentLink=\"T\" id=\"9000\" tableId=\"8\"/>\n"
                    "\t\t\t\t<Link parentLink=\"T\" id=\"9001\" tableId=\"8\"/>\n"
                    "\t\t\t\t<Link parentLink=\"T\" id=\"9002\" tableId=\"8\"/>\n"
                    "\t\t\t</ActionActionParts>");
    // The id doubles as the order, so the parts are numbered in the sequence wanted: move, wait,
    // print. The script goes unescaped into a double-quoted XML attribute, hence the single quotes
    // in the Lua strings.
    auto part = [](int id, int command, int value, const std::string& script) {
        return "\t\t<ActionPart name=\"\" id=\"" + std::to_string(id) + "\" order=\"" +
               std::to_string(id) + "\" ActionPartCommand=\"" + std::to_string(command) +
               "\" ActionPartInt=\"" + std::to_string(value) +
               "\" ActionPartAltInt=\"0\" ActionPartAltInt2=\"0\" ActionPartPath=\"\" "
               "ActionPartString=\"" + script + "\">\n"
               "\t\t\t<ActionPartLink parentLink=\"F\" id=\"-1\" tableId=\"-1\"/>\n"
               "\t\t\t<ActionPartAltLink parentLink=\"F\" id=\"-1\" tableId=\"-1\"/>\n"
               "\t\t</ActionPart>\n";
    };
    // The parts go last: a table's ids ascend.
    const std::string end = "\t</ActionParts>";
    // The closing tag is the anchor for the insertion, so it is put back after the new parts.
    return Replaced(game, end,
                    part(9000, 138, 0, "setCursorPos({x = 80, y = 60})") + part(9001, 30, 800, "") +
                        part(9002, 138, 0,
                             "local p = getCursorPos() print('cursor at ' .. p.x .. ',' .. "
                             "p.y)") +
                        end);
}

// Where the pointer is inside the window.
bool PointerInWindow(unsigned long window, int& x, int& y) {
    // A connection of the test's own; if it cannot be opened, x and y keep the caller's values.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    Window root, child;
    int rootX, rootY;
    unsigned int mask;
    bool found = XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask);
    XCloseDisplay(display);
    return found;
}

}  // namespace

// The 640 x 360 window shows the game 480 x 360 wide from x = 80: game point (80, 60) is
// window point (200, 90), and the game reads the warped pointer back as (80, 60).
TEST(ScriptCursorTest, SetCursorPosMovesTheMouseIntoTheLetterboxedGame) {
    TTempDirectory home;
    home.Write("work/.keep", "");
    FixtureGame::CopyInto(home, "game");
    home.Write("game/game.xml", CursorScriptGame());
    TPlayerProcess player({home.Path(), home.File("work"),
                           {"-w", "-r", "640x360", "-ll", "info", home.File("game/game.xml")}});
    ASSERT_TRUE(player.WaitForWindow(kTimeoutMs)) << player.StandardError();
    const std::string log = "data/Fixture Works/Game Control Fixture/messages.log";
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    // Running out of time does not fail here; the check of the text below does, and shows the log.
    while (std::chrono::steady_clock::now() < end &&
           (!home.Exists(log) || home.Read(log).find("cursor at") == std::string::npos)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const std::string text = home.Exists(log) ? home.Read(log) : "";
    // Stops before the query: Xlib's default error handler would end the test program on an
    // invalid window.
    ASSERT_NE(player.WindowId(), 0u) << player.StandardError() << text;
    int x = -1, y = -1;
    EXPECT_TRUE(PointerInWindow(player.WindowId(), x, y));
    // The scale is 360 / 240 = 1.5, so x is 80 + 80 * 1.5 = 200 and y is 60 * 1.5 = 90.
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 90);
    EXPECT_NE(text.find("cursor at 80,60"), std::string::npos) << text;
    player.Signal(SIGTERM);
    EXPECT_TRUE(player.WaitForExit(kTimeoutMs));
}
