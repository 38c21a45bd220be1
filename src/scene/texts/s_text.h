#pragma once

#include <cstdint>
#include <string>

#include "model/core/quorvellan_object.h"
#include "model/core/stop_watch.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_text.h"

class TSignalSlot;
class TStructure;

// How a text is given out (the game's text output settings).
enum TTextOutput : int {
    eTextOutputTextAndSpeech = 0,
    eTextOutputSpeechOnly = 1,
    eTextOutputTextOnly = 2,
};

// A shown text as a handle onto its ActiveTexts object: it cuts the text of the current
// language at its pause tags and runs through the parts, each for the time its tag gives,
// until its speech ends or until a click. Its speech goes to the sound system through the
// sound signals.
class TSText : public TQuorvellanObject {
public:
    // Nothing starts yet: a new text starts once it is shown, a restored one goes on where
    // it was saved.
    TSText(const TQuorvellanObject& activeText, const TQuorvellanObject& text, TSignalSlot* sound,
           bool autoContinue);
    // Ends the speech when it still plays.
    virtual ~TSText();
    TSText(const TSText&) = delete;
    TSText& operator=(const TSText&) = delete;

    // Shows another text; whoever speaks it speaks on.
    virtual void SetText(const TQuorvellanObject& text);
    // Output mode: TTextOutput.
    virtual void Start(int output);
    virtual void Stop();
    virtual void NextPart();

    // Once per frame: the next part when the wait is over or the speech has ended.
    void Update();
    // A click that skips the current part.
    void Advance() { NextPart(); }
    bool IsActive() const { return GetBool(TextActive); }
    const TTText& GetTextObject() const { return m_text; }
    const TStructure* GetStructure() const;
    // Stores the time the current part has been shown, less a pause for a menu.
    void PrepareForSave();
    const std::string& GetSpeechFile() const { return m_speechFile; }

protected:
    // The stop of this level alone, which a new start of the same text goes through: who
    // speaks the text is kept.
    void StopText();
    // While a menu is shown the text waits; the time of the pause does not count.
    virtual bool IsPaused() const { return false; }
    // Time spent in the current pause for a menu; 0 while not paused.
    virtual int32_t PausedTime() const { return 0; }
    // The speech of the current language, for a text that goes on from a savegame.
    void TakeSpeechFile();

    TStopWatch m_stopWatch;

private:
    int64_t Scaled(int64_t milliseconds) const;
    bool AskSoundDisabled() const;
    void PlaySpeech();
    // A "<pa>" without a speech that plays: a warning unless the speech was turned off.
    void WarnNoSpeech() const;
    void StoreTime(int64_t milliseconds);

    TTText m_text;
    std::string m_speechFile;
    bool m_speechExists = false;
    bool m_speechSuppressed = false;
    bool m_autoContinue = false;
    TSignalSlot* m_sound = nullptr;
};
