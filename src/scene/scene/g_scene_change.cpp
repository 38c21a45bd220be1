/*
 * Carries out changes of the shown scene and moves characters between scenes. The ShowScene
 * variants pack their arguments into a TChange, which ChangeScene runs at once or queues when
 * another is under way. RunChange keeps the order: the old scene goes out and runs its end
 * actions, the control attaches to the new data object, the character is placed, the scene and its
 * lists are set up, the beginning actions run, and the new scene comes in. SetCharacterToObject
 * and SetCharacterToScene move a character without changing the shown scene.
 */
#include <utility>

#include "base/log.h"
#include "graphics/renderer/graphics_interface.h"
#include "graphics/texture_pages/sprite_graphics.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "scene/action_starter/action_starter.h"
#include "scene/animations/running_animations.h"
#include "scene/characters/g_character.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/interaction/object_event.h"
#include "scene/menu_pause/menu_pause_timer.h"
#include "scene/scene/g_scene.h"

namespace {

// GameFadeEffect.
enum TFadeEffect : int {
    // The numbers matter beyond this enum: TransitionIn hands 4 to 6 to PlayTransition as the
    // transition kind, and 0, 1 and 4 to StartMusicFade as the fade kind.
    eEffectNo = 0,
    eEffectFadeIn = 1,
    eEffectFadeOut = 2,
    eEffectFadeInAndOut = 3,
    eEffectFadeToNew = 4,
    eEffectShiftLeft = 5,
    eEffectShiftRight = 6,
    eEffectTunnel = 7,
};

// The renderer's transition kinds.
constexpr int kTransitionFromBlack = 1;
constexpr int kTransitionToBlack = 2;
constexpr int kTransitionCircleClose = 8;
constexpr int kTransitionCircleOpen = 9;

// The sound system's fade kinds.
constexpr int kMusicFadeIn = 1;
constexpr int kMusicFadeOut = 2;
constexpr int kMusicFadeToNew = 4;

constexpr int kAtBeginningOfScene = 31;
constexpr int kAtEndOfScene = 32;
// Characters keep their graphics for this many rebuilds when a menu is entered.
constexpr int kMenuKeepCount = 3;

// An object without a model gives an empty game object, so callers need no null check of their
// own.
TQuorvellanObject GameObjectOf(const TQuorvellanObject& object) {
    return object.GetModel() ? object.GetModel()->GetGameObject() : TQuorvellanObject();
}

// The opposite of a direction; no direction stays none.
int Opposite(int direction) {
    if (direction == -1) return -1;
    // For 0 to 359 the result stays in that range: 90 gives 270, and 270 gives 450, which wraps to
    // 90.
    const int opposite = direction + 180;
    return opposite >= 360 ? opposite - 360 : opposite;
}

// These effects play between two still pictures, so the old screen is captured before the scene
// changes and the new one after it.
bool CapturesScreens(int effect) {
    return effect == eEffectFadeToNew || effect == eEffectShiftLeft ||
           effect == eEffectShiftRight;
}

void ResetObjectEvent() {
    TGameControlInterface* control = TGameControlInterface::Instance();
    if (TObjectEvent* event = control ? control->GetObjectEvent() : nullptr) event->Reset();
}

}  // namespace

void TGScene::ShowScene(const TQuorvellanObject& scene, int fadeMode) {
    if (scene.IsEmpty()) return;
    ChangeScene({fadeMode != 0, scene, TQuorvellanObject(), {0, 0}, -1});
    if (TGameControlInterface* control = TGameControlInterface::Instance()) {
        control->CenterScrollCharacter(GameObjectOf(scene).GetLink(GameScrollCharacter));
    }
}

void TGScene::ShowSceneWithCharacter(const TQuorvellanObject& scene,
                                     const TQuorvellanObject& character, TPoint point,
                                     int direction, int fadeMode) {
    if (scene.IsEmpty()) return;
    // The fallback is the current character of the game that the target scene belongs to.
    TQuorvellanObject placed = character;
    if (placed.IsEmpty()) placed = GameObjectOf(scene).GetLink(GameCurrentCharacter);
    ChangeScene({fadeMode != 0, scene, placed, point, direction});
}

void TGScene::ShowSceneAtObject(const TQuorvellanObject& object,
                                const TQuorvellanObject& character, int direction,
                                int fadeMode) {
    // An object's scene is its parent; an object without one changes nothing.
    const TQuorvellanObject scene = object.GetParent();
    if (scene.IsEmpty()) return;
    if (direction == -1) direction = Opposite(object.GetInt(ObjectDirection));
    TQuorvellanObject placed = character;
    if (placed.IsEmpty()) placed = GameObjectOf(scene).GetLink(GameCurrentCharacter);
    ChangeScene({fadeMode != 0, scene, placed, object.GetPoint(ObjectPosition), direction});
}

// An end or beginning action may change the scene again: that change waits for the running
// one and follows it.
void TGScene::ChangeScene(const TChange& change) {
    // The caller gets control back before its scene is shown, so it must not count on the new
    // scene being there.
    if (m_changing) {
        m_queuedChanges.push_back(change);
        return;
    }
    m_changing = true;
    RunChange(change);
    while (!m_queuedChanges.empty()) {
        // A copy, not a reference: RunChange may queue further changes, which can move the
        // vector's storage. The entry also leaves the queue first, so requests run once each and
        // in the order they came.
        const TChange next = m_queuedChanges.front();
        m_queuedChanges.erase(m_queuedChanges.begin());
        RunChange(next);
    }
    m_changing = false;
}

// From here on the scene's own property reads give the new scene, which splits RunChange into an
// old and a new half.
void TGScene::Retarget(const TQuorvellanObject& scene) { Attach(&scene); }

void TGScene::RunChange(const TChange& change) {
    TGameControlInterface* control = TGameControlInterface::Instance();
    TGraphicsInterface* renderer = TGraphicsInterface::Instance();
    TQuorvellanObject game = GameObjectOf(change.scene);
    const int effect = game.GetInt(GameFadeEffect);
    const int delay = std::max(game.GetInt(GameFadeDelay), 0);
    // Both must agree: the game has an effect set and the caller asked for a fade.
    const bool transitions = effect != eEffectNo && change.fade;

    m_faded = true;
    // The cursor stays hidden for the whole change; the earlier value is written back at the end.
    const bool hideCursor = game.GetBool(GameHideCursor);
    game.SetBool(GameHideCursor, true, eWriteSet);
    if (control) control->HandOverMusic(change.scene);
    // Taken only on the way from a playable scene to a menu, while the playable scene is still
    // attached. Going from one menu to another takes no new screenshot.
    if (renderer && !m_menuShown && change.scene.GetBool(SceneIsMenu)) {
        renderer->CaptureScreenshot();
    }
    std::unique_ptr<TSpriteGraphics> oldScreen;
    if (transitions) TransitionOut(effect, delay, oldScreen);
    // Has to precede Retarget, since StartSceneActions reads the links of the attached scene and
    // would otherwise run the end actions of the new one.
    if (!m_firstSetUp) StartSceneActions(kAtEndOfScene);
    if (control) control->ReattachObjectTexts();

    Retarget(change.scene);
    game.SetLink(GameCurrentScene, change.scene, false);
    // Placed before SetUpScene, which may centre the view on the current character.
    if (TGCharacter* character = TGCharacter::FindRuntimeCharacter(change.character)) {
        PlaceCharacter(*character, change.scene, change.point, change.direction);
    }
    // Comes before the lists are built because EnterMenu, called from here, walks m_characters and
    // needs the characters of the scene left.
    SetUpScene();
    BuildObjectLists();
    LoadParticleSystem();
    m_snoopState = 0;
    UpdateRunningAnimations();
    // The new scene is attached and its lists are built by now, so these actions work on it.
    StartSceneActions(kAtBeginningOfScene);
    // Comes before TransitionIn, which may capture the screen as the picture of the new scene.
    if (control) {
        control->DrawChangedScene(effect != eEffectShiftLeft && effect != eEffectShiftRight);
    }
    // Called without a transition too, because it also starts the music of the new scene.
    TransitionIn(effect, delay, transitions, std::move(oldScreen));

    if (control) control->FinishSoundFade();
    game.SetBool(GameHideCursor, hideCursor, eWriteSet);
    m_faded = false;
    if (control) control->DropNextClick();
}

// Halves are whole milliseconds.
void TGScene::TransitionOut(int effect, int delay, std::unique_ptr<TSpriteGraphics>& oldScreen) {
    TGameControlInterface* control = TGameControlInterface::Instance();
    if (!control) return;
    control->FinishSoundFade();
    if (effect == eEffectFadeOut) {
        control->StartMusicFade(kMusicFadeOut, delay, true);
        control->PlayTransition(kTransitionToBlack, delay, nullptr, nullptr);
    } else if (effect == eEffectFadeInAndOut || effect == eEffectTunnel) {
        // Each half rounds down: a delay of 1001 gives 500 out and 500 in.
        control->StartMusicFade(kMusicFadeOut, delay / 2, true);
        control->PlayTransition(
            effect == eEffectTunnel ? kTransitionCircleClose : kTransitionToBlack, delay / 2,
            nullptr, nullptr);
    } else if (CapturesScreens(effect)) {
        TGraphicsInterface* renderer = TGraphicsInterface::Instance();
        // A failed capture leaves the pointer null, and TransitionIn then skips the picture
        // transition.
        if (!renderer || !renderer->CaptureScreen(oldScreen)) oldScreen.reset();
    }
}

// A fade to black is not followed by one from black: the new scene appears at once.
void TGScene::TransitionIn(int effect, int delay, bool transitions,
                           std::unique_ptr<TSpriteGraphics> oldScreen) {
    TGameControlInterface* control = TGameControlInterface::Instance();
    TGraphicsInterface* renderer = TGraphicsInterface::Instance();
    if (!control) {
        // The captured picture goes back through the renderer instead of just being dropped with
        // the pointer.
        if (renderer && oldScreen) renderer->FreeGraphics(std::move(oldScreen));
        return;
    }
    control->FinishSoundFade();
    if (effect == eEffectFadeOut) {
        control->PlaySceneMusic(*this, false);
        return;
    }
    // The music part comes before the check of transitions, so the music fades even when the
    // picture changes without an effect.
    control->PlaySceneMusic(*this, true);
    if (effect == eEffectShiftLeft || effect == eEffectShiftRight) {
        control->StartMusicFade(kMusicFadeToNew, delay, false);
    } else if (effect == eEffectFadeInAndOut || effect == eEffectTunnel) {
        control->StartMusicFade(kMusicFadeIn, delay / 2, false);
    } else {
        control->StartMusicFade(effect, delay, false);
    }
    if (!transitions) return;
    if (effect == eEffectFadeIn) {
        control->PlayTransition(kTransitionFromBlack, delay, nullptr, nullptr);
    } else if (effect == eEffectFadeInAndOut || effect == eEffectTunnel) {
        control->PlayTransition(
            effect == eEffectTunnel ? kTransitionCircleOpen : kTransitionFromBlack, delay / 2,
            nullptr, nullptr);
    } else if (CapturesScreens(effect) && oldScreen) {
        std::unique_ptr<TSpriteGraphics> newScreen;
        // When this capture fails, oldScreen has not been moved away and is freed below; after a
        // successful one it is null there.
        if (renderer && renderer->CaptureScreen(newScreen)) {
            control->PlayTransition(effect, delay, std::move(oldScreen), std::move(newScreen));
        }
    }
    if (renderer && oldScreen) renderer->FreeGraphics(std::move(oldScreen));
}

// An area without width or height would leave the view nowhere to be: it is refused, and
// the scene scrolls over its whole background (or keeps the area it had).
void TGScene::ApplyScrollableArea(bool settingUp) {
    const TRect area = GetRect(SceneScrollableArea);
    const int width = m_background.GetWidth();
    const int height = m_background.GetHeight();
    if (area.width > 0 && area.height > 0) {
        SetScrollArea(area, width, height);
        return;
    }
    LogWarning("The scroll area (%d, %d, %d x %d) of scene '%s' (id: %d) is empty; it is not used.",
               area.x, area.y, area.width, area.height, GetName(), GetId().objectId);
    if (settingUp) SetScrollArea({0, 0, width, height}, width, height);
}

void TGScene::StartSceneActions(int executionType) const {
    TQuorvellanObjectList actions;
    GetLinks(SceneActions, 1, actions);
    for (size_t i = 0; i < actions.Count(); ++i) {
        // RunChange calls this with m_changing set, so an action that shows another scene only
        // queues it and the attached scene stays the same throughout the loop.
        if (actions[i].GetInt(ActionExecutionType) != executionType) continue;
        TActionStarter::Instance()->StartActionAtOnce(actions[i]);
    }
}

// Before the first scene the game counts as being in a menu: a first menu scene pauses
// nothing, and a first playable scene continues what a savegame restored.
void TGScene::SetUpScene() {
    // The old state is kept in a local because m_menuShown is overwritten below, and entering or
    // leaving a menu depends on both. From menu to menu neither EnterMenu nor LeaveMenu runs.
    const bool wasMenu = m_menuShown;
    // Read before the new view size and scroll area are applied, while the position still belongs
    // to the scene left.
    if (!wasMenu) m_savedScroll = GetScrollPosition();
    m_background.ReleaseGraphics();
    m_background.Assign(GetSprite(SceneSprite));
    m_background.EnsureLoaded(false);
    LoadLightMap();
    SetBrightnessPercent(GetInt(SceneBrightness));
    const TPoint gameSize = GameObjectOf(*this).GetPoint(GameWindowResolution);
    SetViewSize(gameSize.x, gameSize.y);
    // Needs the background assigned above, whose width and height bound the area.
    ApplyScrollableArea(true);
    SetScrollable(GetBool(SceneScrollOnEdges));
    const bool isMenu = GetBool(SceneIsMenu);
    if (isMenu && !wasMenu) EnterMenu();
    if (!isMenu && wasMenu) LeaveMenu();
    m_menuShown = isMenu;
    m_firstSetUp = false;
    if (!isMenu) m_lastPlayableScene = *this;
    TGameControlInterface* control = TGameControlInterface::Instance();
    // A pending position, with {-1, -1} meaning none, takes precedence over centring on the
    // character. The exchange clears it while reading, so it serves one set-up only.
    if (m_pendingScroll != TPoint{-1, -1}) {
        SetScrollPosition(std::exchange(m_pendingScroll, TPoint{-1, -1}));
    } else if (control) {
        control->CenterOnCurrentCharacter();
    }
    if (!control) return;
    control->ShowSceneTexts();
    control->LayoutInterfaces();
    control->SelectSceneCursor(*this);
}

// The characters are still those of the scene left, whose graphics are kept for the menu.
void TGScene::EnterMenu() {
    MenuPauseTimer().Restart();
    if (TGameControlInterface* control = TGameControlInterface::Instance()) {
        control->PauseForMenu();
    }
    if (GameObjectOf(*this).GetBool(GameKeepCharacterSpritesDuringMenus)) {
        for (TGCharacter* character : m_characters) {
            // A counter still running is left alone: 0 becomes 3, but 5 stays 5.
            if (character->GetRebuildCounter() <= 0) character->SetRebuildCounter(kMenuKeepCount);
        }
    }
    m_pendingScroll = m_savedScroll;
}

void TGScene::LeaveMenu() {
    if (TGameControlInterface* control = TGameControlInterface::Instance()) {
        control->ContinueAfterMenu();
    }
}

// The point {-1, -1} means that none was given: the character goes to the first object of the
// scene. In a scene without objects the value is passed on unchanged.
void TGScene::PlaceCharacter(TGCharacter& character, const TQuorvellanObject& scene,
                             TPoint point, int direction) {
    if (point == TPoint{-1, -1}) {
        TQuorvellanObjectList objects;
        scene.GetLinks(SceneObjects, 1, objects);
        if (!objects.IsEmpty()) point = objects[0].GetPoint(ObjectPosition);
    }
    character.PlaceOnScene(scene, point, direction);
}

void TGScene::SetCharacterToObject(TGCharacter& character, const TQuorvellanObject& object,
                                   int direction) {
    if (object.IsEmpty()) return;
    const TQuorvellanObject objectScene = object.GetParent();
    // Read before PlaceCharacter moves the character, since the scene it leaves is needed for the
    // check below.
    const TQuorvellanObject characterScene = character.GetLink(CharacterScene);
    // Within the same scene only the position changes, and the direction unless it is -1; the
    // character list and the object event stay as they are.
    if (objectScene == characterScene) {
        character.SetPoint(CharacterPosition, object.GetPoint(ObjectPosition), eWriteSet);
        if (direction != -1) character.SetInt(CharacterDirection, direction, eWriteSet);
        return;
    }
    PlaceCharacter(character, objectScene, object.GetPoint(ObjectPosition), direction);
    // The list is refreshed only when the shown scene gains or loses the character.
    if (objectScene == *this || characterScene == *this) UpdateCharacters();
    ResetObjectEvent();
}

void TGScene::SetCharacterToScene(TGCharacter& character, const TQuorvellanObject& scene,
                                  TPoint point) {
    const TQuorvellanObject characterScene = character.GetLink(CharacterScene);
    // An empty scene means the character stays in its own and only moves to the point.
    if (scene.IsEmpty() || scene == characterScene) {
        character.SetPoint(CharacterPosition, point, eWriteSet);
        return;
    }
    PlaceCharacter(character, scene, point, -1);
    if (scene == *this || characterScene == *this) UpdateCharacters();
    ResetObjectEvent();
}
