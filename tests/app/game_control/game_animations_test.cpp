#include <gtest/gtest.h>

#include <string>

#include "app/cursor_control/cursor_control.h"
#include "app/loaded_game.h"
#include "model/schema/game_schema_names.h"
#include "scene/animations/g_animation.h"
#include "scene/animations/running_animations.h"

namespace {

constexpr int kFlagAnimationId = 100;

// The fixture game's hall shows its flag, whose three frames take turns every 200 ms, and
// the cursor's two frames take turns as well.
TEST(GameAnimationsTest, TheFlagAndTheCursorAnimate) {
    TLoadedGame game;
    ASSERT_TRUE(game.LoadAndInit());
    THGameControl& control = game.Control();
    control.RegisterHandler();
    control.StartGame();
    TQuorvellanObject flagData;
    ASSERT_TRUE(game.Game().GetObject({kFlagAnimationId, eAnimations}, flagData, true));
    const TGAnimation* flag = FindRunningAnimation(flagData);
    ASSERT_NE(flag, nullptr);
    // The arrow, as a menu or a command shows it.
    control.GetCursorControl()->SelectCursor(true, 0, true);
    ASSERT_NE(control.GetCursorControl()->GetCurrentAnimation(), nullptr);

    std::string flagFrames, cursorFrames;
    for (int frame = 0; frame < 4; ++frame) {
        control.Update();
        flagFrames += std::to_string(flag->GetFrameIndex());
        const TGAnimation* cursor = control.GetCursorControl()->GetCurrentAnimation();
        ASSERT_NE(cursor, nullptr);
        cursorFrames += std::to_string(cursor->GetFrameIndex());
        game.Clock().Advance(200);
    }
    EXPECT_EQ(flagFrames, "0120");
    EXPECT_EQ(cursorFrames, "0101");
}

}  // namespace
