/*
 * Runs a text part by part, in time with its speech. Start takes text and speech file of the
 * current language, fills in the value tags and lets NextPart cut off the first part at its pause
 * tag; Update moves on when the part's time is up or the speech has ended. Progress is kept in the
 * fields of the ActiveTexts object, so that a savegame can hold it, and PrepareForSave adds the
 * elapsed time. The sound is reached only by signals, and a text also runs without it.
 */
#include "scene/texts/s_text.h"

#include <algorithm>
#include <limits>

#include "base/log.h"
#include "base/signal_slot.h"
#include "base/sound_signals.h"
#include "base/text.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/database/quorvellan.h"
#include "model/files/container_registry.h"
#include "model/core/data_group.h"
#include "model/files/file.h"
#include "scene/texts/pause_tag.h"
#include "scene/texts/text_tags.h"

namespace {

constexpr int64_t kMsPerCharacter = 130;

int64_t Characters(std::string_view text) {
    // Counts code points, not bytes, so that a letter of several bytes does not lengthen the wait.
    return static_cast<int64_t>(Text::CodePointCount(text));
}

bool SpeechFileExists(const std::string& path) {
    if (path.empty()) return false;
    TFile file;
    // Opening is the test, because the speech may be an entry of a container, which a plain file
    // check would not find.
    return Containers().OpenFileOrEntry(file, path);
}

// The TextLanguages object of the current language; empty when the text has none.
TQuorvellanObject CurrentLanguageEntry(const TTText& text) {
    TQuorvellanObjectList entries;
    if (text.IsEmpty() || !text.GetLinks(TextAll, 0, entries)) return {};
    for (size_t i = 0; i < entries.Count(); ++i) {
        TQuorvellanObject language = entries[i].GetLink(TextLanguageLanguage);
        if (!language.IsEmpty() && language.GetId().objectId == GetCurrentLanguageId())
            return entries[i];
    }
    return {};
}

}  // namespace

TSText::TSText(const TQuorvellanObject& activeText, const TQuorvellanObject& text,
               TSignalSlot* sound, bool autoContinue)
    : TQuorvellanObject(activeText), m_text(text), m_autoContinue(autoContinue), m_sound(sound) {}

TSText::~TSText() {
    // Only the sound needs stopping here. The fields are left as they are, and a virtual Stop
    // would no longer reach a derived class.
    if (!m_speechFile.empty() && m_sound) {
        TSignalMessage reply;
        m_sound->OnSignal(MakeSoundSignal(eSignalSoundStop, m_speechFile), reply);
    }
}

const TStructure* TSText::GetStructure() const {
    const TDataGroup* data = GetDataGroup();
    return data ? &data->GetStructure() : nullptr;
}

void TSText::SetText(const TQuorvellanObject& text) {
    m_text = TTText(text);
    Start(GetModel() ? GetModel()->GetGameObject().GetInt(GameTextOutput) : 0);
}

void TSText::Stop() { StopText(); }

// Kept apart from the virtual Stop, so that Start can clear the old text without what derived
// classes add to Stop, such as letting go of the speaker.
void TSText::StopText() {
    if (!m_speechFile.empty()) {
        if (m_sound) {
            TSignalMessage reply;
            m_sound->OnSignal(MakeSoundSignal(eSignalSoundStop, m_speechFile), reply);
        }
        // With the path cleared, neither a second stop nor the destructor sends the stop signal
        // again.
        m_speechFile.clear();
    }
    m_speechExists = false;
    m_speechSuppressed = false;
    if (IsEmpty()) return;
    SetString(TextRemainingText, "", eWriteQuiet);
    SetString(TextCurrentText, "", eWriteQuiet);
    SetInt(TextTimeToWait, 0, eWriteQuiet);
    SetBool(TextWaitForAudio, false, eWriteQuiet);
    SetBool(TextActive, false, eWriteQuiet);
}

void TSText::Start(int output) {
    StopText();
    if (IsEmpty()) return;
    // Set before NextPart, which may end the text at once; set afterwards, it would make an ended
    // text active again.
    SetBool(TextActive, true, eWriteQuiet);
    const TQuorvellanObject entry = CurrentLanguageEntry(m_text);
    std::string text = entry.IsEmpty() ? std::string() : entry.GetString(TextLanguageText);
    m_speechFile = entry.IsEmpty() ? std::string() : entry.GetPath(TextLanguageSound);
    const bool soundDisabled = AskSoundDisabled();
    // With speech alone nothing is shown and only the audio is waited for. When it ends, NextPart
    // finds no text left and stops. If the sound is disabled, the text is shown instead.
    if (output == eTextOutputSpeechOnly && !soundDisabled) {
        SetString(TextRemainingText, "", eWriteQuiet);
        SetString(TextCurrentText, "", eWriteQuiet);
        SetBool(TextWaitForAudio, true, eWriteQuiet);
        SetInt(TextTimeToWait, -1, eWriteQuiet);
        m_speechExists = SpeechFileExists(m_speechFile);
        PlaySpeech();
        return;
    }
    if (output == eTextOutputTextOnly || soundDisabled) {
        m_speechFile.clear();
        // Tells WarnNoSpeech that the speech is left out on purpose, so that "<pa>" tags cause no
        // warnings.
        m_speechSuppressed = true;
    }
    // Must be known before NextPart, which chooses by it between waiting for the audio and waiting
    // for a time.
    m_speechExists = SpeechFileExists(m_speechFile);
    // ReplaceValueTags works on the text itself, so the warning needs a copy of what it was
    // before.
    const std::string prepared = text;
    switch (TextTags::ReplaceValueTags(text, *GetModel())) {
        case TextTags::eValueTagsReplaced: break;
        case TextTags::eValueTagInvalid:
            LogWarning("Invalid tag in text: '%s'", prepared);
            Stop();
            return;
        case TextTags::eValueTagsEndless:
            Stop();
            return;
    }
    SetString(TextRemainingText, text, eWriteQuiet);
    NextPart();
    // Comes after NextPart: if that has ended the text, the speech file is cleared and nothing is
    // played.
    PlaySpeech();
}

bool TSText::AskSoundDisabled() const {
    if (!m_sound) return false;
    TSignalMessage reply;
    m_sound->OnSignal(MakeSoundSignal(eSignalSoundIsDisabled), reply);
    // No sound object or a reply of another type counts as sound enabled.
    return reply.type == eSignalSoundIsDisabled && reply.value1 == 1;
}

void TSText::PlaySpeech() {
    if (!m_speechExists || !m_sound || m_speechFile.empty()) return;
    TSignalMessage volume;
    m_sound->OnSignal(MakeSoundSignal(eSignalSoundSpeechVolume), volume);
    // Without an answer about the volume the speech is not played.
    if (volume.type != eSignalSoundSpeechVolume) return;
    TSignalMessage reply;
    m_sound->OnSignal(MakePlaySoundSignal(m_speechFile, volume.value1, 0, false, 2), reply);
}

int64_t TSText::Scaled(int64_t milliseconds) const {
    const int32_t speed = GetModel() ? GetModel()->GetGameObject().GetInt(GameTextSpeed) : 100;
    // The speed is in percent: 200 turns 1300 ms into 650, 50 turns it into 2600. Zero or less
    // leaves the time unchanged, which also avoids dividing by zero.
    if (speed <= 0 || speed == 100) return milliseconds;
    return static_cast<int64_t>(100.0 / speed * static_cast<double>(milliseconds));
}

// A wait longer than the field holds lasts as long as it can.
void TSText::StoreTime(int64_t milliseconds) {
    const int64_t limit = std::numeric_limits<int32_t>::max();
    // The lower bound keeps -1, the mark for "no time limit". A wait of 3000000 s would be
    // 3000000000 ms and is stored as 2147483647.
    SetInt(TextTimeToWait, static_cast<int32_t>(std::clamp<int64_t>(milliseconds, -1, limit)),
           eWriteQuiet);
}

void TSText::NextPart() {
    if (IsEmpty()) return;
    SetBool(TextWaitForAudio, false, eWriteQuiet);
    const std::string remaining = GetString(TextRemainingText);
    const size_t k = remaining.find("<p");
    // -1 stands for no time limit: the part then waits for the audio if TextWaitForAudio is set,
    // otherwise until NextPart is called from elsewhere.
    int64_t wait = -1;
    std::string current;
    std::string rest;
    if (k == std::string::npos) {
        current = remaining;
        // Without automatic continuation the last part keeps the wait of -1 and stays until it is
        // dismissed.
        if (m_autoContinue) {
            if (m_speechExists) {
                if (!current.empty()) SetBool(TextWaitForAudio, true, eWriteQuiet);
            } else {
                // Ten characters stay for 1300 ms at normal speed.
                wait = Scaled(kMsPerCharacter * Characters(current));
            }
        }
        // The last part is timed from its own start, not from the click that showed it.
        m_stopWatch.Restart();
    } else {
        current = remaining.substr(0, k);
        // In "Hello<p2>World" the tag starts at 5 and closes at 8, so the body is the one
        // character at 7. "Hello" is shown for 2000 ms at normal speed, and "World" remains.
        const size_t close = remaining.find('>', k + 2);
        // A tag that is not closed gets the invalid kind and leaves through the switch, so the
        // position after ">" is used below only when there is one.
        const TPauseTag tag = close == std::string::npos
                                  ? TPauseTag{}
                                  : ParsePauseTag(std::string_view(remaining).substr(
                                        k + 2, close - k - 2));
        const int64_t length = Characters(current);
        switch (tag.kind) {
            case TPauseTag::eInvalid:
                LogWarning("Invalid tag in text: '%s'", TextTags::RestoreInserted(remaining));
                Stop();
                return;
            case TPauseTag::eClick: wait = -1; break;
            case TPauseTag::eLength: wait = Scaled(kMsPerCharacter * length); break;
            case TPauseTag::eTimed: wait = Scaled(tag.milliseconds); break;
            case TPauseTag::eAudio:
                // Without a speech file no end of audio would ever come, so the part's length sets
                // the time instead.
                if (m_speechExists) {
                    SetBool(TextWaitForAudio, true, eWriteQuiet);
                } else {
                    WarnNoSpeech();
                    wait = kMsPerCharacter * length;
                }
                break;
        }
        rest = remaining.substr(close + 1);
        m_stopWatch.Restart();
    }
    SetString(TextRemainingText, rest, eWriteQuiet);
    SetString(TextCurrentText, current, eWriteQuiet);
    StoreTime(wait);
    // The text ends once nothing is shown, left or awaited. An empty part with text after it still
    // runs: "<p1>World" shows nothing for a second, then "World".
    if (current.empty() && rest.empty() && !GetBool(TextWaitForAudio)) Stop();
}

void TSText::WarnNoSpeech() const {
    if (m_speechSuppressed) return;
    const TQuorvellanObject owner = GetLink(TextOwner);
    // An id of -1 in the warning means that the text has no owner.
    const int32_t ownerId = owner.IsEmpty() ? -1 : owner.GetId().objectId;
    const TQuorvellanObject entry = CurrentLanguageEntry(m_text);
    const std::string path = entry.IsEmpty() ? std::string() : entry.GetPath(TextLanguageSound);
    // Tells a speech file that is named but cannot be opened from an entry that names none.
    if (!path.empty()) {
        LogWarning("Speech file '%s' for text of '%s' (id: %d) does not exist.", path,
                   owner.GetName(), ownerId);
    } else {
        LogWarning("text of '%s' (id: %d) has a <pa> pause tag but no speech file.",
                   owner.GetName(), ownerId);
    }
}

void TSText::Update() {
    if (IsEmpty() || !IsActive() || IsPaused()) return;
    const int32_t wait = GetInt(TextTimeToWait);
    if (wait >= 0) {
        // A time limit decides alone; the audio is asked about only when the wait is -1.
        if (m_stopWatch.GetElapsed() >= wait) NextPart();
        return;
    }
    if (!GetBool(TextWaitForAudio) || !m_sound) return;
    TSignalMessage reply;
    m_sound->OnSignal(MakeSoundSignal(eSignalSoundIsPlaying, m_speechFile), reply);
    // Only a clear answer that the speech is no longer playing moves the text on; without such a
    // reply it stays.
    if (reply.type == eSignalSoundIsPlaying && reply.value1 == 0) NextPart();
}

void TSText::PrepareForSave() {
    if (IsEmpty()) return;
    // The time spent in a running pause is taken off: a watch at 5500 ms with 4000 ms paused saves
    // 1500.
    SetInt(TextTimeElapsed, m_stopWatch.GetElapsed() - PausedTime(), eWriteQuiet);
}

// For a restored text: finds the speech file again, so that later parts and Update can refer to
// it, but unlike Start plays nothing.
void TSText::TakeSpeechFile() {
    const TQuorvellanObject entry = CurrentLanguageEntry(m_text);
    m_speechFile = entry.IsEmpty() ? std::string() : entry.GetPath(TextLanguageSound);
    m_speechExists = SpeechFileExists(m_speechFile);
}
