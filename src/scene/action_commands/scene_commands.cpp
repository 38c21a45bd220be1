/*
 * Carries out the action parts that change scenes and their scrolling, music, light, way system,
 * quake and snoop mode. Most handlers write fields of the game or of a scene, and the others call
 * the shown scene directly. While a cutscene is being skipped, scene changes and scene music are
 * recorded in the skip state instead of being shown or played at once. The handlers all return
 * eNext, and RegisterSceneCommands ties them to their command ids.
 */
#include "base/log.h"
#include "base/path.h"
#include "base/saturated_int.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/action_commands/action_command_groups.h"
#include "scene/actions/action_command_ids.h"
#include "scene/actions/action_command_table.h"
#include "scene/actions/cutscene_skip_state.h"
#include "scene/actions/g_action.h"
#include "scene/characters/g_character.h"
#include "scene/scene/g_scene.h"

namespace {

// A change to a menu pauses the running actions, but not the action that made it.
TPartResult KeepRunning(TActionPartContext& part) {
    // This must come after the scene change, as ChangeScene and ShowScene do it; cleared earlier,
    // the pause would be set again by the change.
    part.Action().SetPaused(false);
    return TPartResult::eNext;
}

// L is the object to arrive at and L2 the character who arrives there. The part is passed over
// while the scene is faded.
TPartResult ChangeScene(TActionPartContext& part) {
    if (part.IsRefusedWhenFaded("Change scene"))
        return TPartResult::eNext;
    TGScene* scene = part.Scene();
    if (!scene)
        return TPartResult::eNext;
    const TQuorvellanObject object = part.L();
    if (part.IsSkipping()) {
        // During a skip the object's parent is noted as the scene to end up in. A later scene
        // change overwrites it, so the last one counts, but the character is placed at once.
        part.SkipState()->scene = object.GetParent();
        if (TGCharacter* character = part.RuntimeCharacter(part.L2())) {
            scene->SetCharacterToObject(*character, object, part.I2());
        }
    } else {
        scene->ShowSceneAtObject(object, part.L2(), part.I2(), part.I() != 0 ? 1 : 0);
    }
    return KeepRunning(part);
}

// Here L is the scene itself, not an object in it, and no character is placed.
TPartResult ShowScene(TActionPartContext& part) {
    if (part.IsRefusedWhenFaded("Show scene"))
        return TPartResult::eNext;
    TGScene* scene = part.Scene();
    if (!scene)
        return TPartResult::eNext;
    if (part.IsSkipping()) {
        part.SkipState()->scene = part.L();
    } else {
        scene->ShowScene(part.L(), part.I() != 0 ? 1 : 0);
    }
    return KeepRunning(part);
}

TPartResult ScrollToObject(TActionPartContext& part) {
    TGScene* scene = part.Scene();
    if (!scene)
        return TPartResult::eNext;
    // Half the view is taken off so that the object ends up in the middle: an object at 1000, 500
    // in a view of 800 by 600 gives 600, 200. The result may be negative near the left or top
    // edge, and the saturated subtraction stops at the integer limit instead of wrapping.
    const TPoint position = part.L().GetPoint(ObjectPosition);
    const TRenderSize view = scene->GetViewSize();
    part.Game().SetPoint(
        GameScrollToPoint,
        {SaturatedSub(position.x, view.width / 2), SaturatedSub(position.y, view.height / 2)},
        eWriteForced);
    return TPartResult::eNext;
}

TPartResult ScrollToPosition(TActionPartContext& part) {
    // The numbers are the scroll point itself; no half view is taken off as in ScrollToObject.
    part.Game().SetPoint(GameScrollToPoint, {part.I(), part.I2()}, eWriteForced);
    return TPartResult::eNext;
}

// While a cutscene is skipped the music only changes quietly, and the scene is recorded so
// that its music starts once the skip is over, at the volume and balance given here.
TPartResult SetSceneMusic(TActionPartContext& part) {
    TQuorvellanObject scene = part.SceneOrCurrent(part.L());
    const bool skipping = part.IsSkipping();
    // If the skipped part names the music the scene already has, it ends before volume and balance
    // are written, and the scene is not recorded.
    if (skipping && Paths::Equal(part.P(), scene.GetPath(SceneBackgroundMusic)))
        return TPartResult::eNext;
    // Volume and balance go in quietly before the path, so that they are already in place when the
    // music changes.
    scene.SetInt(SceneMusicVolume, part.I(), eWriteQuiet);
    scene.SetInt(SceneMusicBalance, part.I2(), eWriteQuiet);
    if (skipping) {
        part.SkipState()->AddMusicScene(scene);
        scene.SetPath(SceneBackgroundMusic, part.P(), eWriteQuiet);
        return TPartResult::eNext;
    }
    scene.SetPath(SceneBackgroundMusic, part.P(), eWriteSet);
    return TPartResult::eNext;
}

TPartResult SetFadeEffect(TActionPartContext& part) {
    // Effect and delay are kept on the game object, not on a single scene.
    TQuorvellanObject game = part.Game();
    game.SetInt(GameFadeEffect, part.I(), eWriteSet);
    game.SetInt(GameFadeDelay, part.I2(), eWriteSet);
    return TPartResult::eNext;
}

TPartResult SetLightMap(TActionPartContext& part) {
    part.SceneOrCurrent(part.L()).SetPath(SceneLightMap, part.P(), eWriteSet);
    return TPartResult::eNext;
}

TPartResult SetSceneBrightness(TActionPartContext& part) {
    part.SceneOrCurrent(part.L()).SetInt(SceneBrightness, part.I(), eWriteSet);
    return TPartResult::eNext;
}

// An end before the start would give the scroll area no size or a negative one: refused.
TPartResult SetScrollArea(TActionPartContext& part, bool horizontal) {
    // Both ends belong to the area: 0 to 799 gives 800 and 5 to 5 gives 1, while 10 to 9 gives 0
    // and is refused. The 64-bit type keeps the subtraction from overflowing.
    const int64_t size = int64_t{part.I2()} - part.I() + 1;
    if (size < 1) {
        LogWarning(
            "Scroll area from %d to %d in action '%s' (data id: %d) is not set because it "
            "ends before it starts.",
            part.I(), part.I2(), part.ActionName(), part.ActionId());
        return TPartResult::eNext;
    }
    TQuorvellanObject scene = part.SceneOrCurrent(part.L());
    // The whole rectangle is read and one axis replaced, so the X and Y parts can run in either
    // order without disturbing each other.
    TRect area = scene.GetRect(SceneScrollableArea);
    if (horizontal) {
        area.x = part.I();
        area.width = static_cast<int32_t>(size);
    } else {
        area.y = part.I();
        area.height = static_cast<int32_t>(size);
    }
    scene.SetRect(SceneScrollableArea, area, eWriteSet);
    return TPartResult::eNext;
}

TPartResult SetScrollAreaX(TActionPartContext& part) {
    return SetScrollArea(part, true);
}

TPartResult SetScrollAreaY(TActionPartContext& part) {
    return SetScrollArea(part, false);
}

// The second number is passed on one higher, 2 as 3; the saturated sum keeps the largest integer
// from wrapping to a negative one.
TPartResult KeepSceneObjects(TActionPartContext& part) {
    if (TGScene* scene = part.Scene())
        scene->KeepLoaded(part.I(), SaturatedAdd(part.I2(), 1));
    return TPartResult::eNext;
}

TPartResult SetWaySystem(TActionPartContext& part) {
    const TQuorvellanObject waySystem = part.L();
    // The link is set on the way system's own parent, which need not be the scene now shown.
    waySystem.GetParent().SetLink(SceneCurrentWaySystem, waySystem, true);
    return TPartResult::eNext;
}

TPartResult Quake(TActionPartContext& part) {
    TQuorvellanObject game = part.Game();
    if (part.I() != 0) {
        game.SetBool(GameQuake, false, eWriteForced);
    } else if (part.I2() >= 1) {
        // Force and speed must be in place before the forced write below switches the quake on.
        game.SetInt(GameQuakeForce, part.I2(), eWriteQuiet);
        game.SetInt(GameQuakeSpeed, part.I3(), eWriteQuiet);
        game.SetBool(GameQuake, true, eWriteForced);
    }
    return TPartResult::eNext;
}

TPartResult SnoopMode(TActionPartContext& part) {
    TGScene* scene = part.Scene();
    if (!scene)
        return TPartResult::eNext;
    if (part.I() != 0) {
        scene->SetSnoopMode(false, part.I2());
    } else if (!part.IsSkipping()) {
        scene->SetSnoopMode(true, part.I2());
    }
    // Runs in each of these cases, also when the mode was not switched on because of a skip.
    scene->UpdateSnoopFade();
    return TPartResult::eNext;
}

}  // namespace

// A handler takes part only once it is added here under its id.
void RegisterSceneCommands(TActionCommands& commands) {
    commands.Add(eCmdChangeScene, ChangeScene);
    commands.Add(eCmdShowScene, ShowScene);
    commands.Add(eCmdScrollToObject, ScrollToObject);
    commands.Add(eCmdScrollToPosition, ScrollToPosition);
    commands.Add(eCmdSetSceneMusic, SetSceneMusic);
    commands.Add(eCmdSetFadeEffect, SetFadeEffect);
    commands.Add(eCmdSetLightMap, SetLightMap);
    commands.Add(eCmdSetSceneBrightness, SetSceneBrightness);
    commands.Add(eCmdSetScrollAreaX, SetScrollAreaX);
    commands.Add(eCmdSetScrollAreaY, SetScrollAreaY);
    commands.Add(eCmdKeepSceneObjects, KeepSceneObjects);
    commands.Add(eCmdSetWaySystem, SetWaySystem);
    commands.Add(eCmdQuake, Quake);
    commands.Add(eCmdSnoopMode, SnoopMode);
}
