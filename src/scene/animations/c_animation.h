#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "model/core/stop_watch.h"
#include "model/table_classes/tt_animation.h"

class TModel3DAnimation;
class TPictureIO;

// Replay orders of an animation (also script constants).
enum TAnimationReplay : int32_t {
    eReplayNormal = 0,
    eReplayReverse = 1,
    eReplayRandom = 2,
};

// Plays one data animation: its frame pictures, or one animation of the 3D model of the
// outfit it belongs to. Every piece of playback state lives in the active animation object
// this handle is attached to, so that a savegame keeps it; each write to it is quiet.
//
// The frame range is 1-based and inclusive: lo is the smaller of the first and the last
// frame, hi the last frame. The frame index is 0-based, -1 for none.
class TCAnimation : public TSAnimation {
public:
    TCAnimation(const TQuorvellanObject& activeObject, const TQuorvellanObject& dataAnimation);
    // Deletes the frame pictures and the active animation object, and gives the model
    // animation back to the model cache.
    ~TCAnimation() override;
    TCAnimation(const TCAnimation&) = delete;
    TCAnimation& operator=(const TCAnimation&) = delete;

    // Plays from the beginning: loops, direction, position, size and the whole frame range.
    void Start(bool reversed, int sizePercent);
    // Once a frame while active and not stopped: the frame pause, the loop ends and the
    // random pause before a loop.
    void Step();
    void Rewind();
    void Advance();
    bool IsLoopEnd() const;
    bool HasValidFrame() const;

    // Where the current frame is drawn: its offset from the animation's centre, scaled by
    // the size, plus the animation's position.
    TPoint GetDrawPosition();
    // The size changes unless it is -1.
    void SetPosition(TPoint position, int sizePercent = -1);
    TPoint GetPosition() const;
    void EnsureFramesLoaded();
    void ReleaseFramesGraphics();

    virtual bool IsFinishing() const;
    virtual void OnFrameChanged() {}
    virtual int32_t GetLoops() const;
    virtual bool CanPauseRandomly() const { return true; }

    const TTAnimation& GetDataAnimation() const { return m_data; }
    TPictureIO* GetCurrentPicture() const { return m_currentPicture; }
    const std::vector<std::unique_ptr<TPictureIO>>& GetFrames() const { return m_frames; }
    int32_t GetFrameIndex() const;
    bool IsRandomReplay() const;
    bool IsLoopRandom() const;
    bool IsMoving() const;
    // The data animation belongs to an outfit with a 3D model.
    bool IsModelAnimation() const { return m_isModelAnimation; }
    // Drawn through a 3D model rather than a frame picture; without a model to be had from
    // the model cache it draws nothing and says so.
    bool HasModel() const { return m_isModelAnimation; }
    TModel3DAnimation* GetModelAnimation() const { return m_modelAnimation; }
    bool IsStopped() const { return m_stopped; }
    bool IsActive() const;

protected:
    // The frame index, written quietly; a negative one is stored as -1.
    void SetFrameIndex(int32_t index);
    // The loop ended: a new loop (after a random pause), or the end on the last loop.
    void EndLoop(int32_t loopsLeft);
    // The first and the last frame of the range, 1-based.
    int32_t RangeLow() const;
    int32_t RangeHigh() const;
    int32_t FrameCountValue() const;
    int32_t FramePause(int32_t index) const;
    void StartRandomPause();
    void LoadModel();
    // Asks the model cache again while the model is being imported.
    void PollModel();

    TTAnimation m_data;
    std::vector<std::unique_ptr<TPictureIO>> m_frames;
    TPictureIO* m_currentPicture = nullptr;
    TModel3DAnimation* m_modelAnimation = nullptr;
    std::string m_modelKey;
    bool m_isModelAnimation = false;
    bool m_modelLoading = false;
    bool m_stopped = true;
    TStopWatch m_frameWatch;
};
