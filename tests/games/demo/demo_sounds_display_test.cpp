#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "games/demo/demo_game.h"

using namespace Demo;

namespace {

// The demo's sounds (games/demo/make/make_assets.py) by a tone only each of them has: the
// hero's step a short 90 Hz thud, the pickup 880 Hz then 1320 Hz, the door a 110 Hz square.
constexpr double kStepHz = 90;
constexpr double kPickupHz = 1320;
constexpr double kDoorHz = 110;
constexpr int kRate = 44100;  // the wave writer's, stereo
constexpr size_t kWindow = 2048;

// How much of the window's sound is the tone (the left channel, by the Goertzel filter): near
// 1 for the pure tone, near 0 for silence or other tones.
double ToneShare(const std::vector<int16_t>& stereo, size_t first, double hz) {
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * hz / kRate);
    double s1 = 0, s2 = 0, energy = 0;
    for (size_t i = 0; i < kWindow; ++i) {
        const double x = stereo[2 * (first + i)];
        const double s = x + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
        energy += x * x;
    }
    if (energy < 1e3) return 0;
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return power / (energy * kWindow / 2);
}

// The largest share the tone has in any window of the stereo samples from first to last.
double StrongestTone(const std::vector<int16_t>& stereo, size_t first, size_t last, double hz) {
    double strongest = 0;
    last = std::min(last, stereo.size()) / 2;
    for (size_t frame = first / 2; frame + kWindow <= last; frame += kWindow / 4) {
        strongest = std::max(strongest, ToneShare(stereo, frame, hz));
    }
    return strongest;
}

// The music muted in the player's own settings, so that the wave file holds the sounds alone.
class DemoSoundsTest : public ::testing::Test {
protected:
    void SetUp() override { m_demo.Home().Write("data/qvplayer/Demo/config.ini", "MusicVolume = 0\n"); }

    // The samples written so far, once the sound of the last half second has reached the file.
    size_t SoundSoFar() {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return m_demo.Sound().size();
    }

    TDemoHome m_demo;
};

}  // namespace

// Each sound is heard where the game plays it: the steps while the hero walks, the pickup
// when he takes the key, the door when it opens.
TEST_F(DemoSoundsTest, TheStepsThePickupAndTheDoorSoundWhereTheyHappen) {
    auto player = m_demo.Start("demo.qvg", {"-nv"});
    ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
    TShownGame game(*player, kGameWidth, kGameHeight);
    ASSERT_NO_FATAL_FAILURE(PlayToTheRoom(game)) << player->StandardError();

    const size_t start = SoundSoFar();
    ClickAt(game, 150, 490);
    ASSERT_TRUE(WaitShows(game, {130, 400, 170, 440}, kHeroSkin)) << "the hero after a walk";
    const size_t walked = SoundSoFar();
    ASSERT_NO_FATAL_FAILURE(TakeTheKey(game));
    const size_t taken = SoundSoFar();
    ASSERT_NO_FATAL_FAILURE(OpenTheDoor(game));
    const size_t opened = SoundSoFar();
    const std::vector<int16_t> sound = m_demo.Sound();

    EXPECT_GT(StrongestTone(sound, start, walked, kStepHz), 0.4) << "the steps";
    EXPECT_LT(StrongestTone(sound, start, walked, kPickupHz), 0.1) << "no pickup on the walk";
    EXPECT_GT(StrongestTone(sound, walked, taken, kPickupHz), 0.5) << "the pickup";
    EXPECT_LT(StrongestTone(sound, walked, taken, kDoorHz), 0.3) << "no door on taking the key";
    EXPECT_GT(StrongestTone(sound, taken, opened, kDoorHz), 0.5) << "the door";
}

// Without sounds the same play is silent: not even the music is written.
TEST_F(DemoSoundsTest, WithoutSoundsTheGameIsSilent) {
    m_demo.Home().Write("data/qvplayer/Demo/config.ini", "");
    auto player = m_demo.Start("demo.qvg", {"-nv", "-ns"});
    ASSERT_TRUE(player->WaitForWindow(kTimeoutMs)) << player->StandardError();
    TShownGame game(*player, kGameWidth, kGameHeight);
    ASSERT_NO_FATAL_FAILURE(PlayToTheRoom(game)) << player->StandardError();
    ASSERT_NO_FATAL_FAILURE(TakeTheKey(game));
    SoundSoFar();
    EXPECT_LT(WaveFile::Peak(m_demo.Sound()), 50) << "no more than the sound library's dither";
}
