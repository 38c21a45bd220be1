#pragma once

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "mmedialib/sound/sound_interface.h"
#include "mmedialib/sound/sound_item.h"

// The sound system's logic over a list of items, whatever plays them: playing, stopping,
// keeping, pausing, muting, volumes and the timed fades between sounds. A back end opens
// the items.
//
// One lock guards the item list; every operation holds it for its whole run, except while
// Play opens a new item, which touches no item of the list. Items that
// ended by themselves are removed on the main thread, at the next operation, so no library
// thread ever takes the lock.
class TSoundBase : public TSoundInterface {
public:
    ~TSoundBase() override;

    void SetMuted(bool muted) override;
    bool IsSeekable(const std::string& name) override;
    void ResumeAll() override;
    void PauseAll() override;
    void ReleaseAll() override;
    bool Play(const std::string& name, int volume, int pan, bool loop, bool keep, bool fadeIn,
              int kind) override;
    void Stop(const std::string& name) override;
    void SetVolumePan(const std::string& name, int volume, int pan, int kind) override;
    void SetPosition(const std::string& name, int position) override;
    bool IsPlaying(const std::string& name) override;
    void FinishFade() override;
    void StartFade(int fadeKind, int durationMs, bool fadeOutAll) override;
    void UpdateFade(bool finishNow) override;
    void Dump(std::vector<std::string>& lines) override;
    void Keep(const std::string& name) override;
    void FadeOut(const std::string& name) override;
    void SetKindVolumes(int music, int sound, int speech) override;

    // The name of a fade kind or of an item's fade state; empty for any other value.
    static std::string FadeKindName(int value);

protected:
    TSoundBase();

    virtual bool HasDevice() const = 0;
    // A new item playing the file or container entry; null when it cannot be read or
    // decoded. Kept items may be decoded whole; the others stream.
    virtual std::unique_ptr<TSoundItem> OpenItem(const std::string& path, bool keep) = 0;

    // Runs f on every item under the lock (the back end's feeder).
    void ForEachItem(const std::function<void(TSoundItem&)>& f);

private:
    using TItems = std::list<std::unique_ptr<TSoundItem>>;

    std::unique_lock<std::mutex> LockAndReap();
    void ReapEnded();
    TSoundItem* Find(const std::string& name);
    TSoundItem* FindReusableItem(const std::string& name);
    TItems::iterator Remove(TItems::iterator it);
    void RemoveItem(TSoundItem* item);
    void ApplyItemVolume(TSoundItem* item, int volume, int pan, int kind);
    void DeleteFadedOut();
    void StartFadeIns();
    void ResetFadeStates();

    std::mutex m_lock;
    TItems m_items;
    // The item of the current music, so the music is forgotten when the item goes.
    TSoundItem* m_musicItem = nullptr;
};
