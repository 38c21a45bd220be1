#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/cursor_control/cursor_control.h"
#include "app/cursor_control/loading_control.h"
#include "app/game_control/fixture_input.h"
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

    // The next step starts from that frame: only the bar changes. A frame of another kind
    // in between leaves nothing to start from.
    loading.Renderer().ClearCalls();
    message.value1 = 6;
    control.OnSignal(message, reply);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls.front(), "BeginFrameWithin (110,150,30,8)");
    EXPECT_EQ(calls.back(), "EndFrame");
    control.DrawFrame(true);
    loading.Renderer().ClearCalls();
    control.OnSignal(message, reply);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "BeginFrame");
}

// One draw call of a frame: the screen rectangle and the colour it is drawn with.
struct TDrawn {
    TRect rect;
    std::string colour;
};

// The fixture game on its hall, the pointer moved as the test says, each frame seen as the
// layers it draws, bottom to top. The layers are told apart by what the fixture draws: the
// font's letters are drawn in their colour without alpha, the cursor is the 8 x 8 picture at
// the pointer, the panel lies at the bottom, the hall above it.
class FrameLayersTest : public TFixtureInput, public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Start()); }

    std::vector<TDrawn> Frame() {
        m_game.Renderer().ClearCalls();
        m_game.Control().DrawFrame(true);
        std::vector<TDrawn> drawn;
        for (const std::string& call : m_game.Renderer().Calls()) {
            TDrawn d;
            char colour[16] = {};
            if (std::sscanf(call.c_str(),
                            "DrawGraphics %*d tiles (%*d,%*d,%*d,%*d)->(%d,%d,%d,%d) %*g %15s",
                            &d.rect.x, &d.rect.y, &d.rect.width, &d.rect.height, colour) == 5) {
                d.colour = colour;
                drawn.push_back(d);
            }
        }
        return drawn;
    }
    static bool IsLetter(const TDrawn& d) { return d.colour.size() < 8; }
    // The layers of a frame, runs collapsed; letters are counted, as "letters 11".
    std::vector<std::string> Layers() {
        std::vector<std::string> layers;
        int letters = 0;
        for (const TDrawn& d : Frame()) {
            std::string layer;
            if (IsLetter(d)) {
                layer = "letters";
            } else if (d.rect.width == 8 && d.rect.height == 8 && d.rect.y == m_pointer.y) {
                layer = "cursor";
            } else if (d.rect.y >= 200) {
                layer = "panel";
            } else {
                layer = "hall";
            }
            if (!layers.empty() && layers.back().starts_with(layer)) {
                if (layer == "letters") layers.back() = fmt::format("letters {}", ++letters);
                continue;
            }
            letters = 1;
            layers.push_back(layer == "letters" ? "letters 1" : layer);
        }
        return layers;
    }
    // The rectangle round the letters a frame draws.
    TRect Letters() {
        TRect box{};
        bool first = true;
        for (const TDrawn& d : Frame()) {
            if (!IsLetter(d)) continue;
            if (first) {
                box = d.rect;
                first = false;
                continue;
            }
            const int right = std::max(box.x + box.width, d.rect.x + d.rect.width);
            const int bottom = std::max(box.y + box.height, d.rect.y + d.rect.height);
            box.x = std::min(box.x, d.rect.x);
            box.y = std::min(box.y, d.rect.y);
            box.width = right - box.x;
            box.height = bottom - box.y;
        }
        return box;
    }
    void Point(TPoint at) {
        m_pointer = at;
        Send(FixtureInput::eMove, at);
    }

    TPoint m_pointer{};
};

// The hall, the panel, the cursor and the action text at the cursor, in this order; no
// action text while the game draws none, while the cursor is hidden, while a spoken text
// holds the game or a dialog is open, but the cursor still over a dialog. A background text
// holds nothing.
TEST_F(FrameLayersTest, AFrameDrawsItsLayersInOrderAndTheActionTextOnlyWhenNothingHoldsIt) {
    using TLayers = std::vector<std::string>;
    TQuorvellanObject game = m_game.GameObject();
    THGameControl& control = m_game.Control();
    TGCharacter* hero = control.GetCurrentCharacter();
    const struct {
        const char* what;
        std::function<void()> set;
        std::function<void()> reset;
        TLayers layers;
    } cases[] = {
        {"the chest under the pointer", [] {}, [] {},
         {"hall", "panel", "cursor", "letters 11"}},
        {"no action text in the game", [&] { game.SetInt(GameDrawActionText, 0, eWriteQuiet); },
         [&] { game.SetInt(GameDrawActionText, 1, eWriteQuiet); }, {"hall", "panel", "cursor"}},
        {"the cursor hidden", [&] { game.SetBool(GameHideCursor, true, eWriteSet); },
         [&] { game.SetBool(GameHideCursor, false, eWriteSet); }, {"hall", "panel"}},
        {"the hero speaking",
         [&] {
             control.ShowSpeechText(Object(eTexts, 601), hero, 0, TQuorvellanObject(), {0, 0});
         },
         [&] { control.DeleteCurrentText(); }, {"hall", "panel", "letters 2"}},
        {"a background text",
         [&] { control.ShowText(Object(eTexts, 601), hero, 0, TQuorvellanObject(), {0, 0}); },
         [&] { control.RemoveTextsOf(Object(eTexts, 601)); },
         {"hall", "panel", "letters 2", "cursor", "letters 11"}},
        {"a dialog open", [&] { control.ShowDialog(Object(eDialogs, 600)); },
         [&] { control.HideDialog(); }, {"hall", "panel", "letters", "cursor"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Point(FixtureInput::kChest);
        ASSERT_EQ(control.GetObjectEvent()->GetActionText(), "Look at Chest");
        c.set();
        TLayers layers = Layers();
        // "letters" stands for any number of them: a dialog's lines.
        for (size_t i = 0; i < layers.size() && i < c.layers.size(); ++i) {
            if (c.layers[i] == "letters" && layers[i].starts_with("letters ")) {
                layers[i] = "letters";
            }
        }
        EXPECT_EQ(layers, c.layers);
        c.reset();
    }
}

// The action text at the cursor goes left and up as far as it must to stay in the game;
// centred in the game's rectangle for it, halves rounded down also for odd and negative
// widths; at the top left for any other setting.
TEST_F(FrameLayersTest, TheActionTextIsPlacedByTheGamesSetting) {
    // "Look at " is six letters of 8 pixels and two blanks of 4: 56 pixels wide, its letters
    // 52. The arrow is 8 pixels wide: the text starts right of it.
    TQuorvellanObject game = m_game.GameObject();
    const struct {
        const char* what;
        int mode;
        TRect rect;
        TPoint pointer;
        TRect letters;
    } cases[] = {
        {"at the cursor", 1, {}, {100, 60}, {108, 60, 52, 8}},
        {"at the right edge", 1, {}, {300, 60}, {264, 60, 52, 8}},
        {"at the bottom edge", 1, {}, {100, 236}, {108, 232, 52, 8}},
        {"at both", 1, {}, {318, 239}, {264, 232, 52, 8}},
        {"centred", 2, {10, 220, 100, 20}, {100, 60}, {32, 220, 52, 8}},
        {"centred in an odd width", 2, {10, 220, 101, 20}, {100, 60}, {32, 220, 52, 8}},
        {"centred in a negative width", 2, {40, 220, -3, 20}, {100, 60}, {10, 220, 52, 8}},
        {"any other setting", 3, {10, 220, 100, 20}, {100, 60}, {0, 0, 52, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game.SetInt(GameDrawActionText, c.mode, eWriteQuiet);
        game.SetRect(GameActionTextRect, c.rect, eWriteQuiet);
        Point(c.pointer);
        ASSERT_EQ(m_game.Control().GetObjectEvent()->GetActionText(), "Look at ");
        EXPECT_EQ(Letters(), c.letters);
    }
}

}  // namespace
