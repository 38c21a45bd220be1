#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/loaded_game.h"
#include "app/shell/main_loop_target.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "support/captured_log.h"
#include "support/database_text.h"

namespace {

constexpr int kFrameMs = 20;
constexpr int kGalleryId = 700;

// The fixture game on its gallery (640 x 240 in a 320 x 240 window, 200 pixels a second,
// so 4 pixels a frame), with the scroll area given and edge scrolling on.
class ScrollingTest : public ::testing::Test {
protected:
    bool ShowGallery(int left, int right) {
        const std::string area =
            fmt::format("<SceneScrollableArea top=\"0\" left=\"{}\" bottom=\"239\" right=\"{}\"/>",
                        left, right);
        std::string xml = Replaced(FixtureGame::Xml(),
                                   "SceneScrollOnEdges=\"F\" SceneIsMenu=\"F\" "
                                   "SceneSavegameScrollStep=\"1\" SceneLightMap=\"\">\n"
                                   "\t\t\t<SceneSprite name=\"background\" pause=\"-1\" "
                                   "path=\"gfx/gallery.png\"",
                                   "SceneScrollOnEdges=\"T\" SceneIsMenu=\"F\" "
                                   "SceneSavegameScrollStep=\"1\" SceneLightMap=\"\">\n"
                                   "\t\t\t<SceneSprite name=\"background\" pause=\"-1\" "
                                   "path=\"gfx/gallery.png\"");
        xml = Replaced(
            xml, "<SceneScrollableArea top=\"0\" left=\"0\" bottom=\"239\" right=\"639\"/>", area);
        // A game loads once: every call starts a new one.
        m_game.reset();
        m_game = std::make_unique<TLoadedGame>();
        m_game->WriteProject(xml);
        if (!m_game->LoadAndInit())
            return false;
        m_game->Control().RegisterHandler();
        m_game->Control().StartGame();
        TQuorvellanObject gallery;
        if (!m_game->Game().GetObject({kGalleryId, eScenes}, gallery, true))
            return false;
        Scene().ShowScene(gallery, 0);
        return Game().GetLink(GameCurrentScene) == gallery;
    }
    // The yard made twice the window's height, scrolled over the whole of it, the hero in it
    // followed with a vertical margin of 40 pixels, the mouse away from the edges.
    bool ShowTallYard() {
        m_game.reset();
        m_game = std::make_unique<TLoadedGame>();
        if (!m_game->LoadAndInit()) return false;
        m_game->Control().RegisterHandler();
        m_game->Control().StartGame();
        Game().SetInt(GameFadeEffect, 0, eWriteQuiet);
        Game().SetBool(GameScrollCenterCharacter, true, eWriteQuiet);
        Game().SetInt(GameVerticalScrollDistance, 40, eWriteQuiet);
        TQuorvellanObject yard;
        if (!m_game->Game().GetObject({400, eScenes}, yard, true)) return false;
        TSprite tall = yard.GetSprite(SceneSprite);
        tall.SetPath("gfx/tall_yard.png");
        yard.SetSprite(SceneSprite, tall, eWriteQuiet);
        yard.SetRect(SceneScrollableArea, {0, 0, 320, 480}, eWriteQuiet);
        m_game->Control().GetCurrentCharacter()->SetLink(CharacterScene, yard, true);
        m_game->Control().DispatchMouseEvent(eMouseMove, {160, 120});
        m_game->Control().ScrollAtEdges();
        return Game().GetLink(GameCurrentScene) == yard;
    }
    // Frames of the whole game, each drawn, so that the hero's picture is where he is.
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            m_game->Clock().Advance(kFrameMs);
            m_game->Control().Update();
            m_game->Control().DrawFrame(true);
        }
    }
    TGScene& Scene() { return m_game->Control().GetScene(); }
    TQuorvellanObject Game() { return m_game->GameObject(); }
    // Frames until the scroll to the point arrives, at most the limit.
    int ScrollUntilArrived(int limit) {
        int frames = 0;
        while (Game().GetBool(GameScrollTo) && frames < limit) {
            m_game->Clock().Advance(kFrameMs);
            m_game->Control().UpdateScrolling();
            ++frames;
        }
        return frames;
    }

    std::unique_ptr<TLoadedGame> m_game;
};

}  // namespace

// The limits need not start at 0: a target beyond them ends at the limit in the first
// frame that cannot move, instead of counting a step for ever.
TEST_F(ScrollingTest, AScrollToAPointArrivesAtTheTargetOrTheLimit) {
    const struct {
        int left, right;
        int from, to;
        int arrives;
    } cases[] = {
        {0, 639, 0, 200, 200},     {0, 639, 300, 600, 320},  {0, 639, 200, 10, 10},
        {100, 539, 220, 100, 100}, {100, 539, 220, 50, 100}, {100, 539, 150, 500, 220},
        {100, 539, 120, 120, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("area {}..{}, from {} to {}", c.left, c.right, c.from, c.to));
        ASSERT_TRUE(ShowGallery(c.left, c.right));
        Scene().SetScrollX(c.from);
        m_game->Control().UpdateScrolling();
        Game().SetPoint(GameScrollToPoint, {c.to, 0}, eWriteSet);
        ASSERT_TRUE(Game().GetBool(GameScrollTo));
        EXPECT_FALSE(Scene().IsScrollable());
        const int distance = std::abs(c.arrives - c.from);
        const int frames = ScrollUntilArrived(distance / 4 + 3);
        EXPECT_FALSE(Game().GetBool(GameScrollTo)) << "still scrolling after " << frames;
        EXPECT_LE(frames, distance / 4 + 2);
        EXPECT_EQ(Scene().GetScrollPosition().x, c.arrives);
        EXPECT_EQ(Game().GetPoint(GameScrollPosition).x, c.arrives);
        // Arrived, the scene scrolls at its edges again.
        EXPECT_TRUE(Scene().IsScrollable());
    }
}

TEST_F(ScrollingTest, AfterALongPauseTheFirstStepIsOnePixel) {
    ASSERT_TRUE(ShowGallery(0, 639));
    m_game->Control().UpdateScrolling();
    Game().SetPoint(GameScrollToPoint, {200, 0}, eWriteSet);
    m_game->Clock().Advance(501);
    EXPECT_TRUE(m_game->Control().UpdateScrolling());
    EXPECT_EQ(Scene().GetScrollPositionExact().x, 1.0);
    m_game->Clock().Advance(kFrameMs);
    m_game->Control().UpdateScrolling();
    EXPECT_EQ(Scene().GetScrollPosition().x, 5);
}

// An area without width would leave the view nowhere: the whole background is used.
TEST_F(ScrollingTest, ScrollAreasWithoutWidthAreRefusedWithAWarning) {
    const struct {
        int left, right;
        TRect limits;
        bool warns;
    } cases[] = {
        {100, 539, {100, 0, 440, 240}, false},
        {0, 639, {0, 0, 640, 240}, false},
        {300, 299, {0, 0, 640, 240}, true},
        {300, 100, {0, 0, 640, 240}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("area {}..{}", c.left, c.right));
        TCapturedLog log(eLogWarning);
        ASSERT_TRUE(ShowGallery(c.left, c.right));
        EXPECT_EQ(Scene().GetScrollLimits(), c.limits);
        const std::vector<std::string> lines = log.Lines();
        const bool warned = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("of scene 'Gallery' (id: 700) is empty; it is not used.") !=
                   std::string::npos;
        });
        EXPECT_EQ(warned, c.warns);
    }
}

// Skipping a cutscene ends the scroll it runs, as an arrival; with none running the view
// and the edge scrolling stay as they are.
TEST_F(ScrollingTest, SkippingACutsceneEndsOnlyARunningScroll) {
    ASSERT_TRUE(ShowGallery(0, 639));
    Scene().SetScrollX(40);
    m_game->Control().StopEdgeScrolling();
    m_game->Control().ScrollToPointNow();
    EXPECT_EQ(Scene().GetScrollPosition().x, 40);
    EXPECT_FALSE(Scene().IsScrollable());

    Game().SetPoint(GameScrollToPoint, {300, 0}, eWriteSet);
    m_game->Control().ScrollToPointNow();
    EXPECT_EQ(Scene().GetScrollPosition().x, 300);
    EXPECT_EQ(Game().GetPoint(GameScrollPosition).x, 300);
    EXPECT_FALSE(Game().GetBool(GameScrollTo));
    EXPECT_TRUE(Scene().IsScrollable());
}

// The mouse within the margin of an edge scrolls that way one step a frame, as far as the
// limits go; anywhere else nothing moves.
TEST_F(ScrollingTest, TheMouseAtAnEdgeScrollsTowardsItWithinTheLimits) {
    const struct {
        int left, right;
        int from;
        TPoint mouse;
        int scrolled;
        bool atEdge;
    } cases[] = {
        {0, 639, 100, {315, 120}, 104, true},  {0, 639, 100, {4, 120}, 96, true},
        {0, 639, 100, {160, 120}, 100, false}, {0, 639, 320, {315, 120}, 320, true},
        {100, 539, 100, {4, 120}, 100, true},  {100, 539, 218, {315, 120}, 220, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("area {}..{}, from {}, mouse at {},{}", c.left, c.right, c.from,
                                 c.mouse.x, c.mouse.y));
        ASSERT_TRUE(ShowGallery(c.left, c.right));
        Game().SetInt(GameCursorHorizontalScrollDistance, 10, eWriteQuiet);
        Game().SetInt(GameCursorVerticalScrollDistance, 0, eWriteQuiet);
        Scene().SetScrollX(c.from);
        m_game->Control().DispatchMouseEvent(eMouseMove, c.mouse);
        m_game->Control().ScrollAtEdges();
        m_game->Clock().Advance(kFrameMs);
        m_game->Control().ScrollAtEdges();
        EXPECT_EQ(Scene().GetScrollPosition().x, c.scrolled);
        EXPECT_EQ(m_game->Control().IsMouseAtEdge(), c.atEdge);
    }
}

// Before the first mouse event the pointer is nowhere the player has seen, so at no edge:
// a game started on a savegame keeps the view it had, and follows its character, until the
// pointer moves.
TEST_F(ScrollingTest, ThePointerIsAtNoEdgeBeforeItFirstMoves) {
    ASSERT_TRUE(ShowGallery(0, 639));
    Scene().SetScrollX(100);
    for (int frame = 0; frame < 10; ++frame) {
        m_game->Clock().Advance(kFrameMs);
        m_game->Control().ScrollAtEdges();
    }
    EXPECT_EQ(Scene().GetScrollPosition().x, 100);
    EXPECT_FALSE(m_game->Control().IsMouseAtEdge());
    m_game->Control().DispatchMouseEvent(eMouseMove, {0, 120});
    m_game->Control().ScrollAtEdges();
    m_game->Clock().Advance(kFrameMs);
    m_game->Control().ScrollAtEdges();
    EXPECT_LT(Scene().GetScrollPosition().x, 100) << "the pointer at the left edge";
}

// Arriving with a character, the view centres on it within the scroll limits.
TEST_F(ScrollingTest, TheViewCentresOnTheArrivingCharacterWithinTheLimits) {
    const struct {
        int left, right;
        int heroX;
        int scrollX;
    } cases[] = {
        {0, 639, 560, 320},   {0, 639, 100, 0},     {0, 639, 330, 170}, {100, 539, 560, 220},
        {100, 539, 100, 100}, {100, 539, 330, 170}, {0, 199, 560, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("area {}..{}, hero at {}", c.left, c.right, c.heroX));
        ASSERT_TRUE(ShowGallery(c.left, c.right));
        TGCharacter& hero = *m_game->Control().GetCurrentCharacter();
        Scene().ShowSceneWithCharacter(Game().GetLink(GameCurrentScene), hero, {c.heroX, 200}, -1,
                                       0);
        EXPECT_EQ(hero.GetPosition(), (TPoint{c.heroX, 200}));
        EXPECT_EQ(Scene().GetScrollPosition().x, c.scrollX);
        EXPECT_EQ(Game().GetPoint(GameScrollPosition).x, c.scrollX);
    }
}

// A standing character within the margin of an edge draws the view after it until it is
// back in the middle; one in the middle, or at the end of the scene, moves nothing, and
// nothing follows while the mouse is at an edge.
TEST_F(ScrollingTest, TheViewFollowsTheScrollCharacterBackToTheMiddle) {
    const struct {
        int from;
        int heroX;
        TPoint mouse;
        int settles;
    } cases[] = {
        {0, 300, {160, 120}, 140},   {0, 200, {160, 120}, 0}, {320, 340, {160, 120}, 180},
        {320, 630, {160, 120}, 320}, {0, 300, {0, 120}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("view at {}, hero at {}, mouse at {},{}", c.from, c.heroX,
                                 c.mouse.x, c.mouse.y));
        ASSERT_TRUE(ShowGallery(0, 639));
        Game().SetBool(GameScrollCenterCharacter, true, eWriteQuiet);
        Game().SetInt(GameHorizontalScrollDistance, 40, eWriteQuiet);
        TGCharacter& hero = *m_game->Control().GetCurrentCharacter();
        Scene().ShowSceneWithCharacter(Game().GetLink(GameCurrentScene), hero, {c.heroX, 200}, 90,
                                       0);
        Scene().SetScrollX(c.from);
        m_game->Control().DispatchMouseEvent(eMouseMove, c.mouse);
        m_game->Control().ScrollAtEdges();
        // The character's picture where it now stands.
        m_game->Control().DrawFrame(true);
        m_game->Control().UpdateScrolling();
        for (int frame = 0; frame < 60; ++frame) {
            m_game->Clock().Advance(kFrameMs);
            m_game->Control().UpdateScrolling();
        }
        EXPECT_EQ(Scene().GetScrollPosition().x, c.settles);
        EXPECT_EQ(Game().GetInt(GameScrollDirectionHorizontal), 0);
    }
}

// Without a speed the view stays where it is, whether it would follow the character or the
// mouse at an edge; a scroll to a point, which would never arrive, jumps there. A warning
// says so once.
TEST_F(ScrollingTest, WithoutAScrollSpeedTheViewStaysAndAScrollToAPointJumps) {
    for (const int speed : {0, -200}) {
        SCOPED_TRACE(speed);
        TCapturedLog log;
        ASSERT_TRUE(ShowGallery(0, 639));
        Game().SetInt(GameScrollSpeed, speed, eWriteSet);
        Game().SetBool(GameScrollCenterCharacter, true, eWriteQuiet);
        Game().SetInt(GameHorizontalScrollDistance, 40, eWriteQuiet);
        Game().SetInt(GameCursorHorizontalScrollDistance, 10, eWriteQuiet);
        TGCharacter& hero = *m_game->Control().GetCurrentCharacter();
        Scene().ShowSceneWithCharacter(Game().GetLink(GameCurrentScene), hero, {300, 200}, 90, 0);
        Scene().SetScrollX(0);
        m_game->Control().DrawFrame(true);
        for (const TPoint mouse : {TPoint{160, 120}, TPoint{315, 120}}) {
            m_game->Control().DispatchMouseEvent(eMouseMove, mouse);
            for (int frame = 0; frame < 30; ++frame) {
                m_game->Clock().Advance(kFrameMs);
                m_game->Control().ScrollAtEdges();
                m_game->Control().UpdateScrolling();
            }
            EXPECT_EQ(Scene().GetScrollPosition().x, 0);
        }
        m_game->Control().DispatchMouseEvent(eMouseMove, {160, 120});
        m_game->Control().ScrollAtEdges();
        Game().SetPoint(GameScrollToPoint, {200, 0}, eWriteSet);
        EXPECT_EQ(ScrollUntilArrived(5), 1);
        EXPECT_EQ(Scene().GetScrollPosition().x, 200);
        const std::vector<std::string> lines = log.Lines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) {
                                    return line.find("The scroll speed") != std::string::npos;
                                }),
                  1);
    }
}

// Margins and speeds come from the game file: at the ends of the int range following and
// edge scrolling stay inside the limits.
TEST_F(ScrollingTest, MarginsAndSpeedsAtTheEndsOfTheIntRangeKeepTheViewInsideTheLimits) {
    for (const int margin : {INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(margin);
        ASSERT_TRUE(ShowGallery(0, 639));
        Game().SetInt(GameScrollSpeed, INT32_MAX, eWriteSet);
        Game().SetBool(GameScrollCenterCharacter, true, eWriteQuiet);
        for (int field : {GameHorizontalScrollDistance, GameVerticalScrollDistance,
                          GameCursorHorizontalScrollDistance, GameCursorVerticalScrollDistance}) {
            Game().SetInt(field, margin, eWriteQuiet);
        }
        TGCharacter& hero = *m_game->Control().GetCurrentCharacter();
        Scene().ShowSceneWithCharacter(Game().GetLink(GameCurrentScene), hero, {600, 200}, 90, 0);
        m_game->Control().DrawFrame(true);
        for (const TPoint mouse : {TPoint{160, 120}, TPoint{315, 120}, TPoint{2, 120}}) {
            m_game->Control().DispatchMouseEvent(eMouseMove, mouse);
            for (int frame = 0; frame < 10; ++frame) {
                m_game->Clock().Advance(kFrameMs);
                m_game->Control().ScrollAtEdges();
                m_game->Control().UpdateScrolling();
                EXPECT_GE(Scene().GetScrollPosition().x, 0);
                EXPECT_LE(Scene().GetScrollPosition().x, 320);
            }
        }
        Game().SetPoint(GameScrollToPoint, {INT32_MAX, INT32_MIN}, eWriteSet);
        ScrollUntilArrived(5);
        EXPECT_EQ(Scene().GetScrollPosition(), (TPoint{320, 0}));
    }
}

// The view follows the hero up and down as it does across: a hero standing within the
// margin of the top or bottom edge draws the view after him until his picture's middle is
// at the view's, or the scene ends; one in the middle moves nothing.
TEST_F(ScrollingTest, TheViewFollowsTheScrollCharacterUpAndDownBackToTheMiddle) {
    const struct {
        const char* what;
        int from;
        int heroY;
        bool moves;
        bool centred;  // else at the scene's end
    } cases[] = {
        {"at the bottom", 0, 220, true, true},
        {"at the top", 200, 220, true, true},
        {"in the middle", 84, 220, false, true},
        {"at the bottom of the scene", 0, 470, true, false},
        {"at the top of the scene", 240, 40, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ShowTallYard());
        TGCharacter& hero = *m_game->Control().GetCurrentCharacter();
        Scene().SetScrollY(c.from);
        hero.SetPoint(CharacterPosition, {60, c.heroY}, eWriteSet);
        m_game->Control().DrawFrame(true);
        Frames(100);
        const int scrolled = Scene().GetScrollPosition().y;
        EXPECT_EQ(scrolled != c.from, c.moves) << scrolled;
        const TRect image = hero.GetImageRect();
        // The middle row of his picture, on the screen.
        const int middle = (2 * image.y + image.height - 1) / 2 - scrolled;
        if (c.centred) {
            // Within one step (4 pixels) of the view's middle.
            EXPECT_LE(std::abs(middle - 120), 4) << scrolled;
        } else {
            EXPECT_EQ(scrolled, c.heroY > 240 ? 240 : 0);
        }
        EXPECT_EQ(Game().GetInt(GameScrollDirectionVertical), 0);
        EXPECT_EQ(Game().GetPoint(GameScrollPosition).y, scrolled);
    }
}

// Walking away from an edge inside its margin starts no following; walking towards it does.
TEST_F(ScrollingTest, TheViewFollowsAWalkingHeroOnlyTowardsTheEdgeHeWalksTo) {
    ASSERT_TRUE(ShowTallYard());
    TGCharacter& hero = *m_game->Control().GetCurrentCharacter();
    Scene().SetScrollY(0);
    hero.SetPoint(CharacterPosition, {60, 225}, eWriteSet);
    m_game->Control().DrawFrame(true);
    hero.SetPoint(CharacterDestination, {60, 120}, eWriteSet);
    ASSERT_EQ(hero.GetWalkState(), eWalkStateWalking);
    Frames(3);
    EXPECT_EQ(Scene().GetScrollPosition().y, 0);
    Frames(100);
    ASSERT_EQ(hero.GetPosition(), (TPoint{60, 120}));
    EXPECT_EQ(Scene().GetScrollPosition().y, 0);

    hero.SetPoint(CharacterDestination, {60, 230}, eWriteSet);
    Frames(100);
    ASSERT_EQ(hero.GetPosition(), (TPoint{60, 230}));
    EXPECT_GT(Scene().GetScrollPosition().y, 0);
}
