/*
 * Keeps the list of loaded sounds and carries out playing, stopping, pausing, volumes and fades on
 * it. Calls from outside take m_lock, through LockAndReap where ended sounds should go first, and
 * the helpers that touch the list expect it to be held. A fade takes several calls: Play, Keep and
 * FadeOut mark the items, StartFade sets the kind and the clock, and repeated UpdateFade calls
 * move the volumes until the time is up, unless FinishFade ends it at once.
 */
#include "mmedialib/sound/sound_base.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/log.h"
#include "base/text.h"

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The fades whose fade-in items rise from silence once started.
bool FadeRaisesFromSilence(int fadeKind) {
    // For the other kinds the items start at full volume, which ResetFadeStates applies straight
    // after they are started.
    return fadeKind == eSoundFadeIn || fadeKind == eSoundFadeInAndOut ||
           fadeKind == eSoundFadeToNew;
}

}  // namespace

TSoundBase::TSoundBase() = default;

TSoundBase::~TSoundBase() = default;

// Dump uses these names both for the running fade and for an item's own fade state. An unknown
// value gives an empty string.
std::string TSoundBase::FadeKindName(int value) {
    switch (value) {
        case 0: return "No Fade";
        case 1: return "Fade In";
        case 2: return "Fade Out";
        case 3: return "Fade InAndOut";
        case 4: return "Fade To New";
        case 10: return "Keep";
        default: return {};
    }
}

// The caller must hold the returned lock for as long as it uses the list or an item pointer. The
// mutex is not recursive, so a method holding it must not call another one that takes it.
std::unique_lock<std::mutex> TSoundBase::LockAndReap() {
    std::unique_lock<std::mutex> lock(m_lock);
    ReapEnded();
    return lock;
}

void TSoundBase::ReapEnded() {
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (!(*it)->keep && (*it)->HasEnded()) {
            // Remove returns the item that follows, so the iterator is advanced only when nothing
            // was removed.
            it = Remove(it);
        } else {
            ++it;
        }
    }
}

// The function runs with the lock held, so it must not call back into methods that take it.
// Nothing is reaped here, so it may also meet items that have ended or are stopped.
void TSoundBase::ForEachItem(const std::function<void(TSoundItem&)>& f) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& item : m_items) f(*item);
}

// Compares the cut name without regard to case and passes over stopped items. If a sound was
// started twice, the earlier item in the list is the one found.
TSoundItem* TSoundBase::Find(const std::string& name) {
    std::string cut = CutName(name);
    for (auto& item : m_items) {
        if (!item->stopped && Text::EqualsNoCase(item->name, cut)) return item.get();
    }
    return nullptr;
}

// A kept item that was stopped or ran to its end waits here to be played again; reusing
// the one that ended keeps repeated plays from loading the sound again and again.
TSoundItem* TSoundBase::FindReusableItem(const std::string& name) {
    for (auto& item : m_items) {
        // The name must already be cut, and here its case has to match, unlike in Find.
        if (item->name == name && (item->stopped || item->HasEnded())) return item.get();
    }
    return nullptr;
}

TSoundBase::TItems::iterator TSoundBase::Remove(TItems::iterator it) {
    // The music pointer is cleared before the item is destroyed, or it would be left dangling.
    if (it->get() == m_musicItem) {
        m_musicItem = nullptr;
        ForgetCurrentMusic();
    }
    (*it)->Stop();
    return m_items.erase(it);
}

void TSoundBase::RemoveItem(TSoundItem* item) {
    // Looked up by address because several items may share a name. A pointer not in the list is
    // ignored.
    auto it = std::find_if(m_items.begin(), m_items.end(),
                           [item](const auto& entry) { return entry.get() == item; });
    if (it != m_items.end()) Remove(it);
}

// Restarts a kept item that was stopped or has ended, or else opens a new one. A sound still
// playing is not reused, so playing it again adds a second item beside it. False means that there
// is no device or that the file could not be opened.
bool TSoundBase::Play(const std::string& name, int volume, int pan, bool loop, bool keep,
                      bool fadeIn, int kind) {
    auto lock = LockAndReap();
    if (!HasDevice()) return false;
    std::string cut = CutName(name);
    TSoundItem* item = keep ? FindReusableItem(cut) : nullptr;
    std::unique_ptr<TSoundItem> created;
    if (!item) {
        // Opening a kept sound decodes it whole, which may take long: meanwhile the feeder
        // must go on refilling the streams. Only this thread changes the list, so it is the
        // same list afterwards.
        lock.unlock();
        created = OpenItem(name, keep);
        lock.lock();
        if (!created) {
            LogError("Failed to open soundfile '%s'. Audio format is probably not supported or "
                     "file is corrupt.",
                     cut);
            return false;
        }
        item = created.get();
    }
    volume = std::clamp(volume, 0, 100);
    pan = std::clamp(pan, -100, 100);
    // A reused item still carries the settings of its last run, so they are all set again and it
    // is rewound.
    item->keep = keep;
    item->paused = false;
    item->stopped = false;
    item->name = cut;
    item->volume = volume;
    item->kind = kind;
    // `volume` keeps what was asked for and effectiveVolume the scaled value as a fraction, 37
    // becoming 0.37. SetKindVolumes works the second out again from the first.
    item->effectiveVolume = float(ScaleVolume(volume, kind)) / 100.0f;
    item->pan = float(pan) / 100.0f;
    item->SetRepeat(loop);
    item->ApplyPan();
    item->SetPosition(0);
    // An item that is to fade in is not started here: it waits, muted, until StartFadeIns plays
    // it.
    if (fadeIn) {
        item->fadeState = eItemFadeIn;
        item->waitingForFade = true;
        item->Mute();
    } else {
        item->fadeState = eItemFadeNone;
        item->waitingForFade = false;
        if (m_muted) {
            item->Mute();
        } else {
            item->ApplyVolume();
        }
        item->Play();
    }
    // Added only when fully set up. Moving the owning pointer does not move the item, so `item`
    // stays valid for the line below.
    if (created) m_items.push_back(std::move(created));
    if (kind == eSoundMusic) m_musicItem = item;
    return true;
}

void TSoundBase::Stop(const std::string& name) {
    auto lock = LockAndReap();
    TSoundItem* item = Find(name);
    if (!item) return;
    // A kept sound stays loaded but marked as stopped, which hides it from Find and lets Play
    // reuse it. Any other sound is removed from the list.
    if (item->keep) {
        item->Stop();
        item->stopped = true;
    } else {
        RemoveItem(item);
    }
}

// Kept sounds go as well. Nothing needs reaping first, as the whole list is emptied.
void TSoundBase::ReleaseAll() {
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto it = m_items.begin(); it != m_items.end();) it = Remove(it);
    ForgetCurrentMusic();
}

// Muting neither stops nor pauses an item and leaves effectiveVolume alone. Volume changes made
// meanwhile are stored there, so unmuting applies the latest value.
void TSoundBase::SetMuted(bool muted) {
    auto lock = LockAndReap();
    m_muted = muted;
    for (auto& item : m_items) {
        if (muted) {
            item->Mute();
        } else {
            item->ApplyVolume();
        }
    }
}

void TSoundBase::PauseAll() {
    auto lock = LockAndReap();
    for (auto& item : m_items) {
        if (item->paused) continue;
        // This mark is separate from `stopped`: a paused sound can still be found by name. A kept
        // item that is stopped gets it too, but ResumeAll then clears it without playing the item.
        item->paused = true;
        item->Stop();
    }
}

// A sound waiting for its fade-in stays waiting: started now, it would run silently from
// its start until the fade raised it.
void TSoundBase::ResumeAll() {
    auto lock = LockAndReap();
    for (auto& item : m_items) {
        if (!item->paused) continue;
        item->paused = false;
        if (item->stopped || item->waitingForFade) continue;
        if (m_muted) item->Mute();
        item->Play();
    }
}

bool TSoundBase::IsPlaying(const std::string& name) {
    auto lock = LockAndReap();
    TSoundItem* item = Find(name);
    if (!item || item->paused || item->stopped) return false;
    return item->IsPlaying();
}

bool TSoundBase::IsSeekable(const std::string& name) {
    auto lock = LockAndReap();
    TSoundItem* item = Find(name);
    return item && item->IsSeekable();
}

// The kind given here only scales the volume. The item's own kind, which SetKindVolumes goes by,
// stays as Play set it.
void TSoundBase::SetVolumePan(const std::string& name, int volume, int pan, int kind) {
    auto lock = LockAndReap();
    ApplyItemVolume(Find(name), volume, pan, kind);
}

// Must be called with the lock held. Null is accepted, so the result of Find can be passed
// straight in. While muted, the new volume is stored but not heard.
void TSoundBase::ApplyItemVolume(TSoundItem* item, int volume, int pan, int kind) {
    if (!item) return;
    volume = std::clamp(volume, 0, 100);
    pan = std::clamp(pan, -100, 100);
    item->volume = volume;
    item->effectiveVolume = float(ScaleVolume(volume, kind)) / 100.0f;
    item->pan = float(pan) / 100.0f;
    if (m_muted) {
        item->Mute();
    } else {
        item->ApplyVolume();
    }
    item->ApplyPan();
}

void TSoundBase::SetPosition(const std::string& name, int position) {
    auto lock = LockAndReap();
    if (TSoundItem* item = Find(name)) item->SetPosition(position);
}

// Protects the sound from a StartFade that fades everything out, since that marks only items
// without a fade state. It has to come before that call, and the mark goes when the fade ends.
void TSoundBase::Keep(const std::string& name) {
    auto lock = LockAndReap();
    if (TSoundItem* item = Find(name)) item->fadeState = eItemFadeKeep;
}

// Only marks the item; the volume falls in later UpdateFade calls. A sound already marked to fade
// in or to be kept is left as it is.
void TSoundBase::FadeOut(const std::string& name) {
    auto lock = LockAndReap();
    TSoundItem* item = Find(name);
    if (item && item->fadeState == eItemFadeNone) item->fadeState = eItemFadeOut;
}

void TSoundBase::SetKindVolumes(int music, int sound, int speech) {
    auto lock = LockAndReap();
    for (auto& item : m_items) {
        int value = -1;
        switch (item->kind) {
            case eSoundMusic: value = music; break;
            case eSoundEffect:
            case eSoundKept: value = sound; break;
            case eSoundSpeech: value = speech; break;
            default: break;
        }
        // A volume of -1 leaves that kind alone, and so do kinds not listed above. Other negative
        // values are clamped to 0.
        if (value == -1) continue;
        value = std::clamp(value, 0, 100);
        // The division is done in whole numbers: a kind volume of 50 and an item volume of 75 give
        // 37, so 0.37. While muted the result is only stored.
        item->effectiveVolume = float(value * item->volume / 100) / 100.0f;
        if (!m_muted) item->ApplyVolume();
    }
}

// Kept items are removed too, so such a sound must be opened again to be played.
void TSoundBase::DeleteFadedOut() {
    for (auto it = m_items.begin(); it != m_items.end();) {
        if ((*it)->fadeState == eItemFadeOut) {
            it = Remove(it);
        } else {
            ++it;
        }
    }
}

// The items keep their fade-in state, as UpdateFade raises them by it and ResetFadeStates needs it
// to set their final volume.
void TSoundBase::StartFadeIns() {
    for (auto& item : m_items) {
        if (item->fadeState != eItemFadeIn) continue;
        // A waiting item may have been given its volume by SetMuted or SetVolumePan since Play
        // muted it, so it is silenced again before it starts.
        if (item->waitingForFade && (m_muted || FadeRaisesFromSilence(m_fadeKind))) item->Mute();
        item->waitingForFade = false;
        item->Play();
    }
}

// Must run after StartFadeIns, which picks its items by the state cleared here. Items marked to
// fade out are not touched, so callers delete them first.
void TSoundBase::ResetFadeStates() {
    for (auto& item : m_items) {
        if (item->fadeState == eItemFadeIn && !m_muted) item->ApplyVolume();
        if (item->fadeState == eItemFadeIn || item->fadeState == eItemFadeKeep) {
            item->fadeState = eItemFadeNone;
        }
    }
    m_fadeKind = eSoundFadeNo;
}

void TSoundBase::StartFade(int fadeKind, int durationMs, bool fadeOutAll) {
    auto lock = LockAndReap();
    // An unknown kind would never end; it switches at once like no fade.
    if (fadeKind < eSoundFadeNo || fadeKind > eSoundFadeToNew) fadeKind = eSoundFadeNo;
    m_fadeKind = fadeKind;
    // Fading out and then in uses the duration twice, once for each half: 1000 ms become 500 of
    // lowering and 500 of raising.
    m_fadeDuration = float(fadeKind == eSoundFadeInAndOut ? durationMs / 2 : durationMs);
    if (fadeOutAll) {
        for (auto& item : m_items) {
            // Sounds marked to fade in or to be kept are spared.
            if (item->fadeState == eItemFadeNone) item->fadeState = eItemFadeOut;
        }
    }
    // These kinds have no lowering phase, so the outgoing sounds go at once.
    if (fadeKind == eSoundFadeNo || fadeKind == eSoundFadeIn) DeleteFadedOut();
    // With the two remaining kinds, the new sounds wait until the old ones have gone.
    if (fadeKind == eSoundFadeNo || fadeKind == eSoundFadeIn || fadeKind == eSoundFadeToNew) {
        StartFadeIns();
    }
    if (fadeKind == eSoundFadeNo) ResetFadeStates();
    m_fadeWatch.Restart();
}

void TSoundBase::UpdateFade(bool finishNow) {
    auto lock = LockAndReap();
    if (m_fadeKind == eSoundFadeNo) return;
    float elapsed = float(m_fadeWatch.GetElapsed());
    // A duration of 0 ends here on the first update, so the division below is not reached with it.
    if (elapsed >= m_fadeDuration || finishNow) {
        DeleteFadedOut();
        switch (m_fadeKind) {
            case eSoundFadeInAndOut:
                // The lowering half is over and the same m_fadeDuration now times the raising one.
                // The new sounds must start before the kind changes and the watch restarts.
                // finishNow therefore ends only the half under way, and the fade-in still follows.
                StartFadeIns();
                m_fadeKind = eSoundFadeIn;
                m_fadeWatch.Restart();
                break;
            case eSoundFadeOut:
                // The old sounds are gone, so the waiting ones start now, at full volume once the
                // states are reset.
                StartFadeIns();
                ResetFadeStates();
                break;
            // The new sounds have been playing since the fade began and only need their full
            // volume.
            default: ResetFadeStates(); break;
        }
        return;
    }
    // Placed after the check for the end, so that a fade still runs out on time while muted, with
    // no volume made audible.
    if (m_muted) return;
    // A quarter of the way through, outgoing sounds are at 0.75 of their volume and incoming ones
    // at 0.25. Only a fade to new does both at once; fading out and in reaches its raising half as
    // a plain fade-in.
    float progress = elapsed / m_fadeDuration;
    bool lowers = m_fadeKind != eSoundFadeIn;
    bool raises = m_fadeKind == eSoundFadeIn || m_fadeKind == eSoundFadeToNew;
    for (auto& item : m_items) {
        if (item->fadeState == eItemFadeOut && lowers) item->ApplyVolumeScaled(1.0f - progress);
        if (item->fadeState == eItemFadeIn && raises) item->ApplyVolumeScaled(progress);
    }
}

// Ends the whole fade in one call, including both halves of a fade out and in, where UpdateFade
// would go on to the second half.
void TSoundBase::FinishFade() {
    auto lock = LockAndReap();
    if (m_fadeKind == eSoundFadeNo) return;
    DeleteFadedOut();
    // In a plain fade-in the new sounds are already playing, so they need no start.
    if (m_fadeKind == eSoundFadeOut || m_fadeKind == eSoundFadeInAndOut ||
        m_fadeKind == eSoundFadeToNew) {
        StartFadeIns();
    }
    ResetFadeStates();
}

void TSoundBase::Dump(std::vector<std::string>& lines) {
    auto lock = LockAndReap();
    if (m_items.empty()) {
        lines.push_back("No Loaded Sounds");
        return;
    }
    if (m_fadeKind != eSoundFadeNo) {
        lines.push_back("Current Sound Fade: " + FadeKindName(m_fadeKind));
        lines.push_back("");
    }
    lines.push_back("Loaded Sounds:");
    for (const auto& item : m_items) {
        lines.push_back("Sound File: " + item->name);
        lines.push_back(fmt::format("Volume: {}, Balance: {}", item->GetVolumePercent(),
                                    item->GetPanPercent()));
        // Streamed is told from the keep flag: a kept sound is decoded whole, any other counts as
        // streamed.
        lines.push_back(fmt::format("Paused: {}, Streamed: {}, Stopped: {}",
                                    TrueFalse(item->paused), TrueFalse(!item->keep),
                                    TrueFalse(item->stopped)));
        lines.push_back("Sound Fade: " + FadeKindName(item->fadeState));
        lines.push_back("");
    }
}
