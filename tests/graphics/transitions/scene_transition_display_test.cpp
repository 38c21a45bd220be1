/*
 * Plays screen transitions on a real renderer with a hand-driven clock and compares the presented
 * frames with expected colours. The fixture answers the drawing signals with plain fills, records
 * the signals sent to the game and the sound system, and copies the window at each present. The
 * same hook moves the clock on, so presenting a frame is what brings the transition to its next
 * step. The tests then probe single pixels in the copies and compare the signal lists and the
 * number of used texture pages.
 */
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "base/signal_slot.h"
#include "base/sound_signals.h"
#include "graphics/renderer_display_fixture.h"
#include "graphics/transitions/scene_transition.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kDuration = 1000;

// Colours as the renderer takes them (0xBBGGRR) and as the window shows them (0xRRGGBB).
constexpr int kGameColour = 0x00FF00;
constexpr int kInterfaceColour = 0xFFFFFF;
// Red and blue swap places between the two notations, so the same red is 0x0000FF here and
// 0xFF0000 in the window. Green and white read alike in both.
constexpr int kOldColour = 0x0000FF;
constexpr int kNewColour = 0xFF0000;
constexpr uint32_t kGame = 0x00FF00;
constexpr uint32_t kHalfGame = 0x008000;
constexpr uint32_t kInterface = 0xFFFFFF;
constexpr uint32_t kOld = 0xFF0000;
constexpr uint32_t kNew = 0x0000FF;
constexpr uint32_t kHalfOldHalfNew = 0x800080;
constexpr uint32_t kBlack = 0;

// A signal receiver that keeps every message's type and first value.
class TRecordingSlot : public TSignalSlot {
public:
    // The message is recorded before the callback runs, so the list keeps the order of arrival
    // whatever the callback does.
    void OnSignal(const TSignalMessage& message, TSignalMessage&) override {
        received.push_back({message.type, message.value1});
        if (onSignal)
            onSignal(message.type);
    }

    std::vector<std::pair<int, int>> received;
    std::function<void(int)> onSignal;
};

// The game is a green screen, its interfaces a white bar at the bottom; the screens before
// and after the change are red and blue. The clock moves half the duration after every
// frame, so a transition's steps come at its start, middle and end.
class SceneTransitionTest : public TRendererDisplayTest {
protected:
    // The base class has to come first, since opening the window and drawing rely on what it sets
    // up.
    void SetUp() override {
        TRendererDisplayTest::SetUp();
        Open({kWidth, kHeight}, {kWidth, kHeight});
        TClock::Install(&m_clock);
        // The transition asks for the game's picture by signal, so these fills land in the frame
        // that it is drawing at that moment.
        m_master.onSignal = [this](int type) {
            if (type == eSignalDrawFrame) {
                m_renderer->FillRect({0, 0, kWidth, kHeight}, kGameColour, 1.0f);
            } else if (type == eSignalDrawInterfaces) {
                // The bar covers rows 110 to 119, and the probes at y = 115 look at its middle.
                m_renderer->FillRect({0, kHeight - 10, kWidth, 10}, kInterfaceColour, 1.0f);
            }
        };
    }
    void TearDown() override {
        // The hook and the installed clock both lead into this object, so they are taken away
        // before it is destroyed.
        m_onPresent = nullptr;
        TClock::Install(nullptr);
        TRendererDisplayTest::TearDown();
    }

    // The captures are arguments of Play and so are finished before it sets the hook. Their own
    // frames therefore do not count among those of the transition.
    std::unique_ptr<TSpriteGraphics> Capture(int colour) {
        std::unique_ptr<TSpriteGraphics> screen;
        m_renderer->BeginFrame();
        m_renderer->FillRect({0, 0, kWidth, kHeight}, colour, 1.0f);
        EXPECT_TRUE(m_renderer->CaptureScreen(screen));
        m_renderer->EndFrame();
        return screen;
    }

    // Plays the transition, keeping every frame it presents.
    void Play(int kind, int duration, std::unique_ptr<TSpriteGraphics> oldScreen,
              std::unique_ptr<TSpriteGraphics> newScreen) {
        // One test plays many transitions, and leftovers of the last would spoil the counts.
        m_frames.clear();
        m_master.received.clear();
        m_sound.received.clear();
        // The frame is copied before the clock moves. With a duration of 1000 the steps fall at 0,
        // 500 and 1000. If the clock stood still, a transition with a positive duration would not
        // get to its end.
        m_onPresent = [this, duration] {
            m_frames.push_back(m_windowPixels);
            m_clock.Advance(duration / 2);
        };
        m_renderer->PlayTransition(kind, duration, std::move(oldScreen), std::move(newScreen),
                                   &m_sound, m_master);
        m_onPresent = nullptr;
    }

    // The window's rows are stored from the bottom up with four bytes to a pixel, red first, while
    // y counts from the top. For y = 115 the row is 120 - 1 - 115 = 4.
    uint32_t Pixel(size_t frame, int x, int y) const {
        const uint8_t* p = &m_frames[frame][(size_t(kHeight - 1 - y) * kWidth + x) * 4];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }

    // Blended colours may be off by 2 in each channel.
    void ExpectProbes(size_t frame, const std::vector<TProbe>& probes) const {
        for (const TProbe& probe : probes) {
            const uint32_t got = Pixel(frame, probe.x, probe.y);
            for (int shift : {0, 8, 16}) {
                // Each channel becomes a signed int before the subtraction, because an unsigned
                // difference would wrap when the pixel is darker than expected.
                const int difference =
                    int((got >> shift) & 0xFF) - int((probe.colour >> shift) & 0xFF);
                EXPECT_LE(std::abs(difference), 2)
                    << "frame " << frame << " at " << probe.x << ", " << probe.y << ": " << std::hex
                    << got << " instead of " << probe.colour;
            }
        }
    }

    // Free records stay in the renderer's list, so its length cannot show whether a screen was
    // given back.
    int UsedPages() const {
        int used = 0;
        for (int i = 0; i < m_renderer->GetTexturePageCount(); ++i) {
            used += m_renderer->GetTexturePage(i).IsFree() ? 0 : 1;
        }
        return used;
    }

    TManualClock m_clock;
    TRecordingSlot m_master;
    TRecordingSlot m_sound;
    std::vector<std::vector<uint8_t>> m_frames;
};

constexpr TProbe Centre(uint32_t colour) {
    return {kWidth / 2, kHeight / 2, colour};
}

// The circle probes follow from distances to the centre (80, 60). The corner (0, 0) is 100 pixels
// away and outside the largest radius of 95, while (0, 60) is 80 away and inside. Half way the
// radius is 48: (80, 20) at 40 is inside, and (34, 14) at about 65 is outside the disc although
// within its square.
TEST_F(SceneTransitionTest, EveryKindAtItsStartMiddleAndEnd) {
    using Probes = std::vector<TProbe>;
    using Signals = std::vector<std::pair<int, int>>;
    // Fades and circles run on the living game, which is updated before it is drawn at each step.
    // Slides ask just for the interfaces over the two captured screens, and the cross-fade asks
    // the game for nothing.
    const Signals game{{eSignalUpdateGame, -1}, {eSignalDrawFrame, -1}};
    const Signals interfaces{{eSignalDrawInterfaces, -1}};
    const Signals fades{{eSignalSoundUpdateFade, 0}};
    // The circle at its largest reaches 95 pixels from the centre: not the corners.
    const Probes largestCircle{Centre(kGame), {0, 60, kGame}, {0, 0, kBlack}, {159, 119, kBlack}};
    // Half way the disc is 96 pixels wide, its square at (32, 12).
    const Probes halfCircle{Centre(kGame),    {80, 20, kGame},  {80, 100, kGame},
                            {34, 14, kBlack}, {10, 60, kBlack}, {150, 60, kBlack},
                            {80, 5, kBlack},  {80, 115, kBlack}};
    const Probes allBlack{Centre(kBlack), {0, 0, kBlack}, {159, 119, kBlack}, {0, 60, kBlack}};
    struct Case {
        int kind;
        // Frames before the first step and after the last: empty ones.
        size_t emptyBefore;
        // An empty frame also moves the clock by half the duration. Since the fade-in still begins
        // black after it, the transition's time has to start after that frame.
        size_t emptyAfter;
        Probes start;
        // The probes of the slides at 79 and 80 stand on either side of the border between the
        // screens, which is at half of 160.
        Probes middle;
        Probes end;
        Signals masterPerStep;
        Signals soundPerStep;
    } cases[] = {
        {eTransitionFadeIn, 1, 0, {Centre(kBlack)}, {Centre(kHalfGame)}, {Centre(kGame)}, game, {}},
        {eTransitionFadeOut,
         0,
         1,
         {Centre(kGame)},
         {Centre(kHalfGame)},
         {Centre(kBlack)},
         game,
         {}},
        {eTransitionCrossFade,
         0,
         0,
         {Centre(kOld)},
         {Centre(kHalfOldHalfNew)},
         {Centre(kNew)},
         {},
         fades},
        {eTransitionSlideLeft,
         0,
         0,
         {{40, 60, kOld}, {120, 60, kOld}, {80, 115, kInterface}},
         {{40, 60, kOld}, {79, 60, kOld}, {80, 60, kNew}, {120, 60, kNew}, {80, 115, kInterface}},
         {{0, 60, kNew}, {159, 60, kNew}, {80, 115, kInterface}},
         interfaces,
         fades},
        {eTransitionSlideRight,
         0,
         0,
         {{40, 60, kOld}, {120, 60, kOld}, {80, 115, kInterface}},
         {{40, 60, kNew}, {79, 60, kNew}, {80, 60, kOld}, {120, 60, kOld}, {80, 115, kInterface}},
         {{0, 60, kNew}, {159, 60, kNew}, {80, 115, kInterface}},
         interfaces,
         fades},
        {eTransitionCircleClose, 0, 1, largestCircle, halfCircle, allBlack, game, {}},
        {eTransitionCircleOpen, 0, 0, allBlack, halfCircle, largestCircle, game, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Counted before the captures, which take pages of their own, so an equal count afterwards
        // means that the transition freed them.
        const int pagesBefore = UsedPages();
        Play(c.kind, kDuration, Capture(kOldColour), Capture(kNewColour));
        // The probes below index the frames, so a wrong count has to stop the test here.
        ASSERT_EQ(m_frames.size(), c.emptyBefore + 3 + c.emptyAfter);
        const size_t first = c.emptyBefore;
        if (c.emptyBefore)
            ExpectProbes(0, allBlack);
        ExpectProbes(first, c.start);
        ExpectProbes(first + 1, c.middle);
        ExpectProbes(first + 2, c.end);
        if (c.emptyAfter)
            ExpectProbes(first + 3, allBlack);

        Signals master, sound;
        // Empty frames send nothing: a fade-in presents four frames but gives the game three pairs
        // of signals.
        for (int step = 0; step < 3; ++step) {
            master.insert(master.end(), c.masterPerStep.begin(), c.masterPerStep.end());
            sound.insert(sound.end(), c.soundPerStep.begin(), c.soundPerStep.end());
        }
        // The closing message carries 1 instead of 0 and comes once, after the last step, for
        // transitions without fade messages too.
        sound.push_back({eSignalSoundUpdateFade, 1});
        EXPECT_EQ(m_master.received, master);
        EXPECT_EQ(m_sound.received, sound);
        EXPECT_EQ(UsedPages(), pagesBefore) << "both screens and the mask are freed";
    }
}

// The single step shows the final state, and fades and closing circles keep their empty frame. A
// fade-in thus gives black and then the game, and a fade-out black twice. A negative duration
// behaves like zero.
TEST_F(SceneTransitionTest, ADurationOfZeroDrawsTheEndInOneStep) {
    struct Case {
        int kind;
        int duration;
        std::vector<uint32_t> centres;
    } cases[] = {
        {eTransitionFadeIn, 0, {kBlack, kGame}},
        {eTransitionFadeOut, 0, {kBlack, kBlack}},
        {eTransitionFadeOut, -5, {kBlack, kBlack}},
        {eTransitionCrossFade, 0, {kNew}},
        {eTransitionSlideLeft, 0, {kNew}},
        {eTransitionSlideRight, 0, {kNew}},
        {eTransitionCircleClose, 0, {kBlack, kBlack}},
        {eTransitionCircleOpen, 0, {kGame}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " for " << c.duration);
        Play(c.kind, c.duration, Capture(kOldColour), Capture(kNewColour));
        ASSERT_EQ(m_frames.size(), c.centres.size());
        for (size_t frame = 0; frame < c.centres.size(); ++frame) {
            ExpectProbes(frame, {Centre(c.centres[frame])});
        }
        EXPECT_EQ(m_sound.received.back(), (std::pair<int, int>{eSignalSoundUpdateFade, 1}));
    }
}

// Kinds without a drawing of their own present nothing and send the game nothing, but they own the
// screens passed in and must still free them. The sound system hears the end of the fade as usual.
TEST_F(SceneTransitionTest, OtherKindsOnlyFreeTheScreensAndEndTheFade) {
    const int pagesBefore = UsedPages();
    for (int kind : {0, 3, 7, 10, -1}) {
        SCOPED_TRACE(kind);
        Play(kind, kDuration, Capture(kOldColour), Capture(kNewColour));
        EXPECT_TRUE(m_frames.empty());
        EXPECT_TRUE(m_master.received.empty());
        EXPECT_EQ(m_sound.received, (std::vector<std::pair<int, int>>{{eSignalSoundUpdateFade, 1}}));
        EXPECT_EQ(UsedPages(), pagesBefore);
    }
}

// A capture that failed leaves its screen out; without a sound system nothing is told.
TEST_F(SceneTransitionTest, MissingScreensAreLeftOut) {
    // Without the old screen the new one shows in full from the first step, not blended with
    // black.
    Play(eTransitionCrossFade, kDuration, nullptr, Capture(kNewColour));
    ASSERT_EQ(m_frames.size(), 3u);
    for (size_t frame = 0; frame < 3; ++frame) ExpectProbes(frame, {Centre(kNew)});

    Play(eTransitionSlideLeft, kDuration, Capture(kOldColour), nullptr);
    ASSERT_EQ(m_frames.size(), 3u);
    // Half way the missing new screen leaves its half black, and the interface bar is still drawn
    // across it.
    ExpectProbes(1, {{40, 60, kOld}, {120, 60, kBlack}, {120, 115, kInterface}});

    m_frames.clear();
    // Play would pass the sound slot, so this call is made by hand. The clock need not move,
    // because a duration of zero ends after one step.
    m_onPresent = [this] { m_frames.push_back(m_windowPixels); };
    m_renderer->PlayTransition(eTransitionSlideRight, 0, nullptr, nullptr, nullptr, m_master);
    ASSERT_EQ(m_frames.size(), 1u);
    ExpectProbes(0, {Centre(kBlack), {80, 115, kInterface}});
}

}  // namespace
