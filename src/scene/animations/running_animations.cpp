/*
 * Creates, shares, steps and removes the running animations, which AnimationList owns. Requests
 * name a data animation: an instance found for it is reused, and otherwise an active object is
 * created in the model and a new instance appended. Owners come and go on that shared instance,
 * and the last release hides or deletes it. The frame update steps the instances first and sweeps
 * out the ended ones afterwards. Since steps, actions and owner callbacks can change the list
 * during a walk, a pointer kept from earlier has to be looked up in the list before it is used.
 */
#include "scene/animations/running_animations.h"

#include <memory>
#include <utility>

#include "model/core/quorvellan_object_list.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "scene/action_starter/action_starter.h"
#include "scene/animations/animation_list.h"
#include "scene/animations/animation_trace.h"
#include "scene/animations/h_animation.h"
#include "scene/game_control_interface/game_control_interface.h"

namespace {

using AnimationList::Each;

// An animation of a model outfit passes without sprites, as its picture is rendered from the
// model.
bool HasFrames(const TQuorvellanObject& dataAnimation) {
    return dataAnimation.GetListCount(AnimationSprites) > 0 ||
           BelongsToModelOutfit(dataAnimation);
}

void LogAnimation(const char* format, const TGAnimation& animation) {
    LogAnimationTrace(format, animation.GetDataAnimation().GetName(), animation.GetId().objectId,
                      animation.GetDataAnimation().GetId().objectId);
}

void LogDataAnimation(const char* format, const TQuorvellanObject& dataAnimation) {
    LogAnimationTrace(format, dataAnimation.GetName(), dataAnimation.GetId().objectId);
}

// Gives an empty handle when the data animation has no model, so callers have to test the result
// before they build an instance on it.
TQuorvellanObject CreateActiveObject(const TQuorvellanObject& dataAnimation) {
    TQuorvellanObject active;
    if (TQuorvellan* model = dataAnimation.GetModel()) {
        model->CreateSaveGameObject(active, eActiveAnimations, dataAnimation);
    }
    return active;
}

// Starts, loads and steps the instance before it is appended, so that the list receives one that
// is ready to draw. Null when no active object could be created.
TGAnimation* CreateShownAnimation(const TQuorvellanObject& dataAnimation, bool reversed,
                                  int sizePercent) {
    const TQuorvellanObject active = CreateActiveObject(dataAnimation);
    if (active.IsEmpty()) return nullptr;
    auto animation = std::make_unique<THAnimation>(active, dataAnimation);
    animation->Start(reversed, sizePercent);
    animation->EnsureFramesLoaded();
    animation->Step();
    // Ownership moves to the list and the local pointer is empty from here on; only the returned
    // pointer may be used.
    TGAnimation* added = AnimationList::Append(std::move(animation));
    LogAnimation("Animation added: \"%s\" (active id: %d, data id: %d)", *added);
    return added;
}

// Shown again, already shown, or (for an ended one that has not yet been deleted) nothing.
TGAnimation* ReuseAnimation(TGAnimation& animation, bool reversed, int sizePercent) {
    // The direction and size apply only when a hidden preloaded instance is started. One that is
    // already running keeps its own, whatever the new caller asked for.
    if (animation.IsPreloaded()) {
        if (animation.IsActive()) {
            LogAnimation("Preloaded animation is already running: \"%s\" (active id: %d, data id: %d)",
                         animation);
        } else {
            LogAnimation("Showing preloaded animation: \"%s\" (active id: %d, data id: %d)",
                         animation);
            animation.Start(reversed, sizePercent);
            animation.Step();
        }
        return &animation;
    }
    if (!animation.IsActive()) return nullptr;
    LogAnimation("Animation is already running: \"%s\" (active id: %d, data id: %d)", animation);
    return &animation;
}

// A preloaded instance stays, hidden and without owners; any other one is deleted.
void RemoveAnimation(TGAnimation& animation) {
    if (animation.IsPreloaded()) {
        LogDataAnimation("Preloaded animation hidden: \"%s\" (Id: %d)",
                         animation.GetDataAnimation());
        // The flag is cleared before the owners are told, so an owner that looks at the animation
        // from its callback already finds it hidden.
        animation.SetBool(AnimationActive, false, eWriteQuiet);
        animation.TellOwnersRemoved();
        return;
    }
    LogAnimation("Animation removed: \"%s\" (active id: %d, data id: %d)", animation);
    // The owners need no call here, because the instance's destructor tells them.
    AnimationList::Remove(&animation);
}

// The data animation's owner lies on a menu scene: its animations play on in the menu.
bool BelongsToMenuScene(const TGAnimation& animation) {
    // The first parent is the object that has the animation, the second its scene. For other kinds
    // of owner the second parent may be no scene at all, hence the table test before the menu flag
    // is read.
    const TQuorvellanObject scene = animation.GetDataAnimation().GetParent().GetParent();
    return scene.GetId().tableId == eScenes && scene.GetBool(SceneIsMenu);
}

}  // namespace

TGAnimation* AddRunningAnimation(const TQuorvellanObject& dataAnimation, TAnimationOwner* owner,
                                 bool reversed, int sizePercent) {
    // Deleting the list tells owners that their animations are gone; an owner that answers by
    // asking for an animation gets null instead of adding to a list being emptied.
    if (dataAnimation.IsEmpty() || AnimationList::IsBeingDeleted()) return nullptr;
    if (!HasFrames(dataAnimation)) {
        if (IsAnimationTraceOn()) {
            LogWarning("Animation has no frames: \"%s\" (Id: %d)", dataAnimation.GetName(),
                       dataAnimation.GetId().objectId);
        }
        return nullptr;
    }
    TGAnimation* animation = FindRunningAnimation(dataAnimation);
    if (!animation) {
        animation = CreateShownAnimation(dataAnimation, reversed, sizePercent);
    } else {
        animation = ReuseAnimation(*animation, reversed, sizePercent);
    }
    // Null here means no active object or an instance that has ended. The owner is then not
    // attached, and the caller gets null.
    if (animation) animation->AddOwner(owner);
    return animation;
}

// Hides the animation however many owners still show it, unlike ReleaseAnimationOwner, which waits
// for the last one.
void HideAnimation(const TQuorvellanObject& dataAnimation) {
    if (TGAnimation* animation = FindRunningAnimation(dataAnimation)) {
        RemoveAnimation(*animation);
        return;
    }
    LogDataAnimation("Cannot hide animation \"%s\" (Id: %d) because it is not running.",
                     dataAnimation);
}

void ReleaseAnimationOwner(TGAnimation* animation, TAnimationOwner* owner) {
    if (!animation) return;
    // The owner's pointer may be out of date, so it is only compared with the list's entries until
    // one of the two tests has found it. Reading through it earlier could touch a deleted
    // instance.
    if (!AnimationList::Contains(animation)) {
        // Only an instance removed during the current walk is still there to be named.
        if (AnimationList::IsRemoved(animation)) {
            LogDataAnimation("Cannot hide animation \"%s\" (id: %d) because it is not running.",
                             animation->GetDataAnimation());
        }
        return;
    }
    animation->RemoveOwner(owner);
    // With owners A and B, releasing A leaves B and the animation plays on; releasing B then
    // empties the list and removes it, or only hides it when it is preloaded.
    if (animation->GetOwners().empty()) {
        RemoveAnimation(*animation);
        return;
    }
    LogDataAnimation(
        "Animation \"%s\" (id: %d) not hidden because there are still other owners of this "
        "animation.",
        animation->GetDataAnimation());
}

void PreloadAnimation(const TQuorvellanObject& dataAnimation) {
    if (dataAnimation.IsEmpty() || AnimationList::IsBeingDeleted()) return;
    if (TGAnimation* animation = FindRunningAnimation(dataAnimation)) {
        LogDataAnimation("Already existing animation preloaded: \"%s\" (Id: %d)", dataAnimation);
        // The flag alone is enough: a running instance plays on undisturbed, but is now kept when
        // it ends or loses its last owner.
        animation->SetBool(AnimationPreloaded, true, eWriteQuiet);
        return;
    }
    LogDataAnimation("Animation preloaded: \"%s\" (id: %d)", dataAnimation);
    const TQuorvellanObject active = CreateActiveObject(dataAnimation);
    if (active.IsEmpty()) return;
    auto animation = std::make_unique<TGAnimation>(active, dataAnimation);
    // The preloaded flag has to be set before the instance joins the list, since
    // UpdateRunningAnimations deletes whatever is neither active nor preloaded.
    animation->SetBool(AnimationPreloaded, true, eWriteQuiet);
    animation->SetBool(AnimationActive, false, eWriteQuiet);
    // The frames are only queued, so preloading does not wait for them as showing a new animation
    // does with EnsureFramesLoaded.
    animation->QueueFrames();
    AnimationList::Append(std::move(animation));
}

void UnloadPreloadedAnimation(const TQuorvellanObject& dataAnimation) {
    if (dataAnimation.IsEmpty()) return;
    TGAnimation* animation = FindRunningAnimation(dataAnimation);
    if (!animation) {
        LogDataAnimation("Animation could not be unloaded because it is not preloaded: \"%s\" (id: %d)",
                         dataAnimation);
        return;
    }
    // An instance that is merely shown is left alone. A preloaded one is deleted even while it is
    // playing, and its owners are told by the destructor.
    if (!animation->IsPreloaded()) return;
    LogDataAnimation("Animation unloaded: \"%s\" (id: %d)", dataAnimation);
    AnimationList::Remove(animation);
}

bool IsAnimationActive(const TQuorvellanObject& dataAnimation) {
    const TGAnimation* animation = FindRunningAnimation(dataAnimation);
    return animation && animation->IsActive();
}

TGAnimation* FindRunningAnimation(const TQuorvellanObject& dataAnimation) {
    if (dataAnimation.IsEmpty()) return nullptr;
    TGAnimation* found = nullptr;
    // The walk has no early exit, so the test of found keeps the first match while the remaining
    // instances are passed over.
    Each([&](TGAnimation& animation) {
        if (!found && animation.GetDataAnimation() == dataAnimation) found = &animation;
    });
    return found;
}

TQuorvellanObject FindRunningAnimationByName(const std::string& name) {
    TQuorvellanObject found;
    bool done = false;
    Each([&](TGAnimation& animation) {
        // Compares the active object's own name, whereas the search by id below compares the id of
        // the data animation.
        if (!done && animation.GetName() == name) {
            found = animation;
            done = true;
        }
    });
    return found;
}

TQuorvellanObject FindRunningAnimationById(int32_t dataObjectId) {
    TQuorvellanObject found;
    bool done = false;
    Each([&](TGAnimation& animation) {
        if (!done && animation.GetDataAnimation().GetId().objectId == dataObjectId) {
            found = animation;
            done = true;
        }
    });
    return found;
}

void CollectRunningAnimations(TQuorvellanObjectList& list) {
    list.Clear();
    Each([&](TGAnimation& animation) { list.Add(animation); });
}

size_t GetRunningAnimationCount() {
    size_t count = 0;
    Each([&](TGAnimation&) { ++count; });
    return count;
}

TGAnimation* GetRunningAnimation(size_t index) {
    TGAnimation* found = nullptr;
    size_t position = 0;
    Each([&](TGAnimation& animation) {
        // The index counts from 0, and the position advances for each instance visited, whether it
        // matches or not.
        if (position++ == index) found = &animation;
    });
    return found;
}

int64_t GetRunningAnimationsMemorySize() {
    int64_t size = 0;
    Each([&](TGAnimation& animation) { size += animation.GetGraphicsMemorySize(); });
    return size;
}

void UpdateRunningAnimations() {
    // Spans both passes. An instance removed during the walk can still be read, which the check
    // after the step relies on when a step removes its own animation.
    const AnimationList::TWalk walk;
    Each([](TGAnimation& animation) {
        if (animation.IsStopped() || !animation.IsActive()) return;
        animation.Step();
        // Goes on only for an instance that ended in this very step and is still listed; one
        // removed during its step does not start its action.
        if (animation.IsActive() || !AnimationList::Contains(&animation)) return;
        // A preloaded instance survives the sweep below, so its owners have to be told here; the
        // others are told when they are deleted.
        if (animation.IsPreloaded()) animation.TellOwnersRemoved();
        const TQuorvellanObject action = animation.GetDataAnimation().GetLink(AnimationAction);
        if (!action.IsEmpty()) TActionStarter::Instance()->StartAction(action);
    });
    // Deleting waits until all steps and end actions are done. Stopped instances are swept too if
    // they are inactive, including any that ended outside this update.
    Each([](TGAnimation& animation) {
        if (!animation.IsActive() && !animation.IsPreloaded()) AnimationList::Remove(&animation);
    });
}

void StopRunningAnimationsForMenu() {
    LogAnimationTrace("The following animations are stopped because changing from scene to a menu:");
    Each([](TGAnimation& animation) {
        if (BelongsToMenuScene(animation)) return;
        animation.StopForMenu();
        LogAnimationLine(animation);
    });
    LogAnimationTrace("---end of stopped animations---");
}

void ContinueRunningAnimationsAfterMenu() {
    LogAnimationTrace("The following animations are continued because changing from menu to a scene:");
    // Continue is called on each instance, also on those of a menu scene that were never stopped.
    Each([](TGAnimation& animation) { animation.Continue(); });
    LogAnimationTrace("---end of continued animations---");
}

void PrepareRunningAnimationsForSave() {
    Each([](TGAnimation& animation) { animation.PrepareForSave(); });
}

void LoadRunningAnimations() {
    // Comes before the checks, so the old animations are gone even when there is no model or
    // nothing saved.
    DeleteRunningAnimations();
    TGameControlInterface* control = TGameControlInterface::Instance();
    TQuorvellan* model = control ? control->GetGameObject().GetModel() : nullptr;
    TQuorvellanObjectList saved;
    if (!model || !model->GetObjects(eActiveAnimations, saved, false)) return;
    for (size_t i = 0; i < saved.Count(); ++i) {
        const TQuorvellanObject dataAnimation = saved[i].GetLink(AnimationSavedObject);
        // A saved animation whose data animation can't be found is skipped, and the remaining ones
        // are still loaded.
        if (dataAnimation.IsEmpty()) {
            LogAnimationTrace(
                "Failed to load animation: \"%s\" (active id: %d). Could not find original "
                "animation.",
                saved[i].GetName(), saved[i].GetId().objectId);
            continue;
        }
        // The saved object itself serves as the active object, so none is created. RestoreFromSave
        // takes the place of Start and Step, which would begin the animation anew.
        auto animation = std::make_unique<THAnimation>(saved[i], dataAnimation);
        animation->RestoreFromSave();
        TGAnimation* loaded = AnimationList::Append(std::move(animation));
        LogAnimation("Animation loaded: \"%s\" (active id: %d, data id: %d)", *loaded);
    }
}

void DeleteRunningAnimations() { AnimationList::DeleteAll(); }

void EachActiveAnimationOf(const TQuorvellanObject& ownerObject,
                           const std::function<void(TGAnimation&)>& function) {
    Each([&](TGAnimation& animation) {
        // Activity is tested when the walk reaches the instance, so one that an earlier call of
        // the function has ended is left out.
        if (animation.IsActive() && animation.GetOwnerObject() == ownerObject) function(animation);
    });
}
