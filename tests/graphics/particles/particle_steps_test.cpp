#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/clock.h"
#include "graphics/fake_renderer.h"
#include "graphics/particles/particle_steps.h"
#include "graphics/particles/particle_system.h"
#include "model/core/stop_watch.h"

namespace {

class ParticleStepsTest : public ::testing::Test {
protected:
    ParticleStepsTest() { TClock::Install(&m_clock); }
    ~ParticleStepsTest() override { TClock::Install(nullptr); }

    TManualClock m_clock;
};

}  // namespace

// One step once 25 ms passed, more while more than 25 ms are left; the rest waits.
TEST_F(ParticleStepsTest, StepsOf25MsRunForTheTimePassedAndKeepTheRest) {
    struct Case {
        int advance;
        int steps;
    } cases[] = {{24, 0}, {1, 1}, {49, 1}, {1, 1}, {0, 0}, {60, 2}, {15, 1}, {100, 3}, {10, 1}};
    TParticleSystem system;
    TStopWatch timer;
    for (const Case& c : cases) {
        m_clock.Advance(c.advance);
        EXPECT_EQ(StepParticleSystem(system, timer), c.steps) << "after +" << c.advance;
    }
}

// Scrolled, the camera follows by what a pixel spans at the emitters' depth: the container's
// camera distance and zoom over the game's height.
TEST_F(ParticleStepsTest, TheCameraFollowsTheScrollOfTheScene) {
    TInstalledRenderer renderer;
    TParticleSystem system;
    system.SetCamera(-3.0f, 0.5f);
    TStopWatch timer;
    StepAndDrawParticleSystem(system, timer, {300, 60}, 600);
    EXPECT_EQ(renderer->Calls(),
              std::vector<std::string>{"DrawParticleSystem 0 emitters at (1.5,-0.3)"});
}
