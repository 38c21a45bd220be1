#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "base/signal_slot.h"
#include "model/core/stop_watch.h"

// What a sound is; the kind chooses the volume that scales it.
enum TSoundKind : int {
    eSoundMusic = 0,   // the background music: at most one is current, always looped
    eSoundEffect = 1,  // scaled by the sound volume
    eSoundSpeech = 2,  // scaled by the speech volume
    eSoundKept = 3,    // a sound effect that stays loaded after it ends, to play again
};

// How the sounds of a fade change over (the values of the scripts' fade constants).
enum TSoundFade : int {
    eSoundFadeNo = 0,       // the new sounds start at once, the old ones go at once
    eSoundFadeIn = 1,       // the old ones go at once, the new ones rise
    eSoundFadeOut = 2,      // the old ones sink, the new ones start at the end
    eSoundFadeInAndOut = 3, // the old ones sink over the first half, the new ones rise after
    eSoundFadeToNew = 4,    // cross-fade
};

// The sound system as the rest of the program sees it: the sound kinds with their three
// volumes, the one current background music, and the sound signals. The operations below
// the destructor are the concrete system's.
//
// Sound names are virtual paths or file paths. Wherever a name identifies a sound, the text
// from its first "#" on is cut off, so one sound file is the same sound whatever container
// entry it was opened through. (A plain file name containing "#" is cut as well.)
//
// Main thread only, except the muted flag, which the video player's audio callback reads.
class TSoundInterface : public TSignalSlot {
public:
    TSoundInterface();
    // Answers the signals of base/sound_signals.h; other types are ignored.
    void OnSignal(const TSignalMessage& message, TSignalMessage& reply) override;
    ~TSoundInterface() override;

    virtual void SetMuted(bool muted) = 0;
    virtual bool IsSeekable(const std::string& name) = 0;
    virtual void ResumeAll() = 0;
    virtual void PauseAll() = 0;
    virtual void ReleaseAll() = 0;
    virtual bool Play(const std::string& name, int volume, int pan, bool loop, bool keep,
                      bool fadeIn, int kind) = 0;
    virtual void Stop(const std::string& name) = 0;
    virtual void SetVolumePan(const std::string& name, int volume, int pan, int kind) = 0;
    virtual void SetPosition(const std::string& name, int position) = 0;
    virtual bool IsPlaying(const std::string& name) = 0;
    virtual void FinishFade() = 0;
    virtual void StartFade(int fadeKind, int durationMs, bool fadeOutAll) = 0;
    virtual void UpdateFade(bool finishNow) = 0;
    virtual void Dump(std::vector<std::string>& lines) = 0;
    virtual void Keep(const std::string& name) = 0;
    virtual void FadeOut(const std::string& name) = 0;
    // -1 leaves a kind's items as they are.
    virtual void SetKindVolumes(int music, int sound, int speech) = 0;

    // A disabled system plays nothing; its signals still answer.
    void SetDisabled(bool disabled) { m_disabled = disabled; }
    bool IsDisabled() const { return m_disabled; }
    bool IsMuted() const { return m_muted; }

    // Volume 0..100, pan -100..100. Music replaces the current music, unless it is the
    // same, which plays on (kept through a coming fade) and gives false; music always
    // loops, and with fade it waits silent for the next StartFade.
    bool PlaySound(const std::string& name, int volume, int pan, bool loop, int kind,
                   bool fade);
    void StopMusic(bool fade);
    void KeepMusic();
    void KeepMusicIfSame(const std::string& name);
    // The current music's name, cut at "#"; empty when there is none.
    const std::string& GetCurrentMusic() const { return m_currentMusic; }

    // Values outside 0..100 (-1 among them) leave their volume as it was.
    void SetVolumes(int music, int sound, int speech);
    int GetMusicVolume() const { return m_musicVolume; }
    int GetSoundVolume() const { return m_soundVolume; }
    int GetSpeechVolume() const { return m_speechVolume; }
    // value × the kind's volume / 100, in integers; 0 for a kind that is none.
    int ScaleVolume(int value, int kind) const;

    // The identity of a sound: its name up to the first "#".
    static std::string CutName(std::string_view name);

protected:
    // The concrete system forgets the current music when the item that played it goes, so
    // the same music can start again.
    void ForgetCurrentMusic() { m_currentMusic.clear(); }

    std::atomic<bool> m_muted = false;
    int m_fadeKind = eSoundFadeNo;
    TStopWatch m_fadeWatch;
    float m_fadeDuration = 0.0f;

private:
    bool m_disabled = false;
    std::string m_currentMusic;
    int m_soundVolume = 100;
    int m_musicVolume = 100;
    int m_speechVolume = 100;
};
