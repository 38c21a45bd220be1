#pragma once

#include <string>

// How an item takes part in the current fade.
enum TSoundItemFade : int {
    eItemFadeNone = 0,
    eItemFadeIn = 1,    // waiting to fade in, or fading in
    eItemFadeOut = 2,   // fading out; deleted when the fade ends
    eItemFadeKeep = 10, // plays on through the current fade
};

// One loaded sound of the sound system: its state as the sound system sees it, over a
// stream of the back end. The sound system's lock guards every item.
class TSoundItem {
public:
    virtual ~TSoundItem() = default;

    // Starts the stream, or resumes it where Stop halted it; nothing while it plays.
    virtual void Play() = 0;
    // Halts the stream at its current position.
    virtual void Stop() = 0;
    // Moves the stream to the sample frame.
    virtual void SetPosition(int frame) = 0;
    virtual void SetRepeat(bool repeat) = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsSeekable() const = 0;
    // The stream ran to its end by itself (never true for a stream that was not started).
    virtual bool HasEnded() const = 0;
    // Keeps a streamed sound supplied with data; called from the back end's feeder.
    virtual void Feed() {}

    // The gain the stream plays at now (0..1), and its balance.
    void ApplyVolume() { SetStreamVolume(effectiveVolume); }
    void Mute() { SetStreamVolume(0.0f); }
    void ApplyVolumeScaled(float factor) { SetStreamVolume(effectiveVolume * factor); }
    void ApplyPan() { SetStreamPan(pan); }
    int GetVolumePercent() const;
    int GetPanPercent() const;

    // The sound's name cut at "#".
    std::string name;
    bool paused = false;
    bool stopped = false;
    bool keep = false;
    // Played with fade-in and not yet started by a fade.
    bool waitingForFade = false;
    int fadeState = eItemFadeNone;
    int kind = 0;
    // The sound's own volume 0..100; the kind-scaled one 0..1; the balance -1..1.
    int volume = 100;
    float effectiveVolume = 1.0f;
    float pan = 0.0f;

protected:
    virtual void SetStreamVolume(float gain) = 0;
    virtual void SetStreamPan(float balance) = 0;
};
