#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/player_process.h"
#include "support/window_watch.h"
#include "support/xdotool.h"

// The player's window read back in game pixels, and real X input sent to it with xdotool at
// game pixels: the game is letterboxed into the window, so both go through the same scale.
// Each input returns once the player has taken it and drawn a frame after it (or closed its
// window on it), so the next one never reaches the same frame (where it would replace a
// click or move the pointer before the click is taken).
class TShownGame {
public:
    // How long the player may take to read an input and draw the next frame.
    static constexpr int kInputTimeoutMs = 60000;

    TShownGame(const TPlayerProcess& player, int gameWidth, int gameHeight)
        : m_player(player), m_gameWidth(gameWidth), m_gameHeight(gameHeight) {}

    bool Grab() {
        if (!m_player.GrabWindow(m_pixels, m_width, m_height)) return false;
        m_scale = std::min(double(m_width) / m_gameWidth, double(m_height) / m_gameHeight);
        m_left = (m_width - int(m_gameWidth * m_scale)) / 2;
        m_top = (m_height - int(m_gameHeight * m_scale)) / 2;
        return m_scale > 0;
    }
    // The middle of the game pixel, as 0xRRGGBB, in the last frame grabbed.
    uint32_t At(int x, int y) const {
        return m_pixels[size_t(WindowY(y)) * size_t(m_width) + size_t(WindowX(x))];
    }
    // Grabs frames until the pixel shows the colour; false when it did not within the time.
    bool WaitFor(int x, int y, uint32_t colour, int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if (Grab() && At(x, y) == colour) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // The pointer moves onto the game pixel; false when xdotool failed.
    bool MoveTo(int x, int y) {
        const std::vector<std::string> move = MoveCommand(x, y);
        return !move.empty() && Send(move);
    }
    // The pointer moves to the point of the X screen, outside every window of the player
    // when the point is; false when xdotool failed.
    static bool MovePointerOnScreen(int x, int y) {
        return RunXdotool({"mousemove", std::to_string(x), std::to_string(y)});
    }
    // A press and release of the button (1 left, 3 right) where the pointer is.
    bool Click(int button) { return Send({"click", std::to_string(button)}); }
    // A press and release of the key (an X key name such as "g"), sent to the window that
    // has the focus: the one under the pointer.
    bool Key(const std::string& name) { return Send({"key", name}); }
    // The text typed key by key, to the same window.
    bool Type(const std::string& text) { return Send({"type", "--delay", "40", text}); }
    // Sends a chain of xdotool commands at once, so that they may all reach one frame, and
    // waits for the frame after them; false when xdotool failed or no frame came.
    bool Send(const std::vector<std::string>& commands) {
        return RunXdotool(commands) && WaitForFrame();
    }
    // The xdotool command that moves the pointer onto the game pixel; empty while the
    // player has no window.
    std::vector<std::string> MoveCommand(int x, int y) const {
        const unsigned long window = m_player.WindowId();
        if (window == 0) return {};
        return {"mousemove", "--window", std::to_string(window), std::to_string(WindowX(x)),
                std::to_string(WindowY(y))};
    }
    // Waits until the player has drawn a frame after everything sent so far.
    bool WaitForFrame() { return Watch() && m_watch->WaitForFrame(kInputTimeoutMs); }
    // True when the player's event loop answers within the time.
    bool Answers(int timeoutMs) { return Watch() && m_watch->Ping(timeoutMs); }

private:
    // The watch on the player's window, made once the window is there.
    TWindowWatch* Watch() {
        if (!m_watch) {
            const unsigned long window = m_player.WindowId();
            if (window == 0) return nullptr;
            m_watch = std::make_unique<TWindowWatch>(window);
        }
        return m_watch.get();
    }

    int WindowX(int x) const { return m_left + int((x + 0.5) * m_scale); }
    int WindowY(int y) const { return m_top + int((y + 0.5) * m_scale); }

    const TPlayerProcess& m_player;
    std::unique_ptr<TWindowWatch> m_watch;
    int m_gameWidth;
    int m_gameHeight;
    std::vector<uint32_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
    double m_scale = 0;
    int m_left = 0;
    int m_top = 0;
};
