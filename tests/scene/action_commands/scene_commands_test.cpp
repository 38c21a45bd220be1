/*
 * Runs scene commands as parts of an action and checks both the fields they leave behind and the
 * notifications their writes send. Each table row holds a function that prepares the scene and
 * returns the parts, and one that checks the outcome; the test body empties the recorders between
 * the two and then runs the action. A notification list shows which writes were quiet and which
 * were repeated for an unchanged value. A separate test puts commands into an action that runs
 * while its scene is being shown, where they must be refused with a warning.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/trace_flags.h"
#include "scene/actions/action_fixture.h"
#include "support/log_capture.h"

namespace {

// The shown scene with a recording listener on it and on the game object, so that the
// notifications tell the write modes apart.
class TSceneCommandFixture : public TActionFixture {
public:
    // The listeners are attached after Show(), so the field changes made by showing the scene are
    // not recorded.
    TSceneCommandFixture() {
        Show();
        scene.AddListener(&sceneCalls, eEventFieldChanged);
        Game().AddListener(&gameCalls, eEventFieldChanged);
    }
    // The recorders are members of this class and are destroyed before the base fixture, so they
    // must be taken off the objects here.
    ~TSceneCommandFixture() {
        scene.RemoveListener(&sceneCalls);
        Game().RemoveListener(&gameCalls);
    }

    // Gives the field ids in the order the notifications came and keeps duplicates, so a check can
    // count repeated writes of one field.
    static std::vector<int> Fields(const TRecordingListener& listener) {
        std::vector<int> fields;
        for (const auto& call : listener.calls) fields.push_back(call.fieldId);
        return fields;
    }

    // Initialised before the constructor body runs, because Show() and AddListener() there come
    // after all member initialisers.
    TQuorvellanObject scene = SceneData();
    TRecordingListener sceneCalls;
    TRecordingListener gameCalls;
};

// The name becomes the suffix of the test's name, so it must be unique in the table and hold no
// spaces or dashes. The parts function runs before the action exists and may prepare the fixture;
// the check runs once the action has been run.
struct TSceneCase {
    const char* name;
    std::function<std::vector<TPartRow>(TSceneCommandFixture&)> parts;
    std::function<void(TSceneCommandFixture&)> check;
};

class SceneCommandTest : public ::testing::TestWithParam<TSceneCase> {};

TEST_P(SceneCommandTest, WritesItsFieldsInTheirModes) {
    TSceneCommandFixture fixture;
    const std::vector<TPartRow> rows = GetParam().parts(fixture);
    // The parts function may itself write fields or show the scene again. Dropping what that
    // recorded leaves only the calls that come afterwards.
    fixture.sceneCalls.calls.clear();
    fixture.gameCalls.calls.clear();
    fixture.Run(fixture.AddAction("a", rows));
    GetParam().check(fixture);
}

using F = TSceneCommandFixture;

// A row starts with the command, then come three integers, an object, a second object slot that
// stays empty here, and a path. Fields left out at the end keep their defaults.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneCommandTest,
    ::testing::Values(
        TSceneCase{"ScrollToPositionIsForced",
                   [](F&) {
                       // The second part writes the point that is already there, and two
                       // notifications are still expected. A write that skipped unchanged values
                       // would give only one.
                       return std::vector<TPartRow>{{eCmdScrollToPosition, 5, 6},
                                                    {eCmdScrollToPosition, 5, 6}};
                   },
                   [](F& f) {
                       EXPECT_EQ(f.Game().GetPoint(GameScrollToPoint), (TPoint{5, 6}));
                       EXPECT_EQ(F::Fields(f.gameCalls),
                                 std::vector<int>({GameScrollToPoint, GameScrollToPoint}));
                   }},
        TSceneCase{"ScrollToObjectCentresTheView",
                   [](F& f) {
                       // Half the view, rounded down, is taken from the object's position: 100 -
                       // 41 / 2 = 80 and 80 - 21 / 2 = 70.
                       f.Scene().SetViewSize(41, 21);
                       return std::vector<TPartRow>{
                           {eCmdScrollToObject, 0, 0, 0, f.AddObject("o", {100, 80}, 5, -1)}};
                   },
                   [](F& f) {
                       EXPECT_EQ(f.Game().GetPoint(GameScrollToPoint), (TPoint{80, 70}));
                   }},
        TSceneCase{"SceneMusicNotifiesOnlyTheMusic",
                   [](F&) {
                       // The integers are the volume and the balance. Only the path is in the
                       // expected notifications, so the other two fields have to be written
                       // quietly.
                       return std::vector<TPartRow>{
                           {eCmdSetSceneMusic, 40, -20, 0, {}, {}, "sfx/new.ogg"}};
                   },
                   [](F& f) {
                       const TQuorvellanObject scene = f.SceneData();
                       EXPECT_EQ(scene.GetInt(SceneMusicVolume), 40);
                       EXPECT_EQ(scene.GetInt(SceneMusicBalance), -20);
                       EXPECT_EQ(scene.GetPath(SceneBackgroundMusic), "sfx/new.ogg");
                       EXPECT_EQ(F::Fields(f.sceneCalls), std::vector<int>({SceneBackgroundMusic}));
                   }},
        TSceneCase{"MusicOfAnotherScene",
                   [](F& f) {
                       // The object slot names the scene to change. Without it, as in the case
                       // before, the shown scene is written; with it, the shown scene must stay as
                       // it was and send nothing.
                       return std::vector<TPartRow>{
                           {eCmdSetSceneMusic, 40, 0, 0, f.AddScene(), {}, "sfx/new.ogg"}};
                   },
                   [](F& f) {
                       EXPECT_EQ(f.SceneData().GetPath(SceneBackgroundMusic), "");
                       EXPECT_TRUE(f.sceneCalls.calls.empty());
                   }},
        TSceneCase{"FadeEffect",
                   [](F&) {
                       return std::vector<TPartRow>{{eCmdSetFadeEffect, 3, 700}};
                   },
                   [](F& f) {
                       EXPECT_EQ(f.Game().GetInt(GameFadeEffect), 3);
                       EXPECT_EQ(f.Game().GetInt(GameFadeDelay), 700);
                   }},
        TSceneCase{"LightMapAndBrightnessOfTheCurrentScene",
                   [](F&) {
                       // Neither part names a scene, so both write to the shown one, and the
                       // notifications come in the order of the parts.
                       return std::vector<TPartRow>{{eCmdSetLightMap, 0, 0, 0, {}, {}, "gfx/l.png"},
                                                    {eCmdSetSceneBrightness, 40}};
                   },
                   [](F& f) {
                       EXPECT_EQ(f.SceneData().GetPath(SceneLightMap), "gfx/l.png");
                       EXPECT_EQ(f.SceneData().GetInt(SceneBrightness), 40);
                       EXPECT_EQ(F::Fields(f.sceneCalls),
                                 std::vector<int>({SceneLightMap, SceneBrightness}));
                   }},
        TSceneCase{
            "ScrollAreasFromStartToEnd",
            [](F& f) {
                // The integers are the first and last positions, both inside the area: 10 to 109
                // gives a width of 109 - 10 + 1 = 100, and 5 to 5 a height of 1. Each command
                // replaces only its own axis, so the result of the first part survives the second.
                f.scene.SetRect(SceneScrollableArea, {1, 2, 300, 400}, eWriteQuiet);
                return std::vector<TPartRow>{{eCmdSetScrollAreaX, 10, 109},
                                             {eCmdSetScrollAreaY, 5, 5}};
            },
            [](F& f) {
                EXPECT_EQ(f.SceneData().GetRect(SceneScrollableArea), (TRect{10, 5, 100, 1}));
            }},
        TSceneCase{
            "AScrollAreaEndingBeforeItStartsIsRefused",
            [](F& f) {
                // These ranges would give a width of 9 - 10 + 1 = 0 and a height of -3 - 50 + 1 =
                // -52. Both parts must leave the whole rectangle alone, including the start
                // position.
                f.scene.SetRect(SceneScrollableArea, {1, 2, 300, 400}, eWriteQuiet);
                return std::vector<TPartRow>{{eCmdSetScrollAreaX, 10, 9},
                                             {eCmdSetScrollAreaY, 50, -3}};
            },
            [](F& f) {
                EXPECT_EQ(f.SceneData().GetRect(SceneScrollableArea), (TRect{1, 2, 300, 400}));
            }},
        TSceneCase{"WaySystemOfItsScene",
                   [](F& f) {
                       // The way system is created under the shown scene, and the part names only
                       // the way system. The scene's link to it is written with one notification.
                       TQuorvellanObject way =
                           f.Db().Create(eWaySystems, f.SceneData(), SceneWaySystems);
                       return std::vector<TPartRow>{{eCmdSetWaySystem, 0, 0, 0, way}};
                   },
                   [](F& f) {
                       EXPECT_EQ(f.SceneData().GetLink(SceneCurrentWaySystem).GetId().tableId,
                                 eWaySystems);
                       EXPECT_EQ(F::Fields(f.sceneCalls),
                                 std::vector<int>({SceneCurrentWaySystem}));
                   }},
        TSceneCase{"QuakeStarts",
                   [](F&) {
                       // A first integer of 0 starts a quake with the second as its force and the
                       // third as its speed. Only the GameQuake flag notifies, so force and speed
                       // are written without a notification.
                       return std::vector<TPartRow>{{eCmdQuake, 0, 3, 7}};
                   },
                   [](F& f) {
                       EXPECT_EQ(f.Game().GetInt(GameQuakeForce), 3);
                       EXPECT_EQ(f.Game().GetInt(GameQuakeSpeed), 7);
                       EXPECT_TRUE(f.Game().GetBool(GameQuake));
                       EXPECT_EQ(F::Fields(f.gameCalls), std::vector<int>({GameQuake}));
                   }},
        TSceneCase{"QuakeWithoutForceChangesNothing",
                   [](F&) {
                       // With a force of 0 the flag stays off and the game object sends nothing,
                       // even though a speed is given.
                       return std::vector<TPartRow>{{eCmdQuake, 0, 0, 7}};
                   },
                   [](F& f) {
                       EXPECT_FALSE(f.Game().GetBool(GameQuake));
                       EXPECT_TRUE(f.gameCalls.calls.empty());
                   }},
        TSceneCase{"QuakeStopsForced",
                   [](F&) {
                       // No quake was started in this fixture, so the flag is written with the
                       // value it already has, and the notification must come all the same.
                       return std::vector<TPartRow>{{eCmdQuake, 1}};
                   },
                   [](F& f) {
                       EXPECT_FALSE(f.Game().GetBool(GameQuake));
                       EXPECT_EQ(F::Fields(f.gameCalls), std::vector<int>({GameQuake}));
                   }},
        TSceneCase{"SnoopModeFadesIn",
                   [](F&) {
                       return std::vector<TPartRow>{{eCmdSnoopMode, 0, 100}};
                   },
                   [](F& f) { EXPECT_EQ(f.Scene().GetSnoopState(), 1); }},
        TSceneCase{"KeepSceneObjectsCountsOneMoreSetUp",
                   [](F& f) {
                       // The fixture showed the scene before this object existed, so it is shown
                       // again to take the object in.
                       f.AddObject("o", {0, 0}, 5, -1);
                       f.Show();
                       return std::vector<TPartRow>{{eCmdKeepSceneObjects, 1, 0}};
                   },
                   [](F& f) { EXPECT_EQ(f.Scene().GetKeptObjects().size(), 1u); }},
        TSceneCase{"KeepingForNoSetUpKeepsNothing",
                   [](F& f) {
                       f.AddObject("o", {0, 0}, 5, -1);
                       f.Show();
                       // The count is one more than the second integer: 0 in the case above means
                       // one set-up, while -1 + 1 = 0 means none, so no object is kept.
                       return std::vector<TPartRow>{{eCmdKeepSceneObjects, 1, -1}};
                   },
                   [](F& f) { EXPECT_TRUE(f.Scene().GetKeptObjects().empty()); }},
        TSceneCase{"KeepingForTheLargestCountKeepsObjects",
                   [](F& f) {
                       f.AddObject("o", {0, 0}, 5, -1);
                       f.Show();
                       // Adding one to INT32_MAX does not fit in 32 bits. If the sum wrapped round
                       // to a negative count, the object would be lost instead of kept.
                       return std::vector<TPartRow>{{eCmdKeepSceneObjects, 1, INT32_MAX}};
                   },
                   [](F& f) { EXPECT_EQ(f.Scene().GetKeptObjects().size(), 1u); }},
        TSceneCase{"ScrollToAnObjectAtTheSmallestPositionStopsThere",
                   [](F& f) {
                       // Centring would need INT32_MIN - 20, which is below the range, so x stops
                       // at INT32_MIN. The other axis is worked out as usual: 5 - 21 / 2 = -5.
                       f.Scene().SetViewSize(41, 21);
                       return std::vector<TPartRow>{
                           {eCmdScrollToObject, 0, 0, 0, f.AddObject("o", {INT32_MIN, 5}, 5, -1)}};
                   },
                   [](F& f) {
                       EXPECT_EQ(f.Game().GetPoint(GameScrollToPoint), (TPoint{INT32_MIN, -5}));
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// A scene's beginning actions run while it is faded in: the scene and character changes in
// them are refused, with a warning under the action trace, and the action goes on.
TEST(SceneCommandFadedTest, ChangesAreRefusedWhileTheSceneIsFaded) {
    struct TCase {
        int command;
        const char* what;
    };
    const TCase cases[] = {{eCmdChangeScene, "Change scene"},
                           {eCmdShowScene, "Show scene"},
                           {eCmdChangeCharacter, "Change character"},
                           {eCmdShowCharacter, "Show character"}};
    for (const TCase& c : cases) {
        // A new fixture for each command keeps the marks and control calls of one case out of the
        // next.
        TSceneCommandFixture fixture;
        TQuorvellanObject other = fixture.AddScene();
        // The action belongs to the scene that is about to be shown, not to the current one, and
        // must be complete before Show(other) sets it going.
        TQuorvellanObject action = fixture.Db().Create(eActions, other, SceneActions);
        action.SetName("begin");
        action.SetInt(ActionExecutionType, 31, eWriteQuiet);
        TActionFixture::AddPart(action, {c.command, 0, 0, 0, other});
        // This part follows the refused one, so its mark proves that a refusal neither ends nor
        // holds the action.
        TActionFixture::AddPart(action, Mark(1));
        TLogCapture log(eLogWarning);
        // The flag is set through a static call and not through the fixture, so it is cleared
        // again right after Show() and does not reach later tests.
        TTraceFlags::Set(eTraceActions);
        fixture.Show(other);
        TTraceFlags::Clear(eTraceActions);
        EXPECT_EQ(fixture.marks, std::vector<int>({1}));
        // A refused command must stop before it asks the control for anything.
        EXPECT_TRUE(fixture.Control().controlCalls.empty());
        std::vector<std::string> refusals;
        // Other warnings may be logged while the scene is shown, so only the lines about an action
        // part are compared. Exactly one is expected for each command.
        for (const std::string& line : log.Lines()) {
            if (line.find("action part") != std::string::npos)
                refusals.push_back(line);
        }
        EXPECT_EQ(refusals,
                  std::vector<std::string>({fmt::sprintf(
                      "Warning: '%s' action part of action 'begin' (data id: %d) was not executed "
                      "because scene is currently faded.",
                      c.what, action.GetId().objectId)}));
    }
}

}  // namespace
