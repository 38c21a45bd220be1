#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "games/demo/demo_game.h"
#include "support/random_player.h"

using namespace Demo;

// The demo under a restless player: the real player, built with the sanitizers, takes a
// seeded stream of random mouse and key input for a while. It must draw a frame after every
// burst, end without a crash or a sanitizer report, and keep its memory flat. When the game
// ends itself (a random player can win it too), a new player goes on.
//
// QV_SOAK_SECONDS sets the time (60 by default), QV_SOAK_SEED the seed (a fresh one by
// default); the seed is printed, so that a failed run can be repeated
// (scripts/run-soak.sh --seed N).

namespace {

using TSteadyClock = std::chrono::steady_clock;

int SoakSeconds() {
    const char* text = std::getenv("QV_SOAK_SECONDS");
    return text ? std::max(1, std::atoi(text)) : 60;
}

uint32_t SoakSeed() {
    const char* text = std::getenv("QV_SOAK_SEED");
    return text ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10)) : std::random_device()();
}

// The player's resident memory in KiB; -1 when it cannot be read.
long ResidentKiB(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kib = -1;
            status >> kib;
            return kib;
        }
    }
    return -1;
}

// Memory that keeps growing: the low point of the last quarter of the run well above the
// low point of the second quarter. The first quarter is left out, since the caches and the
// sanitizer's quarantine of freed memory fill then.
bool KeepsGrowing(const std::vector<long>& samples) {
    constexpr size_t kFewest = 20;
    if (samples.size() < kFewest) return false;
    const size_t quarter = samples.size() / 4;
    const long second = *std::min_element(samples.begin() + quarter, samples.begin() + 2 * quarter);
    const long last = *std::min_element(samples.end() - quarter, samples.end());
    return last > second + second / 4 + 32 * 1024;
}

std::string Printed(const std::vector<long>& samples) {
    std::string text;
    for (long kib : samples) text += std::to_string(kib / 1024) + " ";
    return text + "MiB";
}

// The test's own sanitizer options with a small quarantine, so that the sanitizer's own
// memory levels off within seconds.
std::string SmallQuarantine() {
    const char* inherited = std::getenv("ASAN_OPTIONS");
    return "ASAN_OPTIONS=" + std::string(inherited ? inherited : "detect_leaks=1") +
           ":quarantine_size_mb=16";
}

// One player's run: random input until the time is up or the game ends itself.
void PlayUntil(const TDemoHome& demo, TSteadyClock::time_point end, std::mt19937& seeds) {
    TPlayerProcess player(TPlayerProcess::TOptions{demo.Home().Path(),
                                                   demo.Home().File("work"),
                                                   {"-w", demo.GamePath("demo.qvg")},
                                                   {SmallQuarantine()}});
    ASSERT_TRUE(player.WaitForWindow(kTimeoutMs)) << player.StandardError();
    TShownGame game(player, kGameWidth, kGameHeight);
    ASSERT_TRUE(game.WaitFor(20, 100, kRoomWall, kTimeoutMs)) << "the room";
    TRandomPlayer input(game, seeds(), kGameWidth, kGameHeight);

    std::vector<long> memory;
    auto nextSample = TSteadyClock::now();
    while (TSteadyClock::now() < end && !player.HasExited()) {
        if (!input.Play()) {
            // A random key may have quit the game: its window goes before the process ends.
            const bool ending = player.WindowId() == 0 && player.WaitForExit(kTimeoutMs);
            ASSERT_TRUE(ending || player.HasExited())
                << "no frame after the burst \"" << input.LastBurst() << "\"\n"
                << player.StandardError();
            break;
        }
        if (TSteadyClock::now() >= nextSample) {
            memory.push_back(ResidentKiB(player.Pid()));
            nextSample += std::chrono::seconds(1);
        }
    }
    if (!player.HasExited())
        player.Signal(SIGTERM);
    ASSERT_TRUE(player.WaitForExit(kTimeoutMs)) << "the player does not end";
    const std::string errors = player.StandardError();
    EXPECT_EQ(player.TermSignal(), 0) << errors;
    EXPECT_EQ(player.ExitCode(), 0) << "after \"" << input.LastBurst() << "\"\n" << errors;
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
    EXPECT_FALSE(KeepsGrowing(memory)) << "resident memory once a second: " << Printed(memory);
}

}  // namespace

TEST(DemoSoakTest, ARestlessPlayerNeitherCrashesNorStallsNorGrows) {
    const uint32_t seed = SoakSeed();
    const int seconds = SoakSeconds();
    std::cout << "soak seed " << seed << ", " << seconds << " s (QV_SOAK_SEED=" << seed
              << " repeats it)" << std::endl;
    RecordProperty("seed", std::to_string(seed));
    std::mt19937 seeds(seed);
    const auto end = TSteadyClock::now() + std::chrono::seconds(seconds);
    TDemoHome demo;
    while (TSteadyClock::now() < end && !HasFailure()) {
        ASSERT_NO_FATAL_FAILURE(PlayUntil(demo, end, seeds)) << "seed " << seed;
    }
}
