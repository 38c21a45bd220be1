#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/random_generator.h"
#include "graphics/fake_renderer.h"
#include "graphics/pictures/picture_io.h"
#include "support/temp_directory.h"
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

    // A frame picture written for the test: its left half red, its right half blue, so that
    // a mirrored frame shows blue on the left.
    struct TFrame {
        int width = 4;
        int height = 4;
        TPoint position{};
        bool mirrored = false;
    };
    TQuorvellanObject AddPictureAnimation(const std::vector<TFrame>& frames, int pause, int loops) {
        TQuorvellanObject animation = AddAnimation(std::vector<int>(frames.size(), -1), pause,
                                                   loops, m_object, ObjectAnimations);
        std::vector<TSprite> sprites;
        for (const TFrame& frame : frames) {
            TSprite sprite;
            sprite.SetPath(WritePicture(frame.width, frame.height));
            sprite.SetPosition(frame.position, 100);
            sprite.SetMirrored(frame.mirrored);
            sprite.SetTransparency(eTransparencyNone, 0);
            sprites.push_back(sprite);
        }
        animation.SetSprites(AnimationSprites, sprites, eWriteQuiet);
        return animation;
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
    std::string WritePicture(int width, int height) {
        const std::string path =
            m_pictures.File("frame" + std::to_string(++m_pictureCount) + ".png");
        auto pixels = std::make_unique<uint8_t[]>(size_t(width) * height * 3);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint8_t* pixel = &pixels[(size_t(y) * width + x) * 3];
                const bool left = x < width / 2;
                pixel[0] = left ? 255 : 0;
                pixel[2] = left ? 0 : 255;
            }
        }
        TPictureIO picture;
        picture.SetPixels(std::move(pixels), width, height, false, true, false);
        picture.SavePNG(path);
        return path;
    }

    TTempDirectory m_pictures;
    int m_pictureCount = 0;
    TSceneFixture m_scene;
    TRecordingSoundInterface m_sound;
    TQuorvellanObject m_object;
    int m_count = 0;
    int m_now = 0;
};
