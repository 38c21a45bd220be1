#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/real_input.h"

// A restless player: bursts of random mouse and key input, drawn from a seeded generator so
// that a run can be repeated. Each burst holds one to four inputs sent at once, so that
// several of them may reach the same frame of the game.
class TRandomPlayer {
public:
    TRandomPlayer(TShownGame& game, uint32_t seed, int gameWidth, int gameHeight)
        : m_game(game), m_random(seed), m_gameWidth(gameWidth), m_gameHeight(gameHeight) {}

    // Sends the next burst; false when it could not be sent or the player drew no frame
    // after it within the input time. LastBurst says what it was.
    bool Play() {
        m_burst.clear();
        const int inputs = Uniform(1, 4);
        for (int i = 0; i < inputs; ++i) AddInput();
        return !m_burst.empty() && m_game.Send(m_burst);
    }

    std::string LastBurst() const {
        std::string text;
        for (const std::string& word : m_burst) text += (text.empty() ? "" : " ") + word;
        return text;
    }

private:
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    void Add(std::vector<std::string> words) {
        m_burst.insert(m_burst.end(), words.begin(), words.end());
    }
    void AddMove() {
        Add(m_game.MoveCommand(Uniform(0, m_gameWidth - 1), Uniform(0, m_gameHeight - 1)));
    }

    void AddInput() {
        static const char* const kKeys[] = {"Escape", "Return", "Tab", "Up", "Down", "Left",
                                            "Right", "space", "BackSpace"};
        switch (Uniform(0, 9)) {
            case 0:
            case 1: AddMove(); break;
            case 2: Add({"click", Uniform(0, 3) == 0 ? "3" : "1"}); break;
            case 3: Add({"click", "--repeat", "2", "--delay", "80", "1"}); break;
            // Longer than the demo's hold time.
            case 4: Add({"mousedown", "1", "sleep", "0.7", "mouseup", "1"}); break;
            case 5:
                Add({"mousedown", "1"});
                AddMove();
                Add({"mouseup", "1"});
                break;
            case 6: Add({"click", Uniform(0, 1) ? "4" : "5"}); break;
            case 7: Add({"key", kKeys[Uniform(0, std::size(kKeys) - 1)]}); break;
            case 8: Add({"key", "F" + std::to_string(Uniform(1, 12))}); break;
            default: Add({"key", std::string(1, char('a' + Uniform(0, 25)))}); break;
        }
    }

    TShownGame& m_game;
    std::mt19937 m_random;
    int m_gameWidth;
    int m_gameHeight;
    std::vector<std::string> m_burst;
};
