/*
 * Plays one animation, either as frame pictures timed by a stopwatch or as a model animation
 * rendered from that stopwatch. Start resets the state; Step then waits out the random pause and
 * the frame pause, calls Rewind or Advance, and hands a finished loop to EndLoop. Loop count,
 * index, range and active flag live in the attached object, while the current picture, the stopped
 * flag and the stopwatch are plain members. A frame index of -1 tells the next step to begin the
 * loop.
 */
#include "scene/animations/c_animation.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "base/path.h"
#include "base/random_generator.h"
#include "base/saturated_int.h"
#include "graphics/models/model_3d_animation.h"
#include "graphics/models/model_cache.h"
#include "graphics/pictures/picture_io.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"

namespace {

constexpr int32_t kRandomPauseMin = 5000;
constexpr int32_t kRandomPauseSpread = 15000;

int Random() { return TRandomGenerator::Game().Next(); }

// Single precision, rounded half away from zero.
int32_t ScaleOffset(int32_t offset, int32_t sizePercent) {
    // An offset of 25 at 50 percent gives 12.5 and becomes 13; -25 becomes -13.
    const float factor = float(sizePercent) / 100.0f;
    return TruncateToInt32(std::round(float(offset) * factor));
}

}  // namespace

TCAnimation::TCAnimation(const TQuorvellanObject& activeObject,
                         const TQuorvellanObject& dataAnimation)
    : TSAnimation(activeObject), m_data(dataAnimation) {
    SetName(m_data.GetName());
    m_isModelAnimation = BelongsToModelOutfit(m_data);
    if (m_isModelAnimation) {
        LoadModel();
        // A model animation has no frame pictures, so m_frames stays empty for it.
        return;
    }
    std::vector<TSprite> sprites;
    m_data.GetSprites(AnimationSprites, sprites);
    const bool outfitAnimation = m_data.GetParent().GetId().tableId == eOutfits;
    for (const TSprite& sprite : sprites) {
        m_frames.push_back(std::make_unique<TPictureIO>(sprite, outfitAnimation));
    }
}

// Loaded when the model is not cached yet, then made an animation of: a model's first
// animation must not go without a model. The import runs in the background and is asked
// after again each frame; a model that arrives once the animation plays starts it afresh.
void TCAnimation::LoadModel() {
    // Cleared first, so each early return ends the polling. Only a load that reports an import
    // under way sets it again; a failed load is not retried by PollModel.
    m_modelLoading = false;
    TModelCache* cache = TModelCache::Get();
    if (!cache) return;
    const TQuorvellanObject outfit = m_data.GetParent();
    m_modelKey = Paths::MakeAbsolute(outfit.GetPath(OutfitModel));
    if (!cache->Contains(m_modelKey)) {
        std::vector<std::string> textures;
        outfit.GetPaths(OutfitModelTextures, textures);
        const TModelLoad load = cache->LoadModel(m_modelKey, outfit, textures);
        m_modelLoading = load == eModelLoading;
        if (load != eModelLoaded) return;
    }
    m_modelAnimation =
        cache->CreateAnimation(m_modelKey, m_data.GetInt(AnimationModelAnimIndex), outfit);
    if (!m_modelAnimation) return;
    m_modelAnimation->SetTicksPerSecond(double(m_data.GetInt(AnimationModelAnimSpeed)));
    // Not taken during construction, when m_stopped is still true; Start activates the model then.
    // This branch serves a model that arrives through PollModel after Start.
    if (!m_stopped && IsActive()) {
        m_modelAnimation->Activate();
        m_frameWatch.Restart();
    }
}

void TCAnimation::PollModel() {
    if (m_modelLoading) LoadModel();
}

TCAnimation::~TCAnimation() {
    // Points into m_frames for a frame animation, so it is dropped before the pictures are
    // deleted.
    m_currentPicture = nullptr;
    m_frames.clear();
    Delete();
    if (m_modelAnimation) {
        if (TModelCache* cache = TModelCache::Current()) cache->ReleaseAnimation(m_modelAnimation);
    }
}

void TCAnimation::Start(bool reversed, int sizePercent) {
    int32_t loops = m_data.GetInt(AnimationNumberOfLoops);
    if (loops < 0) {
        LogWarning("Animation \"%s\" (data id: %d) has an invalid number of loops (%d).",
                   m_data.GetName(), m_data.GetId().objectId, loops);
        // Zero stands for an endless loop, so an invalid negative count plays without end after
        // the warning.
        loops = 0;
    }
    SetInt(AnimationLoops, loops, eWriteQuiet);
    // Two reversals cancel out: asking for reversed playback of data that already replays in
    // reverse plays it forwards.
    SetBool(PlayOppositeDirection, reversed != (m_data.GetInt(AnimationReplay) == eReplayReverse),
            eWriteQuiet);
    SetPoint(AnimationCurrentPosition, m_data.GetPoint(AnimationPosition), eWriteQuiet);
    SetInt(AnimationSize, sizePercent, eWriteQuiet);
    // With -1 the first Step rewinds at once instead of waiting for a frame pause.
    SetInt(AnimationCurrentSpriteIndex, -1, eWriteQuiet);
    m_currentPicture = nullptr;
    m_stopped = false;
    SetBool(AnimationActive, true, eWriteQuiet);
    if (IsLoopRandom()) {
        StartRandomPause();
    } else {
        SetBool(AnimationWaiting, false, eWriteQuiet);
    }
    SetInt(FrameCount, 0, eWriteQuiet);
    SetInt(AnimationFirstFrame, 1, eWriteQuiet);
    SetInt(AnimationLastFrame, int32_t(m_frames.size()), eWriteQuiet);
    if (m_modelAnimation) {
        // A model animation that is already active keeps its stopwatch running, so its movement
        // does not jump back to the start.
        if (m_modelAnimation->IsActive()) return;
        m_modelAnimation->Activate();
    }
    m_frameWatch.Restart();
}

void TCAnimation::StartRandomPause() {
    // For a non-negative random number the remainder is 0 to 14999, which makes the pause 5000 to
    // 19999 milliseconds.
    SetInt(AnimationWaitingTime, kRandomPauseMin + Random() % kRandomPauseSpread, eWriteQuiet);
    SetBool(AnimationWaiting, true, eWriteQuiet);
}

void TCAnimation::Rewind() {
    if (!m_isModelAnimation) {
        const int32_t lo = RangeLow();
        const int32_t hi = RangeHigh();
        int32_t index;
        if (IsRandomReplay()) {
            if (m_frames.empty()) {
                index = -1;
            } else if (hi != lo) {
                index = SaturateToInt32(Random() % (int64_t{hi} - lo) + lo - 1);
            } else {
                index = SaturatedSub(lo, 1);
            }
            SetInt(FrameCount, 0, eWriteQuiet);
        } else {
            // The range is 1-based and the index 0-based: for frames 1 to 8, forward play begins
            // at index 0 and reverse play at index 7.
            index = SaturatedSub(GetBool(PlayOppositeDirection) ? hi : lo, 1);
        }
        SetFrameIndex(index);
    }
    OnFrameChanged();
}

void TCAnimation::Advance() {
    if (!m_isModelAnimation) {
        const int32_t current = GetFrameIndex();
        if (IsRandomReplay()) {
            const int32_t lo = RangeLow();
            const int64_t count = int64_t{RangeHigh()} - lo + 1;
            int64_t index = int64_t{lo} - 1;
            // Drawing again until the index differs from the current one needs at least two
            // frames. With a single frame the loop would never end, so the index stays at lo - 1.
            if (count > 1) {
                do {
                    index = Random() % count + lo - 1;
                } while (index == current);
            }
            SetFrameIndex(SaturateToInt32(index));
            SetInt(FrameCount, SaturatedAdd(FrameCountValue(), 1), eWriteQuiet);
        } else {
            // May step just outside the range on purpose; IsLoopEnd recognises the end of the loop
            // by that.
            SetFrameIndex(GetBool(PlayOppositeDirection) ? SaturatedSub(current, 1)
                                                         : SaturatedAdd(current, 1));
        }
    }
    OnFrameChanged();
}

bool TCAnimation::IsLoopEnd() const {
    // Without a model there is nothing to play: its loop is over at once. One being
    // imported is waited for.
    if (m_isModelAnimation) {
        if (m_modelLoading) return false;
        const int32_t duration = m_modelAnimation ? m_modelAnimation->GetDurationMs() : 0;
        return m_frameWatch.GetElapsed() >= duration;
    }
    const int32_t lo = RangeLow();
    const int32_t hi = RangeHigh();
    // Rewind sets the count to 0 and each Advance adds one. For frames 1 to 8 the loop is over
    // when the count reaches 8, on the eighth advance after the starting frame.
    if (IsRandomReplay()) return int64_t{lo} + FrameCountValue() == int64_t{hi} + 1;
    const int32_t index = GetFrameIndex();
    // For frames 1 to 8, forward play ends when the index goes from 7 to 8, and reverse play when
    // it goes from 0 to -1.
    return index >= hi || index < int64_t{lo} - 1;
}

bool TCAnimation::IsFinishing() const {
    // Random replay is excluded because a frame left behind may be drawn again within the same
    // loop.
    return GetLoops() == 1 && GetFrameIndex() != -1 && !IsRandomReplay();
}

bool TCAnimation::HasValidFrame() const {
    const int32_t index = GetFrameIndex();
    return !m_isModelAnimation && index >= 0 && size_t(index) < m_frames.size();
}

int32_t TCAnimation::FramePause(int32_t index) const {
    if (!m_data.GetBool(AnimationUseIndividualPause)) return m_data.GetInt(AnimationPause);
    // No picture means no pause of its own; 0 lets Step go on at once.
    if (index < 0 || size_t(index) >= m_frames.size()) return 0;
    return m_frames[size_t(index)]->GetPause();
}

void TCAnimation::Step() {
    PollModel();
    if (!IsActive()) return;
    if (IsLoopRandom() && CanPauseRandomly() && GetBool(AnimationWaiting)) {
        if (m_frameWatch.GetElapsed() < GetInt(AnimationWaitingTime)) {
            // Nothing is shown during the random pause.
            m_currentPicture = nullptr;
            return;
        }
        SetBool(AnimationWaiting, false, eWriteQuiet);
        // The time spent waiting must not count towards the first frame.
        m_frameWatch.Restart();
    }
    const int32_t index = GetFrameIndex();
    const int32_t pause = FramePause(index);
    // A model is rendered from the stopwatch when it is drawn; its loop ends with the
    // model animation's duration, and then counts as a frame animation's does.
    if (m_isModelAnimation) {
        if (IsLoopEnd()) {
            const int32_t loopsLeft = GetLoops();
            // Restarted before EndLoop, so the next loop is measured from zero.
            m_frameWatch.Restart();
            EndLoop(loopsLeft);
        }
        return;
    }
    // A negative pause holds the frame for good.
    if (index != -1 && (m_frameWatch.GetElapsed() < pause || pause < 0)) return;
    // Read before Rewind or Advance, whose frame callback may start actions; EndLoop then works
    // with the count this step began with.
    const int32_t loopsLeft = GetLoops();
    // On the last loop a picture's graphics are given up as the animation leaves it.
    if (IsFinishing() && m_currentPicture) m_currentPicture->ReleaseGraphics();
    m_frameWatch.Restart();
    if (index == -1) {
        Rewind();
    } else {
        Advance();
    }
    if (IsLoopEnd()) EndLoop(loopsLeft);
    // Chosen last, after EndLoop has rewound, paused or ended the animation, so an index outside
    // the range is not used for drawing.
    m_currentPicture =
        IsActive() && HasValidFrame() ? m_frames[size_t(GetFrameIndex())].get() : nullptr;
}

void TCAnimation::EndLoop(int32_t loopsLeft) {
    // Three loops count 3, 2, 1 and then deactivate the animation; a count of 0 is never lowered
    // and so repeats without end.
    if (loopsLeft == 1) {
        SetBool(AnimationActive, false, eWriteQuiet);
        return;
    }
    if (IsLoopRandom()) {
        // The step that ends the pause sees -1 and starts the new loop with Rewind.
        SetFrameIndex(-1);
        StartRandomPause();
        m_frameWatch.Restart();
    } else {
        Rewind();
    }
    if (loopsLeft != 0) SetInt(AnimationLoops, SaturatedSub(loopsLeft, 1), eWriteQuiet);
}

TPoint TCAnimation::GetDrawPosition() {
    if (!m_currentPicture) return {};
    m_currentPicture->EnsureLoaded(false);
    const TPoint p = m_currentPicture->GetPosition();
    const TPoint center = m_data.GetPoint(AnimationCenter);
    TPoint at;
    if (m_currentPicture->IsMirrored()) {
        // Mirrors the picture about the centre: with centre 50, picture x 10 and width 30, the
        // plain offset is -40 and the mirrored one 50 - 10 - 30 = 10. The sum is formed in 64
        // bits, then limited.
        at = {SaturateToInt32(int64_t{center.x} - p.x - m_currentPicture->GetWidth()),
              SaturatedSub(p.y, center.y)};
    } else {
        const TPoint c = m_modelAnimation ? m_modelAnimation->GetCenter() : center;
        at = {SaturatedSub(p.x, c.x), SaturatedSub(p.y, c.y)};
    }
    const int32_t size = GetInt(AnimationSize);
    // Only the offset is scaled, not the position: offset -40 at 50 percent and position 200 give
    // 180.
    if (size != 100) at = {ScaleOffset(at.x, size), ScaleOffset(at.y, size)};
    const TPoint position = GetPosition();
    return {SaturatedAdd(at.x, position.x), SaturatedAdd(at.y, position.y)};
}

void TCAnimation::SetPosition(TPoint position, int sizePercent) {
    SetPoint(AnimationCurrentPosition, position, eWriteQuiet);
    if (sizePercent != -1) SetInt(AnimationSize, int16_t(sizePercent), eWriteQuiet);
}

TPoint TCAnimation::GetPosition() const { return GetPoint(AnimationCurrentPosition); }

void TCAnimation::EnsureFramesLoaded() {
    for (const auto& frame : m_frames) frame->EnsureLoaded(false);
}

void TCAnimation::ReleaseFramesGraphics() {
    for (const auto& frame : m_frames) frame->ReleaseGraphics();
}

int32_t TCAnimation::GetLoops() const { return GetInt(AnimationLoops); }

int32_t TCAnimation::GetFrameIndex() const { return GetInt(AnimationCurrentSpriteIndex); }

void TCAnimation::SetFrameIndex(int32_t index) {
    SetInt(AnimationCurrentSpriteIndex, std::max(index, -1), eWriteQuiet);
}

bool TCAnimation::IsRandomReplay() const {
    return m_data.GetInt(AnimationReplay) == eReplayRandom;
}

bool TCAnimation::IsLoopRandom() const { return m_data.GetBool(AnimationLoopRandom); }

bool TCAnimation::IsMoving() const { return m_data.GetBool(AnimationMove); }

bool TCAnimation::IsActive() const { return GetBool(AnimationActive); }

int32_t TCAnimation::RangeLow() const {
    // Without frames, Start stores 1 as first and 0 as last; taking the minimum keeps the low end
    // from lying above the high end.
    return std::min(GetInt(AnimationFirstFrame), GetInt(AnimationLastFrame));
}

int32_t TCAnimation::RangeHigh() const { return GetInt(AnimationLastFrame); }

int32_t TCAnimation::FrameCountValue() const { return GetInt(FrameCount); }
