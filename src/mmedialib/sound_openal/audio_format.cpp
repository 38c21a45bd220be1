/*
 * Maps a sound's name to its decoder format and tells which formats are tracker modules, without
 * opening the file.
 */
#include "mmedialib/sound_openal/audio_format.h"

#include "base/path.h"
#include "base/text.h"

TAudioFormat GetAudioFormat(std::string_view name) {
    // The cut comes before the extension is taken, so "theme.OGG#part.txt" gives "ogg" and not
    // "txt".
    std::string extension = Text::ToLowerAscii(Paths::ExtensionOf(name.substr(0, name.find('#'))));
    if (extension == "ogg") return eAudioOggVorbis;
    if (extension == "mp3") return eAudioMp3;
    if (extension == "wav") return eAudioWav;
    if (extension == "mod") return eAudioMod;
    if (extension == "xm") return eAudioXm;
    if (extension == "s3m") return eAudioS3m;
    if (extension == "it") return eAudioIt;
    return eAudioAutodetect;
}

bool IsTrackerFormat(TAudioFormat format) {
    return format == eAudioMod || format == eAudioXm || format == eAudioS3m || format == eAudioIt;
}
