/*
 * Checks what happens when a running animation reaches a frame that has an event: whether its
 * sound is played, and what name its action gets. Each case builds an owner on the shown scene, on
 * another scene or on none, gives it a two-frame animation with an event on the second frame, and
 * steps the clock through both frames. The recording sound system then shows what was played.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/actions/running_actions.h"
#include "scene/animations/animation_fixture.h"

namespace {

// An event on the second frame of a two-frame animation, with a sound and an action.
TQuorvellanObject AddFrameEvent(TAnimationFixture& fixture, const TQuorvellanObject& animation,
                                const std::string& sound) {
    // Returns the action and not the event, so that the caller can check the name it gets later.
    // The name Step is only a start value that the animation's own naming has to replace.
    TGameTestDatabase& db = fixture.Scene().Db();
    TQuorvellanObject event = db.Create(eAnimationFrames, animation, AnimationPropertyFrames);
    // Frame indexes count from 0, so 1 is the second frame, which the action's name calls Frame
    // #2.
    event.SetInt(AnimationFrameIndex, 1, eWriteQuiet);
    event.SetPath(AnimationFrameSound, sound, eWriteQuiet);
    event.SetInt(AnimationFrameSoundVolume, 70, eWriteQuiet);
    event.SetInt(AnimationFrameSoundBalance, -20, eWriteQuiet);
    TQuorvellanObject action = db.Create(eActions, {}, -1);
    action.SetName("Step");
    event.SetLink(AnimationFrameAction, action, false);
    return action;
}

// A frame's sound is heard only from an owner on the shown scene (or from one that lies on
// no scene); its action is named after the animation and the frame.
TEST(AnimationFrameEvents, SoundFromOwnersOnTheShownSceneAndTheFramesAction) {
    enum TOwner { eObjectHere, eObjectElsewhere, eCharacterHere, eCharacterElsewhere, eCursor };
    struct TCase {
        const char* name;
        TOwner owner;
        bool heard;
    };
    const std::vector<TCase> cases = {
        {"object of the shown scene", eObjectHere, true},
        {"object of another scene", eObjectElsewhere, false},
        {"character on the shown scene", eCharacterHere, true},
        {"character on another scene", eCharacterElsewhere, false},
        {"cursor", eCursor, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TAnimationFixture fixture;
        TGameTestDatabase& db = fixture.Scene().Db();
        TQuorvellanObject game = db.GetGameObject();
        // Sets which scene is the shown one; the cases differ in whether their owner lies on it.
        game.SetLink(GameCurrentScene, fixture.Scene().SceneData(), false);
        const TQuorvellanObject other = fixture.Scene().AddScene();
        TQuorvellanObject owner;
        int field = ObjectAnimations;
        switch (c.owner) {
            case eObjectHere: owner = fixture.Object(); break;
            case eObjectElsewhere: owner = db.Create(eObjects, other, SceneObjects); break;
            case eCharacterHere:
            // The animation belongs to an outfit, which has no scene link of its own here: the
            // scene that counts is the one its character is linked to.
            case eCharacterElsewhere: {
                TQuorvellanObject character = db.Create(eCharacters, {}, -1);
                character.SetLink(CharacterScene,
                                  c.owner == eCharacterHere ? fixture.Scene().SceneData() : other,
                                  false);
                owner = db.Create(eOutfits, character, CharacterOutfits);
                field = OutfitTalkAnimations;
                break;
            }
            // A cursor lies on no scene, so its sound is heard whatever scene is shown.
            case eCursor:
                owner = db.Create(eCursors, {}, -1);
                field = CursorActiveAnimation;
                break;
        }
        // A frame pause of -1 leaves the timing to the animation's 100 ms, so the second frame
        // comes at 100 and the first returns at 200.
        TQuorvellanObject animation = fixture.AddAnimation({-1, -1}, 100, 0, owner, field);
        animation.SetName("Door");
        const TQuorvellanObject action = AddFrameEvent(fixture, animation, "sfx/creak.wav");
        ASSERT_NE(AddRunningAnimation(animation, nullptr, false, 100), nullptr);
        EXPECT_TRUE(fixture.Sound().TakeCalls().empty()) << "the first frame has no event";
        fixture.Trace(animation, {100});
        const std::vector<std::string> heard = {
            "Play sfx/creak.wav volume=70 pan=-20 loop=0 keep=0 fadeIn=0 kind=1"};
        EXPECT_EQ(fixture.Sound().TakeCalls(), c.heard ? heard : std::vector<std::string>{});
        // Expected in every case, also when the sound is not heard: the owner's scene decides
        // about the sound, not about the name.
        EXPECT_EQ(action.GetName(), "Door: Frame #2");
        // Back on the first frame, which has no event. The check above took the recorded calls, so
        // a sound found here would be a new one.
        fixture.Trace(animation, {200});
        EXPECT_TRUE(fixture.Sound().TakeCalls().empty());
    }
}

}  // namespace
