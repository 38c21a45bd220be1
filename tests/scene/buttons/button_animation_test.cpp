#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "graphics/pictures/picture_io.h"
#include "scene/animations/running_animations.h"
#include "scene/interfaces/interface_fixture.h"
#include "scene/picture_files.h"

namespace {

// Pictures are told apart by their width: the panel 200, a command's normal picture 30 and
// its hover picture 31, its animation's frames 10, 11 and 12.
constexpr int kNormal = 30;
constexpr int kHover = 31;

// A panel of two commands, Use and Look, each on a variable condition, drawn through the
// recording renderer. Use has an animation of three frames, 100 ms each, that loops.
class ButtonAnimationTest : public TInventoryFixture, public ::testing::Test {
protected:
    ButtonAnimationTest() {
        DeleteRunningAnimations();
        Interface().SetSprite(InterfaceSprite, Picture(200, {0, 0}), eWriteQuiet);
        m_use = AddCommand("Use", 0, m_useShown);
        m_look = AddCommand("Look", 1, m_lookShown);
        m_animation = Db().Create(eAnimations, m_use, ButtonAnimations);
        m_animation.SetName("Use glows");
        m_animation.SetSprites(AnimationSprites,
                               {Picture(10, {0, 0}), Picture(11, {0, 0}), Picture(12, {0, 0})},
                               eWriteQuiet);
        m_animation.SetInt(AnimationPause, 100, eWriteQuiet);
        m_animation.SetInt(AnimationNumberOfLoops, 0, eWriteQuiet);
        m_use.SetLink(ButtonAnimation, m_animation, false);
        Interface().SetLink(InterfaceStandardCommand, m_look, false);
    }
    ~ButtonAnimationTest() override {
        DestroyRuntime();
        DeleteRunningAnimations();
    }

    TQuorvellanObject AddCommand(const char* name, int slot, TQuorvellanObject& shown) {
        TQuorvellanObject button = AddButton(name, kButtonCommand, {slot * 50, 0, 30, 20});
        shown = AddVariable(fmt::format("{} shown", name).c_str());
        button.SetLink(ButtonCondition, shown, false);
        TQuorvellanObject hover = Db().Create(eSprites, button, ButtonActiveSprite);
        hover.SetSprite(SpriteSprite, Picture(kHover, {slot * 50, 0}), eWriteQuiet);
        TQuorvellanObject normal = Db().Create(eSprites, button, ButtonInactiveSprite);
        normal.SetSprite(SpriteSprite, Picture(kNormal, {slot * 50, 0}), eWriteQuiet);
        return button;
    }

    // The widths of the pictures one frame of the panel draws, in drawing order: the panel,
    // then the buttons from the last to the first.
    std::vector<int> Frame() {
        Renderer().ClearCalls();
        Runtime().Draw();
        std::vector<int> widths;
        for (const std::string& call : Renderer().Calls()) {
            int width = 0;
            if (std::sscanf(call.c_str(), "DrawGraphics %*d tiles (%*d,%*d,%*d,%*d)->(%*d,%*d,%d",
                            &width) == 1) {
                widths.push_back(width);
            }
        }
        return widths;
    }
    void Advance(int milliseconds) {
        Clock().Advance(milliseconds);
        UpdateRunningAnimations();
    }
    bool Animates() { return FindRunningAnimation(m_animation) != nullptr; }

    TQuorvellanObject m_use, m_look, m_useShown, m_lookShown, m_animation;

private:
    TSprite Picture(int width, TPoint at) { return m_pictures.Sprite(width, 20, at); }

    TPictureFiles m_pictures;
};

}  // namespace

// A shown command plays its animation in place of its picture; the active command shows
// its hover picture, the other its normal one, and a click swaps them.
TEST_F(ButtonAnimationTest, TheActiveCommandShowsItsHoverPictureAndAnAnimationReplacesThePicture) {
    m_use.SetLink(ButtonAnimation, TQuorvellanObject(), false);
    Build();
    EXPECT_EQ(Frame(), (std::vector<int>{200, kHover, kNormal}));
    Interface().SetLink(InterfaceActiveCommand, m_use, true);
    EXPECT_EQ(Frame(), (std::vector<int>{200, kNormal, kHover}));
    EXPECT_EQ(Db().GetGameObject().GetLink(GameActiveCommand), m_use);

    DestroyRuntime();
    m_use.SetLink(ButtonAnimation, m_animation, false);
    Build();
    EXPECT_EQ(Frame(), (std::vector<int>{200, kHover, 10}));
    Advance(100);
    EXPECT_EQ(Frame(), (std::vector<int>{200, kHover, 11}));
}

// Hidden, whether by its condition, with its interface or when the interface is no longer
// shown, a command lets its animation go; shown again, the animation starts from its first
// frame.
TEST_F(ButtonAnimationTest, AHiddenCommandLetsItsAnimationGoAndStartsItAnewWhenShown) {
    struct TCase {
        const char* what;
        std::function<void()> hide;
        std::function<void()> show;
        std::vector<int> hidden;  // what a frame draws meanwhile
    };
    const std::vector<TCase> cases = {
        {"by its condition",
         [&] { m_useShown.SetBool(ConditionValue, false, eWriteSet); },
         [&] { m_useShown.SetBool(ConditionValue, true, eWriteSet); },
         {200, kHover}},
        {"with its interface",
         [&] { Interface().SetBool(InterfaceVisible, false, eWriteSet); },
         [&] { Interface().SetBool(InterfaceVisible, true, eWriteSet); },
         {}},
        {"no longer shown",
         [&] { Runtime().DeactivateButtons(); },
         [&] { Runtime().UpdateLayout(false); },
         {200}},
    };
    Build();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Animates());
        Advance(100);
        Advance(100);
        ASSERT_EQ(Frame(), (std::vector<int>{200, kHover, 12}));
        c.hide();
        UpdateRunningAnimations();
        EXPECT_FALSE(Animates());
        EXPECT_EQ(Frame(), c.hidden);
        Advance(1000);
        c.show();
        EXPECT_TRUE(Animates());
        EXPECT_EQ(Frame(), (std::vector<int>{200, kHover, 10}));
    }
}

// Hidden and shown again before the animations step, as a layout may do within one frame,
// the command still animates.
TEST_F(ButtonAnimationTest, ACommandHiddenAndShownInOneFrameKeepsAnimating) {
    Build();
    m_useShown.SetBool(ConditionValue, false, eWriteSet);
    m_useShown.SetBool(ConditionValue, true, eWriteSet);
    UpdateRunningAnimations();
    EXPECT_TRUE(Animates());
    EXPECT_EQ(Frame(), (std::vector<int>{200, kHover, 10}));
}

// A savegame load deletes the running animations: restored, a shown command starts its
// animation again, a hidden one does not.
TEST_F(ButtonAnimationTest, RestoringAfterALoadStartsTheAnimationsOfShownCommandsOnly) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        m_useShown.SetBool(ConditionValue, shown, eWriteQuiet);
        Build();
        DeleteRunningAnimations();
        Runtime().RestoreState();
        EXPECT_EQ(Animates(), shown);
        EXPECT_EQ(Frame(),
                  shown ? (std::vector<int>{200, kHover, 10}) : (std::vector<int>{200, kHover}));
        DestroyRuntime();
        DeleteRunningAnimations();
    }
}
