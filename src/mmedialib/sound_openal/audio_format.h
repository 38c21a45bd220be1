#pragma once

#include <string_view>

// The decoder a sound file goes to, chosen by its name's extension.
enum TAudioFormat : int {
    eAudioAutodetect = 0,
    eAudioOggVorbis,
    eAudioMp3,
    eAudioWav,
    eAudioMod,
    eAudioXm,
    eAudioS3m,
    eAudioIt,
};

// The extension is compared without case, after the name is cut at its first "#", so a
// virtual path's extension is the real one. Anything unknown is autodetected.
TAudioFormat GetAudioFormat(std::string_view name);

// Tracker modules go to the module player, everything else to the sample file reader.
bool IsTrackerFormat(TAudioFormat format);
