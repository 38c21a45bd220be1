#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/cursor_control/cursor_control.h"
#include "app/cursor_control/loading_control.h"
#include "app/loaded_game.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"

namespace {

// Frame-layer order of the game control, seen through the calls it makes on the renderer
// and the drawing slots.
class MasterControlTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_game.LoadAndInit()); }

    TLogCapture m_log{eLogWarning};
    TLoadedGame m_game;
};

TEST(MasterControlBeforeInitTest, FramesAndSignalsBeforeTheGameIsInitialisedDrawNothing) {
    TLoadedGame game;
    ASSERT_TRUE(game.Load());
    THGameControl& control = game.Control();
    ASSERT_EQ(control.GetMainControl(), nullptr);
    control.DrawFrame(true);
    EXPECT_EQ(game.Renderer().Calls(), (std::vector<std::string>{"BeginFrame", "EndFrame"}));
    TSignalMessage reply;
    for (int32_t type : {int32_t(eSignalDrawInterfaces), int32_t(eSignalDrawFrame)}) {
        TSignalMessage message;
        message.type = type;
        reply.type = 77;
        control.OnSignal(message, reply);
        EXPECT_EQ(reply.type, 0);
    }
    EXPECT_EQ(game.Renderer().Calls().size(), 2u);
}

TEST_F(MasterControlTest, OneFrameBeginsAndEndsOnceOnlyWhenItOwnsTheFrame) {
    // The fixture game's interfaces draw between the two; only the frame's ends count here.
    auto frameEnds = [&] {
        std::vector<std::string> ends;
        for (const std::string& call : m_game.Renderer().Calls()) {
            if (call == "BeginFrame" || call == "EndFrame") ends.push_back(call);
        }
        return ends;
    };
    m_game.Renderer().ClearCalls();
    m_game.Control().DrawFrame(true);
    EXPECT_EQ(frameEnds(), (std::vector<std::string>{"BeginFrame", "EndFrame"}));
    EXPECT_EQ(m_game.Renderer().Calls().front(), "BeginFrame");
    EXPECT_EQ(m_game.Renderer().Calls().back(), "EndFrame");
    m_game.Renderer().ClearCalls();
    TSignalMessage message, reply;
    message.type = eSignalDrawFrame;
    m_game.Control().OnSignal(message, reply);
    EXPECT_EQ(frameEnds(), std::vector<std::string>{});
}

TEST_F(MasterControlTest, QuakeShakesWithinItsForceAndRestoresTheExactScroll) {
    THGameControl& control = m_game.Control();
    THScene& scene = control.GetScene();
    scene.SetScrollPosition({0, 0});
    scene.SetScrollArea({0, 0, 640, 480}, 640, 480);
    scene.SetViewSize(320, 240);
    scene.SetScrollX(10.25);
    scene.SetScrollY(3.5);
    const TRenderPointF exact = scene.GetScrollPositionExact();
    ASSERT_EQ(exact, (TRenderPointF{10.25, 3.5}));

    control.StartQuake(3, 20);
    std::vector<TPoint> offsets;
    for (int frame = 0; frame < 60; ++frame) {
        control.DrawFrame(true);
        EXPECT_EQ(scene.GetScrollPositionExact(), exact) << frame;
        TPoint offset = control.GetQuakeOffset();
        EXPECT_GE(offset.x, -3);
        EXPECT_LE(offset.x, 2);
        EXPECT_GE(offset.y, -3);
        EXPECT_LE(offset.y, 2);
        offsets.push_back(offset);
        m_game.Clock().Advance(7);
    }
    // A new offset only after more than 20 ms: frames 7 ms apart keep it for three frames.
    for (size_t i = 1; i < offsets.size(); ++i) {
        if (i % 3 != 0) {
            EXPECT_EQ(offsets[i], offsets[i - 1]) << i;
        }
    }

    control.StartQuake(0, 0);
    control.DrawFrame(true);
    EXPECT_EQ(control.GetQuakeOffset(), (TPoint{0, 0}));
}

// The force comes from the game: twice the largest int does not fit one, and a scroll at
// the end of the range shaken past it stops there.
TEST_F(MasterControlTest, AQuakeOfTheLargestForceShakesWithinIt) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    THGameControl& control = m_game.Control();
    THScene& scene = control.GetScene();
    scene.SetScrollPosition({kMax, 0});
    control.StartQuake(kMax, 1);
    for (int frame = 0; frame < 10; ++frame) {
        control.DrawFrame(true);
        const TPoint offset = control.GetQuakeOffset();
        EXPECT_GE(offset.x, -kMax);
        EXPECT_LT(offset.x, kMax);
        EXPECT_GE(offset.y, -kMax);
        EXPECT_LT(offset.y, kMax);
        EXPECT_EQ(scene.GetScrollPosition(), (TPoint{kMax, 0})) << frame;
        m_game.Clock().Advance(2);
    }
}

TEST_F(MasterControlTest, LoadingSignalDrawsAWholeFrameOnlyWhileLoading) {
    TLoadedGame loading;
    ASSERT_TRUE(loading.Load());
    THGameControl& control = loading.Control();
    control.GetLoadingControl()->ResetArea(320, 240);
    TLoadingScreenInfo info = control.GetLoadingScreenInfo();
    info.gameSize = {320, 240};
    control.GetLoadingControl()->Setup(info, nullptr);
    loading.Renderer().ClearCalls();
    TSignalMessage message, reply;
    message.type = eSignalLoadProgress;
    message.value1 = 5;
    message.value2 = 20;
    reply.type = 9;
    control.OnSignal(message, reply);
    EXPECT_EQ(reply.type, 0);
    const std::vector<std::string>& calls = loading.Renderer().Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls.front(), "BeginFrame");
    EXPECT_EQ(calls.back(), "EndFrame");
    EXPECT_EQ(calls[2], "DrawGraphics 1 tiles (0,0,25,8)->(110,150,25,8) 1 ffffffff");
}

}  // namespace
