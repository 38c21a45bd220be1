/*
 * Carries out the action parts that play, stop and wait for sounds, set volumes and play videos.
 * The handlers reach the sound interface through the control interface and pass over their work
 * when it is missing. Starting a sound or a video is left out while a cutscene is skipped, but
 * stopping sounds and setting volumes still take effect. WaitForSound is the handler that can hold
 * its action back; the others return eNext.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "base/path.h"
#include "mmedialib/sound/sound_interface.h"
#include "model/schema/game_schema_names.h"
#include "scene/action_commands/action_command_groups.h"
#include "scene/actions/action_command_ids.h"
#include "scene/actions/action_command_table.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/scene/g_scene.h"

namespace {

// The kinds of volume SET_VOLUME changes.
enum TVolumeKind : int32_t {
    // SetVolume compares these values with the part's I, so they must stay equal to the numbers in
    // the game data.
    eEffectsVolume = 0,
    eMusicVolume = 1,
    eSpeechVolume = 2,
};

// The modes of PLAY_VIDEO's sound handling.
enum TVideoSoundHandling : int32_t {
    // PlayVideo takes the mode from the part's I2 and hands the number on unchanged, so these
    // values are fixed as well.
    eVideoPausesSounds = 0,
    eVideoResumesSounds = 1,
    eVideoReleasesSounds = 2,
};

// Null if there is no control interface; callers test the result before use.
TSoundInterface* Sound(const TActionPartContext& part) {
    TGameControlInterface* control = part.Control();
    return control ? control->GetSoundInterface() : nullptr;
}

// Takes 64 bits so that callers can add or multiply first and limit afterwards: 120 becomes 100
// and -30 becomes 0.
int32_t ClampVolume(int64_t volume) {
    return static_cast<int32_t>(std::clamp<int64_t>(volume, 0, 100));
}

TPartResult Play(TActionPartContext& part, bool loop) {
    TSoundInterface* sound = Sound(part);
    if (part.IsSkipping() || !sound) return TPartResult::eNext;
    const std::string& name = part.P();
    // Keep is called only for a sound that did start, and only if I3 is 0.
    if (sound->PlaySound(name, part.I(), part.I2(), loop, eSoundEffect, false) && part.I3() == 0) {
        sound->Keep(name);
    }
    return TPartResult::eNext;
}

TPartResult PlaySound(TActionPartContext& part) { return Play(part, false); }

TPartResult PlaySoundLoop(TActionPartContext& part) { return Play(part, true); }

TPartResult StopSound(TActionPartContext& part) {
    if (TSoundInterface* sound = Sound(part)) sound->Stop(part.P());
    return TPartResult::eNext;
}

// Both paths are normalized so that two spellings of one file still match. Without a shown scene
// the sound counts as an effect.
bool IsSceneMusic(const TActionPartContext& part, const std::string& name) {
    TGameControlInterface* control = part.Control();
    TGScene* scene = control ? control->GetShownScene() : nullptr;
    return scene && Paths::Equal(Paths::Normalize(name),
                                 Paths::Normalize(scene->GetPath(SceneBackgroundMusic)));
}

// The part's volume is a percent of the music or sound volume; the result stays a volume.
TPartResult SetSoundVolume(TActionPartContext& part) {
    TSoundInterface* sound = Sound(part);
    if (!sound) return TPartResult::eNext;
    const std::string& name = part.P();
    const bool music = IsSceneMusic(part, name);
    const int64_t base = music ? sound->GetMusicVolume() : sound->GetSoundVolume();
    // Multiplying comes before dividing, as 50 / 100 alone would give 0. A part volume of 50 with
    // a base of 80 gives 40; 200 gives 160 and is cut to 100.
    const int32_t volume = ClampVolume(int64_t{part.I()} * base / 100);
    sound->SetVolumePan(name, volume, part.I2(), music ? eSoundMusic : eSoundEffect);
    return TPartResult::eNext;
}

TPartResult WaitForSound(TActionPartContext& part) {
    TSoundInterface* sound = Sound(part);
    // Tested before the missing sound interface, so that during a skip PassOverWait decides in
    // either case.
    if (part.IsSkipping()) return part.PassOverWait();
    if (!sound) return TPartResult::eNext;
    // As long as the sound plays, eStop ends the pass at this part; once it is silent the action
    // goes on.
    return sound->IsPlaying(part.P()) ? TPartResult::eStop : TPartResult::eNext;
}

TPartResult SetVolume(TActionPartContext& part) {
    TSoundInterface* sound = Sound(part);
    if (!sound) return TPartResult::eNext;
    int64_t volume = 0;
    switch (part.I()) {
        case eEffectsVolume:
            volume = sound->GetSoundVolume();
            break;
        case eMusicVolume:
            volume = sound->GetMusicVolume();
            break;
        case eSpeechVolume:
            volume = sound->GetSpeechVolume();
            break;
        default:
            return TPartResult::eNext;
    }
    switch (part.I2()) {
        case 0:
            volume = part.I3();
            break;
        case 1:
            volume += part.I3();
            break;
        case 2:
            volume -= part.I3();
            break;
        default:
            // An unknown way of changing keeps the volume read above.
            break;
    }
    const int32_t clamped = ClampVolume(volume);
    // Only the chosen kind gets a value, so music at 30 is passed as 30, -1, -1. A clamped volume
    // is never negative, so -1 cannot be mistaken for one.
    const int32_t music = part.I() == eMusicVolume ? clamped : -1;
    const int32_t effects = part.I() == eEffectsVolume ? clamped : -1;
    const int32_t speech = part.I() == eSpeechVolume ? clamped : -1;
    sound->SetVolumes(music, effects, speech);
    return TPartResult::eNext;
}

// Sounds paused for the video come back at the end of the pass, unless the video resumes
// them itself or released them. A mode the data does not name would otherwise leave them
// paused for good, so it is taken as the pausing mode.
TPartResult PlayVideo(TActionPartContext& part) {
    TGameControlInterface* control = part.Control();
    if (part.IsSkipping() || !control) return TPartResult::eNext;
    const int32_t handling = part.I2();
    control->PlayVideo(part.P(), part.I() != 0, handling);
    if (handling != eVideoResumesSounds && handling != eVideoReleasesSounds) {
        // The flag belongs to the pass, not to this part. It is set for mode 0 and also for an
        // unknown mode such as 7.
        part.Pass().soundsPaused = true;
    }
    return TPartResult::eNext;
}

}  // namespace

// Both play commands share Play and differ in the loop flag only, so each needs its own id here.
void RegisterSoundCommands(TActionCommands& commands) {
    commands.Add(eCmdPlaySound, PlaySound);
    commands.Add(eCmdPlaySoundLoop, PlaySoundLoop);
    commands.Add(eCmdStopSound, StopSound);
    commands.Add(eCmdSetSoundVolume, SetSoundVolume);
    commands.Add(eCmdWaitForSound, WaitForSound);
    commands.Add(eCmdSetVolume, SetVolume);
    commands.Add(eCmdPlayVideo, PlayVideo);
}
