#pragma once

#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "mmedialib/sound/sound_interface.h"

// A sound system that plays nothing and records every call of the concrete operations as
// one line, e.g. "Play a.ogg volume=80 pan=0 loop=1 keep=0 fadeIn=1 kind=0" or
// "Stop a.ogg". The interface's own logic (music hand-over, volumes, signals) is the real
// one. Play succeeds unless the name is in failingNames; IsPlaying answers from playingNames.
class TRecordingSoundInterface : public TSoundInterface {
public:
    std::vector<std::string> calls;
    std::set<std::string> failingNames;
    std::set<std::string> playingNames;
    std::vector<std::string> dumpLines;

    // The calls so far, forgotten.
    std::vector<std::string> TakeCalls() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

    void SetMuted(bool muted) override {
        m_muted = muted;
        Record(fmt::format("SetMuted {}", int(muted)));
    }
    bool IsSeekable(const std::string& name) override {
        Record("IsSeekable " + name);
        return false;
    }
    void ResumeAll() override { Record("ResumeAll"); }
    void PauseAll() override { Record("PauseAll"); }
    void ReleaseAll() override { Record("ReleaseAll"); }
    bool Play(const std::string& name, int volume, int pan, bool loop, bool keep, bool fadeIn,
              int kind) override {
        Record(fmt::format("Play {} volume={} pan={} loop={} keep={} fadeIn={} kind={}", name,
                           volume, pan, int(loop), int(keep), int(fadeIn), kind));
        return failingNames.count(name) == 0;
    }
    void Stop(const std::string& name) override { Record("Stop " + name); }
    void SetVolumePan(const std::string& name, int volume, int pan, int kind) override {
        Record(fmt::format("SetVolumePan {} volume={} pan={} kind={}", name, volume, pan, kind));
    }
    void SetPosition(const std::string& name, int position) override {
        Record(fmt::format("SetPosition {} {}", name, position));
    }
    bool IsPlaying(const std::string& name) override {
        Record("IsPlaying " + name);
        return playingNames.count(name) != 0;
    }
    void FinishFade() override { Record("FinishFade"); }
    void StartFade(int fadeKind, int durationMs, bool fadeOutAll) override {
        Record(fmt::format("StartFade {} {} {}", fadeKind, durationMs, int(fadeOutAll)));
    }
    void UpdateFade(bool finishNow) override {
        Record(fmt::format("UpdateFade {}", int(finishNow)));
    }
    void Dump(std::vector<std::string>& lines) override {
        Record("Dump");
        lines.insert(lines.end(), dumpLines.begin(), dumpLines.end());
    }
    void Keep(const std::string& name) override { Record("Keep " + name); }
    void FadeOut(const std::string& name) override { Record("FadeOut " + name); }
    void SetKindVolumes(int music, int sound, int speech) override {
        Record(fmt::format("SetKindVolumes {} {} {}", music, sound, speech));
    }

private:
    void Record(std::string call) { calls.push_back(std::move(call)); }
};
