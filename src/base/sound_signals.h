#pragma once

#include <cstdint>
#include <string>

#include "base/signal_slot.h"

// The signals the sound system answers. Parts of the program below the sound system (texts,
// scene transitions, the video player) reach it only through these. A sound's name travels
// in the path; a flag argument is value1 (0 or 1). A reply carries the signal's type and
// its result in value1; signals without a reply leave the reply as it was.
enum TSoundSignal : int32_t {
    eSignalSoundIsPlaying = 4096,      // path: name; reply: 1 while it plays
    eSignalSoundIsMuted = 4097,        // reply: 1 when muted
    eSignalSoundSetMuted = 4098,       // value1: mute
    eSignalSoundIsDisabled = 4099,     // reply: 1 when sounds are switched off
    eSignalSoundMusicVolume = 4100,    // reply: the music volume
    eSignalSoundSpeechVolume = 4101,   // reply: the speech volume
    eSignalSoundPlay = 4104,           // path: name; value1 volume, value2 pan, value3 loop,
                                       // value4 kind; plays with fade
    eSignalSoundStop = 4111,           // path: name
    eSignalSoundUpdateFade = 4112,     // value1: finish the fade's phase now
};

inline TSignalMessage MakeSoundSignal(int32_t type, const std::string& name = {},
                                      int32_t value1 = -1) {
    TSignalMessage message;
    message.type = type;
    message.path = name;
    message.value1 = value1;
    return message;
}

inline TSignalMessage MakePlaySoundSignal(const std::string& name, int32_t volume, int32_t pan,
                                          bool loop, int32_t kind) {
    TSignalMessage message = MakeSoundSignal(eSignalSoundPlay, name, volume);
    message.value2 = pan;
    message.value3 = loop ? 1 : 0;
    message.value4 = kind;
    return message;
}
