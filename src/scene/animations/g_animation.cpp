/*
 * Ties a playing animation to the scene: it has owners to inform, sounds and actions attached to
 * single frames, drawing, preloading and saving. Rewind and Advance of the base class call
 * OnFrameChanged, which plays the events of the new frame. The link to an owner is held on both
 * sides, in m_owners and in the owner's m_listedBy, and the methods here change both together.
 * Saving stores elapsed time, and restoring sets a restarted stopwatch back by that amount.
 */
#include "scene/animations/g_animation.h"

#include <algorithm>

#include "base/log.h"
#include "graphics/models/model_3d_animation.h"
#include "graphics/pictures/picture_io.h"
#include "graphics/preloader/preload_queue.h"
#include "graphics/renderer/graphics_interface.h"
#include "mmedialib/sound/sound_interface.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "scene/action_starter/action_starter.h"
#include "scene/animations/animation_owner.h"
#include "scene/animations/animation_trace.h"
#include "scene/game_control_interface/game_control_interface.h"
#include "scene/menu_pause/menu_pause_timer.h"

namespace {

// The object, button or cursor the animation belongs to; for an outfit, its character.
TQuorvellanObject FindOwnerObject(const TQuorvellanObject& dataAnimation) {
    TQuorvellanObject parent = dataAnimation.GetParent();
    if (parent.GetId().tableId == eOutfits) return parent.GetParent();
    return parent;
}

std::vector<TPictureIO*> FramePointers(const std::vector<std::unique_ptr<TPictureIO>>& frames) {
    std::vector<TPictureIO*> pictures;
    for (const auto& frame : frames) pictures.push_back(frame.get());
    return pictures;
}

}  // namespace

TGAnimation::TGAnimation(const TQuorvellanObject& activeObject,
                         const TQuorvellanObject& dataAnimation)
    : TCAnimation(activeObject, dataAnimation), m_ownerObject(FindOwnerObject(dataAnimation)) {
    m_data.GetLinks(AnimationPropertyFrames, 0, m_frameEvents);
}

TGAnimation::~TGAnimation() {
    // The queue was given plain pointers to the frames, so they are withdrawn before the base
    // destructor deletes the pictures.
    if (m_preloadQueue) m_preloadQueue->CancelList(FramePointers(m_frames));
    // After a removal through the list the owners have already been told and cleared, so they are
    // not told twice.
    TellOwnersRemoved();
}

void TGAnimation::QueueFrames() {
    TGraphicsInterface* renderer = TGraphicsInterface::Instance();
    // Remembered so that the destructor cancels with the queue that was used; null without a
    // renderer.
    m_preloadQueue = renderer ? renderer->GetPreloadQueue() : nullptr;
    if (m_preloadQueue) m_preloadQueue->Enqueue(FramePointers(m_frames));
}

void TGAnimation::TellOwnersRemoved() {
    // Emptied first: an owner told of the removal may release the animation again.
    const std::vector<TAnimationOwner*> owners = std::move(m_owners);
    m_owners.clear();
    // All back links are cut before the first callback, so both sides already agree that the
    // animation has no owners when owner code runs.
    for (TAnimationOwner* owner : owners) std::erase(owner->m_listedBy, this);
    for (TAnimationOwner* owner : owners) owner->OnAnimationRemoved(this);
}

void TGAnimation::AddOwner(TAnimationOwner* owner) {
    // Ignoring an owner already listed keeps each one in the list once, so a removal is reported
    // to it once.
    if (!owner || HasOwner(owner)) return;
    m_owners.push_back(owner);
    owner->m_listedBy.push_back(this);
}

void TGAnimation::RemoveOwner(TAnimationOwner* owner) {
    if (!owner || !HasOwner(owner)) return;
    // Both sides are unlinked, but OnAnimationRemoved is not called: the animation itself goes on.
    std::erase(m_owners, owner);
    std::erase(owner->m_listedBy, this);
}

bool TGAnimation::HasOwner(const TAnimationOwner* owner) const {
    return std::find(m_owners.begin(), m_owners.end(), owner) != m_owners.end();
}

bool TGAnimation::IsFinishing() const {
    // Step releases a picture's graphics when this holds, so preloaded animations keep theirs
    // through the last loop.
    return !IsPreloaded() && GetLoops() == 1 && GetFrameIndex() != -1 && !IsLoopRandom();
}

void TGAnimation::OnFrameChanged() {
    const int32_t index = GetFrameIndex();
    // Model animations stay at -1, so frame events do not fire for them.
    if (index == -1) return;
    for (size_t i = 0; i < m_frameEvents.Count(); ++i) {
        if (m_frameEvents[i].GetInt(AnimationFrameIndex) == index) {
            PlayFrameEvent(m_frameEvents[i], index);
        }
    }
}

void TGAnimation::PlayFrameEvent(const TQuorvellanObject& frameEvent, int32_t index) {
    const std::string& sound = frameEvent.GetPath(AnimationFrameSound);
    TGameControlInterface* control = TGameControlInterface::Instance();
    TSoundInterface* soundInterface = control ? control->GetSoundInterface() : nullptr;
    // Audibility governs the sound alone; the action below starts even when the owner is in
    // another scene.
    if (!sound.empty() && soundInterface && IsOwnerAudible()) {
        soundInterface->PlaySound(sound, frameEvent.GetInt(AnimationFrameSoundVolume),
                                  frameEvent.GetInt(AnimationFrameSoundBalance), false,
                                  eSoundEffect, false);
    }
    TQuorvellanObject action = frameEvent.GetLink(AnimationFrameAction);
    if (action.IsEmpty()) return;
    // Event data holds the 0-based index, the action's name shows it 1-based: index 0 becomes
    // "Frame #1".
    action.SetName(fmt::sprintf("%s: Frame #%d", GetName(), index + 1));
    TActionStarter::Instance()->StartAction(action);
}

bool TGAnimation::IsOwnerAudible() const {
    const TQuorvellanObject game = GetModel() ? GetModel()->GetGameObject() : TQuorvellanObject();
    const TQuorvellanObject currentScene = game.GetLink(GameCurrentScene);
    switch (m_ownerObject.GetId().tableId) {
        case eCharacters:
            return m_ownerObject.GetLink(CharacterScene) == currentScene;
        case eObjects: {
            const TQuorvellanObject parent = m_ownerObject.GetParent();
            // An object whose parent is not a scene is heard everywhere; one placed in a scene is
            // heard only while that scene is current.
            return parent.GetId().tableId != eScenes || parent == currentScene;
        }
        default:
            return true;
    }
}

void TGAnimation::Draw(float alpha, int colour, int direction) {
    if (IsModelAnimation()) {
        // Drawing polls as well, so a model that has finished importing can be shown without
        // waiting for the next Step.
        PollModel();
        if (!m_modelAnimation) {
            // An import under way is no reason to warn; the warning is for a model that cannot be
            // had, and is given once per instance.
            if (m_modelLoading) return;
            if (!m_warnedNoModel) {
                LogWarning("Animation \"%s\" (data id: %d) has no 3D model to draw.",
                           m_data.GetName(), m_data.GetId().objectId);
            }
            m_warnedNoModel = true;
            return;
        }
        m_modelAnimation->SetDirection(direction);
        m_modelAnimation->Render(m_frameWatch.GetElapsed());
        // From here on the rendered model is placed and drawn like a frame picture.
        m_currentPicture = m_modelAnimation->GetPicture();
    }
    if (!m_currentPicture) return;
    // GetDrawPosition starts from the picture's own position, so that must be put back after
    // drawing. At size 100 with x 10, centre 50 and animation position 200, the picture is drawn
    // at 160; left there, the next call would give 310.
    const TPoint ownPosition = m_currentPicture->GetPosition();
    const int16_t ownScale = m_currentPicture->GetScale();
    m_currentPicture->SetPosition(GetDrawPosition(), int16_t(GetInt(AnimationSize)));
    m_currentPicture->Draw(alpha, colour);
    m_currentPicture->SetPosition(ownPosition, ownScale);
}

bool TGAnimation::IsPreloaded() const { return GetBool(AnimationPreloaded); }

void TGAnimation::SetStartedByUser(bool startedByUser) {
    SetBool(AnimationStartedByUser, startedByUser, eWriteQuiet);
}

void TGAnimation::SetScrollFactor(int x, int y) {
    for (const auto& frame : m_frames) frame->SetScrollFactor(x, y);
}

void TGAnimation::Continue() {
    if (!m_stopped) return;
    m_stopped = false;
    LogAnimationLine(*this);
    // Moves the start later by the length of the menu pause, so paused time does not count as
    // playing time.
    m_frameWatch.ShiftStart(MenuPauseTimer().GetElapsed());
    // A shift longer than the time played so far would leave a negative elapsed time.
    if (m_frameWatch.GetElapsed() < 0) m_frameWatch.Restart();
}

// Animations that screen objects start for themselves come back with the scene; only
// preloaded ones and those started by actions, scripts or the console are saved.
void TGAnimation::PrepareForSave() {
    const bool saved =
        IsPreloaded() || (IsActive() && GetBool(AnimationStartedByUser));
    SetExcludedFromSave(!saved);
    if (!saved) return;
    // A copy is shifted, so saving does not disturb the running stopwatch. While stopped, the
    // pause so far is taken out, as Continue would do.
    TStopWatch watch = m_frameWatch;
    if (m_stopped) watch.ShiftStart(MenuPauseTimer().GetElapsed());
    SetInt(AnimationCalledTime, watch.GetElapsed(), eWriteQuiet);
}

void TGAnimation::RestoreFromSave() {
    m_frameWatch.Restart();
    // With 300 stored, the start is set 300 back and the elapsed time resumes at 300. Widening
    // before the negation avoids overflow at the smallest 32-bit value.
    m_frameWatch.ShiftStart(-int64_t{GetInt(AnimationCalledTime)});
    if (HasValidFrame()) {
        m_currentPicture = m_frames[size_t(GetFrameIndex())].get();
    } else {
        // Without a usable frame, -1 makes the next Step begin the loop anew.
        m_currentPicture = nullptr;
        SetFrameIndex(-1);
    }
    // The data object is always an animation: what is meant is the animation of a cursor,
    // which the cursor control shows anew.
    if (m_data.GetParent().GetId().tableId == eCursors) {
        SetBool(AnimationActive, false, eWriteQuiet);
    }
    m_stopped = false;
    EnsureFramesLoaded();
}

int64_t TGAnimation::GetGraphicsMemorySize() const {
    int64_t size = 0;
    // Sums frame pictures only, so a model animation, which has none, reports 0.
    for (const auto& frame : m_frames) size += frame->GetGraphicsMemorySize();
    return size;
}
