#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/random_generator.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"
#include "scene/animations/g_animation.h"
#include "scene/animations/running_animations.h"
#include "scene/scene_fixture.h"
#include "support/recording_sound_interface.h"

// A scene whose objects own animations of frames without picture files (their timing needs
// no pixels), on the manual clock, with a recording sound system. The running-animation
// list is emptied before and after each test.
class TAnimationFixture {
public:
    TAnimationFixture() {
        DeleteRunningAnimations();
        TRandomGenerator::Game().Seed(7);
        m_scene.Control().sound = &m_sound;
        m_object = m_scene.AddObject("Owner", {0, 0}, 10, 0);
    }
    ~TAnimationFixture() { DeleteRunningAnimations(); }

    // An animation of the object with one frame per pause given (the frame's own pause),
    // each frame played for the animation's pause unless individual pauses are asked for.
    TQuorvellanObject AddAnimation(const std::vector<int>& framePauses, int pause, int loops,
                                   const TQuorvellanObject& owner, int field) {
        TQuorvellanObject animation = m_scene.Db().Create(eAnimations, owner, field);
        animation.SetName("Animation " + std::to_string(++m_count));
        std::vector<TSprite> sprites;
        for (int framePause : framePauses) {
            TSprite sprite;
            sprite.SetPause(framePause);
            sprites.push_back(sprite);
        }
        animation.SetSprites(AnimationSprites, sprites, eWriteQuiet);
        animation.SetInt(AnimationPause, pause, eWriteQuiet);
        animation.SetInt(AnimationNumberOfLoops, loops, eWriteQuiet);
        return animation;
    }
    TQuorvellanObject AddAnimation(int frames, int pause, int loops) {
        return AddAnimation(std::vector<int>(size_t(frames), -1), pause, loops, m_object,
                            ObjectAnimations);
    }

    // The frame shown now ("-" for none), or "x" when the animation is no longer running.
    std::string Shown(const TQuorvellanObject& animation) {
        const TGAnimation* running = FindRunningAnimation(animation);
        if (!running) return "x";
        if (!running->GetCurrentPicture()) return "-";
        return std::to_string(running->GetFrameIndex());
    }

    // Advances the clock to each time and updates the list there; the frames shown then.
    std::string Trace(const TQuorvellanObject& animation, const std::vector<int>& times) {
        std::string trace;
        for (int time : times) {
            Clock().Advance(time - m_now);
            m_now = time;
            UpdateRunningAnimations();
            trace += (trace.empty() ? "" : " ") + Shown(animation);
        }
        return trace;
    }

    TSceneFixture& Scene() { return m_scene; }
    TManualClock& Clock() { return m_scene.Clock(); }
    TRecordingSoundInterface& Sound() { return m_sound; }
    const TQuorvellanObject& Object() const { return m_object; }

private:
    TSceneFixture m_scene;
    TRecordingSoundInterface m_sound;
    TQuorvellanObject m_object;
    int m_count = 0;
    int m_now = 0;
};
