#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "graphics/fake_renderer.h"
#include "graphics/pictures/picture_io.h"
#include "graphics/render_printers.h"
#include "scene/animations/running_animations.h"
#include "scene/characters/started_animations.h"
#include "scene/objects/h_object.h"
#include "scene/picture_files.h"
#include "scene/scene_fixture.h"

namespace {

constexpr int kSize = 20;

// A scene of 640 x 480 seen through a 320 x 240 view, its objects pictures of 20 x 20 with a
// border of the same square, drawn through the recording renderer. What a test checks is
// where an object shows on the screen and where the pointer finds it.
class SceneObjectTest : public TSceneFixture, public ::testing::Test {
protected:
    SceneObjectTest() { DeleteRunningAnimations(); }
    // The objects' pictures go before the renderer that holds their graphics.
    ~SceneObjectTest() override {
        DeleteRunningAnimations();
        m_control.scene = nullptr;
        m_scene.reset();
    }

    TQuorvellanObject AddPictured(const char* name, TPoint at) {
        TQuorvellanObject object = AddObject(name, at, kSize, 0);
        TQuorvellanObject sprite = Db().Create(eSprites, object, ObjectSprite);
        sprite.SetSprite(SpriteSprite, Picture(at), eWriteQuiet);
        return object;
    }
    // An animation of the object of one frame, the same picture at the same place; the
    // object's own one unless said otherwise.
    TQuorvellanObject AddAnimation(TQuorvellanObject object, bool own = true) {
        TQuorvellanObject animation = Db().Create(eAnimations, object, ObjectAnimations);
        animation.SetName(fmt::format("{} animation {}", object.GetName(), ++m_animationCount));
        animation.SetSprites(AnimationSprites, {Picture(object.GetPoint(ObjectPosition))},
                             eWriteQuiet);
        animation.SetInt(AnimationNumberOfLoops, 0, eWriteQuiet);
        if (own)
            object.SetLink(ObjectAnimation, animation, false);
        return animation;
    }
    TQuorvellanObject AddVariable(const char* name, bool value) {
        TQuorvellanObject variable = Db().Create(eConditions, m_sceneData, SceneConditions);
        variable.SetName(name);
        variable.SetBool(ConditionIsVariable, true, eWriteQuiet);
        variable.SetBool(ConditionValue, value, eWriteQuiet);
        return variable;
    }

    void ShowScrolled(TPoint scroll) {
        Show();
        Scene().SetViewSize(320, 240);
        Scene().SetScrollArea({0, 0, 640, 480}, 640, 480);
        Scene().SetScrollPosition(scroll);
    }
    // The screen rectangles of the pictures one frame draws, in drawing order.
    std::vector<TRect> Frame() {
        m_renderer->ClearCalls();
        Scene().Draw();
        std::vector<TRect> drawn;
        for (const std::string& call : m_renderer->Calls()) {
            TRect rect;
            if (std::sscanf(call.c_str(), "DrawGraphics %*d tiles (%*d,%*d,%*d,%*d)->(%d,%d,%d,%d)",
                            &rect.x, &rect.y, &rect.width, &rect.height) == 4) {
                drawn.push_back(rect);
            }
        }
        return drawn;
    }
    std::string HitAt(TPoint screen) {
        TManagedObject* hit = Scene().FindObjectAt(screen);
        return hit ? hit->GetName() : "";
    }
    // The pointer finds the object just inside the screen rectangle, and not just outside.
    void ExpectFoundIn(const TRect& rect) {
        const int right = rect.x + rect.width - 1;
        const int bottom = rect.y + rect.height - 1;
        EXPECT_EQ(HitAt({rect.x + 1, rect.y + 1}), "Layer");
        EXPECT_EQ(HitAt({right - 1, bottom - 1}), "Layer");
        EXPECT_EQ(HitAt({rect.x - 1, rect.y + 1}), "");
        EXPECT_EQ(HitAt({rect.x + 1, rect.y - 1}), "");
        EXPECT_EQ(HitAt({right + 2, bottom - 1}), "");
        EXPECT_EQ(HitAt({right - 1, bottom + 2}), "");
    }

    TInstalledRenderer m_renderer;

private:
    TSprite Picture(TPoint at) { return m_pictures.Sprite(kSize, kSize, at); }

    TPictureFiles m_pictures;
    int m_animationCount = 0;
};

// An object shows, and is found under the pointer, exactly while its condition (negated as
// it says) holds: a variable, a combination of two, or a condition linked later, whose
// variables are the ones that count from then on. Each change looks again at what lies
// under the pointer.
TEST_F(SceneObjectTest, AnObjectIsShownAndFoundOnlyWhileItsConditionHolds) {
    TQuorvellanObject first = AddVariable("First", true);
    TQuorvellanObject second = AddVariable("Second", true);
    TQuorvellanObject both = Db().Create(eConditions, m_sceneData, SceneConditions);
    both.SetBool(ConditionIsVariable, false, eWriteQuiet);
    both.SetLink(ConditionCondition1, first, false);
    both.SetLink(ConditionCondition2, second, false);
    TQuorvellanObject later = AddVariable("Later", false);
    TQuorvellanObject lamp = AddPictured("Lamp", {40, 40});
    lamp.SetLink(ObjectCondition, both, false);
    ShowScrolled({0, 0});
    ASSERT_EQ(Frame().size(), 1u);

    struct TStep {
        const char* what;
        TQuorvellanObject variable;
        bool value;
        bool shown;
    };
    const std::vector<TStep> steps = {
        {"the second variable false", second, false, false},
        {"the second variable true again", second, true, true},
        {"the first variable false", first, false, false},
        {"the first variable true again", first, true, true},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.what);
        const int refreshes = Control().hoverRefreshes;
        TQuorvellanObject variable = step.variable;
        variable.SetBool(ConditionValue, step.value, eWriteSet);
        EXPECT_EQ(Frame().size(), step.shown ? 1u : 0u);
        EXPECT_EQ(HitAt({50, 50}), step.shown ? "Lamp" : "");
        EXPECT_EQ(Control().hoverRefreshes, refreshes + 1);
    }

    // Linked to another condition, negated: the old variables no longer count.
    lamp.SetBool(ObjectConditionNegate, true, eWriteQuiet);
    lamp.SetLink(ObjectCondition, later, true);
    first.SetBool(ConditionValue, false, eWriteSet);
    EXPECT_EQ(HitAt({50, 50}), "Lamp");
    later.SetBool(ConditionValue, true, eWriteSet);
    EXPECT_EQ(Frame().size(), 0u);
    EXPECT_EQ(HitAt({50, 50}), "");
    later.SetBool(ConditionValue, false, eWriteSet);
    EXPECT_EQ(Frame().size(), 1u);
    EXPECT_EQ(HitAt({50, 50}), "Lamp");
}

// Hidden by its condition, an object lets its animation go; shown again, it plays it anew.
TEST_F(SceneObjectTest, AHiddenObjectShowsItsAnimationAgainWhenShown) {
    TQuorvellanObject shown = AddVariable("Shown", true);
    TQuorvellanObject flag = AddPictured("Flag", {40, 40});
    const TQuorvellanObject animation = AddAnimation(flag);
    flag.SetLink(ObjectCondition, shown, false);
    ShowScrolled({0, 0});
    ASSERT_NE(FindRunningAnimation(animation), nullptr);
    shown.SetBool(ConditionValue, false, eWriteSet);
    UpdateRunningAnimations();
    EXPECT_EQ(FindRunningAnimation(animation), nullptr);
    shown.SetBool(ConditionValue, true, eWriteSet);
    ASSERT_NE(FindRunningAnimation(animation), nullptr);
    EXPECT_EQ(Frame(), (std::vector<TRect>{{40, 40, kSize, kSize}}));
}

// With the view scrolled by (100, 60), an object at (200, 100) moves by its scroll factors'
// share of the scroll: 100 with the scene, 0 not at all, 50 by half, 150 by one and a half.
// The pointer finds it where it is drawn, and its animations are drawn there too, whether
// its own played from the start or an action started one later.
TEST_F(SceneObjectTest, AnObjectWithScrollFactorsIsDrawnAndFoundWhereItsShareOfTheScrollPutsIt) {
    const struct {
        int factorX, factorY;
        TPoint screen;
    } cases[] = {
        {100, 100, {100, 40}}, {0, 0, {200, 100}},   {50, 100, {150, 40}},
        {100, 50, {100, 70}},  {150, 150, {50, 10}}, {0, 100, {200, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("factors {}, {}", c.factorX, c.factorY));
        DeleteRunningAnimations();
        TQuorvellanObjectList none;
        m_sceneData.SetLinks(SceneObjects, none, false);
        TQuorvellanObject layer = AddPictured("Layer", {200, 100});
        layer.SetInt(ObjectScrollFactorX, c.factorX, eWriteQuiet);
        layer.SetInt(ObjectScrollFactorY, c.factorY, eWriteQuiet);
        const TQuorvellanObject animation = AddAnimation(layer);
        ShowScrolled({100, 60});
        const TRect expected{c.screen.x, c.screen.y, kSize, kSize};
        EXPECT_EQ(Frame(), std::vector<TRect>{expected});
        ExpectFoundIn(expected);

        // Stopped and started again as an action does, and a second animation of the
        // object started beside it.
        StopAnimation(animation);
        ASSERT_EQ(FindRunningAnimation(animation), nullptr);
        ASSERT_NE(StartAnimation(animation, false), nullptr);
        EXPECT_EQ(Frame(), std::vector<TRect>{expected});
        ASSERT_NE(StartAnimation(AddAnimation(layer, false), false), nullptr);
        EXPECT_EQ(Frame(), (std::vector<TRect>{expected, expected}));
    }
}

// Factors written while the scene is shown move the object, its animation and where it is
// found at once; a negative factor is kept as 0, which holds the object still on the screen.
TEST_F(SceneObjectTest, ScrollFactorsChangedWhileShownMoveTheObjectAtOnce) {
    TQuorvellanObject layer = AddPictured("Layer", {200, 100});
    AddAnimation(layer);
    ShowScrolled({100, 60});
    ASSERT_EQ(Frame(), (std::vector<TRect>{{100, 40, kSize, kSize}}));
    const struct {
        int field;
        int value;
        int stored;
        TPoint screen;
    } steps[] = {
        {ObjectScrollFactorX, 50, 50, {150, 40}},   {ObjectScrollFactorY, 0, 0, {150, 100}},
        {ObjectScrollFactorX, -20, 0, {200, 100}},  {ObjectScrollFactorX, 100, 100, {100, 100}},
        {ObjectScrollFactorY, 100, 100, {100, 40}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(fmt::format("field {} = {}", step.field, step.value));
        layer.SetInt(step.field, step.value, eWriteSet);
        EXPECT_EQ(layer.GetInt(step.field), step.stored);
        const TRect expected{step.screen.x, step.screen.y, kSize, kSize};
        EXPECT_EQ(Frame(), std::vector<TRect>{expected});
        ExpectFoundIn(expected);
    }
}

}  // namespace
