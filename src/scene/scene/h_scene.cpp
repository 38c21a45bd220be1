/*
 * Keeps sound, view and characters in step with the scene being shown. The object listens to that
 * scene's fields, and OnFieldChanged passes a change on to whatever it affects; fields not named
 * there have no effect here. Retarget moves the listening along when another scene is shown, and
 * the destructor ends it. Music and way system changes reach their targets through the game
 * control and do nothing where it is absent.
 */
#include "scene/scene/h_scene.h"

#include <algorithm>
#include <string>

#include "mmedialib/sound/sound_interface.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/characters/g_character.h"
#include "scene/game_control_interface/game_control_interface.h"

namespace {

// A new background music cross-fades over this long.
constexpr int kMusicChangeFadeMs = 3000;

TSoundInterface* Sound() {
    TGameControlInterface* control = TGameControlInterface::Instance();
    return control ? control->GetSoundInterface() : nullptr;
}

}  // namespace

// The listener registered by Retarget is this object itself, so it must be taken off before the
// object is gone.
THScene::~THScene() { RemoveListener(this); }

void THScene::Retarget(const TQuorvellanObject& scene) {
    // RemoveListener acts on the scene still shown, so it has to run before the base class
    // switches to the new one.
    if (!IsEmpty()) RemoveListener(this);
    TQuorvellanObject(scene).AddListener(this, eEventFieldChanged);
    TGScene::Retarget(scene);
}

void THScene::OnFieldChanged(int, int fieldId, const TQuorvellanObject*) {
    switch (fieldId) {
        case SceneBackgroundMusic:
            PlayChangedMusic();
            break;
        case SceneScrollOnEdges:
            SetScrollable(GetBool(SceneScrollOnEdges));
            break;
        case SceneMusicVolume:
        case SceneMusicBalance:
            // SetVolumePan takes both values, so whichever field changed, the other is read again
            // from the scene.
            if (TSoundInterface* sound = Sound()) {
                sound->SetVolumePan(sound->GetCurrentMusic(), GetInt(SceneMusicVolume),
                                    GetInt(SceneMusicBalance), eSoundMusic);
            }
            break;
        case SceneLightMap:
            LoadLightMap();
            break;
        case SceneScrollableArea:
            ApplyScrollableArea(false);
            break;
        case SceneBrightness: {
            const int32_t value = GetInt(SceneBrightness);
            const int32_t clamped = std::clamp(value, 0, 100);
            // Only a value out of range is written back: 130 becomes 100, -5 becomes 0.
            if (clamped != value) SetInt(SceneBrightness, clamped, eWriteQuiet);
            SetBrightnessPercent(clamped);
            break;
        }
        case SceneCurrentWaySystem:
            SwitchWaySystem();
            break;
        default:
            break;
    }
}

// The old music fades out while the new one rises; a scene without music lets it fade away.
void THScene::PlayChangedMusic() {
    TSoundInterface* sound = Sound();
    if (!sound) return;
    // A fade still under way from an earlier change is finished before the music is swapped and
    // the next fade starts.
    sound->FinishFade();
    const std::string music = GetPath(SceneBackgroundMusic);
    if (music.empty()) {
        sound->StopMusic(true);
    } else {
        sound->PlaySound(music, GetInt(SceneMusicVolume), GetInt(SceneMusicBalance), true,
                         eSoundMusic, true);
    }
    sound->StartFade(eSoundFadeToNew, kMusicChangeFadeMs, false);
}

void THScene::SwitchWaySystem() {
    TGameControlInterface* control = TGameControlInterface::Instance();
    if (!control) return;
    const TQuorvellanObject waySystem = GetLink(SceneCurrentWaySystem);
    for (const auto& character : control->GetCharacters()) {
        // Characters in other scenes keep their way system. An empty link is handed on as it is.
        if (character->GetLink(CharacterScene) == *this) character->SetWaySystem(waySystem, true);
    }
}
