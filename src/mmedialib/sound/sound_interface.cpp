/*
 * Requests from direct calls and from signals come together here and are passed on to the virtual
 * operations that the concrete system supplies. Music takes a path of its own through PlaySound,
 * which compares cut names and lets the old music go before it starts the new. The name in
 * m_currentMusic ties PlaySound, StopMusic and the Keep calls together, and the concrete system
 * may clear it as well. The three kind volumes are held here too, and ScaleVolume applies them on
 * request.
 */
#include "mmedialib/sound/sound_interface.h"

#include "base/sound_signals.h"

namespace {

// The cast turns a negative value into a huge one, so one comparison checks both ends: -1 becomes
// far more than 100 and fails.
bool IsVolume(int value) { return static_cast<unsigned>(value) <= 100u; }

void Answer(const TSignalMessage& message, TSignalMessage& reply, int32_t result) {
    reply.type = message.type;
    reply.value1 = result;
}

}  // namespace

TSoundInterface::TSoundInterface() = default;

TSoundInterface::~TSoundInterface() = default;

std::string TSoundInterface::CutName(std::string_view name) {
    return std::string(name.substr(0, name.find('#')));
}

bool TSoundInterface::PlaySound(const std::string& name, int volume, int pan, bool loop,
                                int kind, bool fade) {
    if (m_disabled) return false;
    if (kind != eSoundMusic) {
        // Only music heeds the fade argument, and only eSoundKept asks Play to keep the item.
        return Play(name, volume, pan, loop, kind == eSoundKept, false, kind);
    }
    std::string music = CutName(name);
    if (!m_currentMusic.empty() && music == m_currentMusic) {
        if (fade) Keep(m_currentMusic);
        return false;
    }
    // Without a fade the old music would otherwise loop on beside the new one, untracked.
    if (!m_currentMusic.empty()) {
        if (fade) {
            FadeOut(m_currentMusic);
        } else {
            Stop(m_currentMusic);
        }
    }
    m_currentMusic = music;
    // The full name reaches Play: a virtual path is read from its container.
    bool started = Play(name, volume, pan, true, false, fade, eSoundMusic);
    // A name left here after a failed start would make the next request for the same music look
    // like music already playing, and it would be refused.
    if (!started) m_currentMusic.clear();
    return started;
}

void TSoundInterface::StopMusic(bool fade) {
    if (m_currentMusic.empty()) return;
    // A copy, because the concrete system can clear m_currentMusic through ForgetCurrentMusic
    // while the call still uses the name.
    std::string music = m_currentMusic;
    if (fade) {
        FadeOut(music);
    } else {
        Stop(music);
    }
    m_currentMusic.clear();
}

void TSoundInterface::KeepMusic() {
    if (!m_currentMusic.empty()) Keep(m_currentMusic);
}

void TSoundInterface::KeepMusicIfSame(const std::string& name) {
    if (!m_currentMusic.empty() && CutName(name) == m_currentMusic) Keep(m_currentMusic);
}

void TSoundInterface::SetVolumes(int music, int sound, int speech) {
    // A rejected value reaches the items as "unchanged", never as a gain.
    if (!IsVolume(music)) music = -1;
    if (!IsVolume(sound)) sound = -1;
    if (!IsVolume(speech)) speech = -1;
    if (music >= 0) m_musicVolume = music;
    if (sound >= 0) m_soundVolume = sound;
    if (speech >= 0) m_speechVolume = speech;
    SetKindVolumes(music, sound, speech);
}

// The division truncates: value 75 at a kind volume of 50 gives 3750 / 100 = 37.
int TSoundInterface::ScaleVolume(int value, int kind) const {
    switch (kind) {
        case eSoundMusic: return value * m_musicVolume / 100;
        case eSoundEffect:
        case eSoundKept: return value * m_soundVolume / 100;
        case eSoundSpeech: return value * m_speechVolume / 100;
        default: return 0;
    }
}

void TSoundInterface::OnSignal(const TSignalMessage& message, TSignalMessage& reply) {
    switch (message.type) {
        case eSignalSoundIsPlaying: Answer(message, reply, IsPlaying(message.path)); break;
        case eSignalSoundIsMuted: Answer(message, reply, m_muted); break;
        case eSignalSoundSetMuted: SetMuted(message.value1 != 0); break;
        case eSignalSoundIsDisabled: Answer(message, reply, m_disabled); break;
        case eSignalSoundMusicVolume: Answer(message, reply, m_musicVolume); break;
        case eSignalSoundSpeechVolume: Answer(message, reply, m_speechVolume); break;
        case eSignalSoundPlay:
            // Music started by a signal always takes the fading path, and the result of PlaySound
            // is not put into the reply.
            PlaySound(message.path, message.value1, message.value2, message.value3 != 0,
                      message.value4, true);
            break;
        case eSignalSoundStop: Stop(message.path); break;
        case eSignalSoundUpdateFade: UpdateFade(message.value1 != 0); break;
        default: break;
    }
}
