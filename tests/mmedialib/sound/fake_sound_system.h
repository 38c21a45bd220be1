#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "mmedialib/sound/sound_base.h"

// An item whose stream only records what it was told.
class TFakeSoundItem : public TSoundItem {
public:
    ~TFakeSoundItem() override {
        if (onDestroy) onDestroy();
    }
    void Play() override {
        if (!playing) ++starts;
        playing = true;
        started = true;
        ended = false;
    }
    void Stop() override { playing = false; }
    void SetPosition(int frame) override { position = frame; }
    void SetRepeat(bool value) override { repeat = value; }
    bool IsPlaying() const override { return playing; }
    bool IsSeekable() const override { return true; }
    bool HasEnded() const override { return ended; }

    // Ends the stream as if it ran out.
    void End() {
        playing = false;
        ended = true;
    }

    float gain = -1.0f;
    float balance = 0.0f;
    bool playing = false;
    bool started = false;
    bool ended = false;
    bool repeat = false;
    int starts = 0;
    int position = -1;
    std::function<void()> onDestroy;

protected:
    void SetStreamVolume(float value) override { gain = value; }
    void SetStreamPan(float value) override { balance = value; }
};

// The sound system's logic over fake items. Every item opened is listed in opened; the
// living ones are in items by path (the last opened of a path), so tests can look at the
// streams the system holds and see when they go.
class TFakeSoundSystem : public TSoundBase {
public:
    explicit TFakeSoundSystem(bool device = true) : m_device(device) {}
    ~TFakeSoundSystem() override { ReleaseAll(); }

    TFakeSoundItem* Item(const std::string& path) {
        auto it = items.find(path);
        return it == items.end() ? nullptr : it->second;
    }

    // Visits the items under the lock, as the back end's feeder thread does.
    void Feed(const std::function<void(TSoundItem&)>& f) { ForEachItem(f); }

    std::set<std::string> unreadable;
    // Runs inside every opening of an item.
    std::function<void()> whileOpening;
    std::vector<std::string> opened;
    std::map<std::string, TFakeSoundItem*> items;

protected:
    bool HasDevice() const override { return m_device; }
    std::unique_ptr<TSoundItem> OpenItem(const std::string& path, bool keep) override {
        if (whileOpening) whileOpening();
        if (unreadable.count(path)) return nullptr;
        auto item = std::make_unique<TFakeSoundItem>();
        opened.push_back(path + (keep ? " kept" : " streamed"));
        TFakeSoundItem* raw = item.get();
        items[path] = raw;
        item->onDestroy = [this, path, raw] {
            auto it = items.find(path);
            if (it != items.end() && it->second == raw) items.erase(it);
        };
        return item;
    }

private:
    bool m_device;
};
