#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "model/core/quorvellan_object.h"

class TAnimationOwner;
class TGAnimation;
class TQuorvellanObjectList;

// The running-animation list: one instance per animation that is shown or preloaded, in the
// order they were made, owned by the list. Instances appended while the list is walked are
// reached by the same walk; instances removed meanwhile are skipped. Main thread only.

// The running instance of the data animation, shown by the owner (when given): a new one,
// the preloaded one started, or the one running already; null for an animation without
// frames, or one that runs but has ended.
TGAnimation* AddRunningAnimation(const TQuorvellanObject& dataAnimation, TAnimationOwner* owner,
                                 bool reversed, int sizePercent);
void HideAnimation(const TQuorvellanObject& dataAnimation);
// The owner stops showing the instance; the last owner's release removes it.
void ReleaseAnimationOwner(TGAnimation* animation, TAnimationOwner* owner);
void PreloadAnimation(const TQuorvellanObject& dataAnimation);
void UnloadPreloadedAnimation(const TQuorvellanObject& dataAnimation);

bool IsAnimationActive(const TQuorvellanObject& dataAnimation);
TGAnimation* FindRunningAnimation(const TQuorvellanObject& dataAnimation);
// The active animation object of the first instance of that name or data object id; a null
// handle when there is none.
TQuorvellanObject FindRunningAnimationByName(const std::string& name);
TQuorvellanObject FindRunningAnimationById(int32_t dataObjectId);
void CollectRunningAnimations(TQuorvellanObjectList& list);
size_t GetRunningAnimationCount();
// In list order; null beyond the end.
TGAnimation* GetRunningAnimation(size_t index);
int64_t GetRunningAnimationsMemorySize();

// Once a frame: every active, not stopped instance steps; ended ones start their action,
// and those neither active nor preloaded are deleted.
void UpdateRunningAnimations();
// Every animation but those of a menu scene's objects stands still while a menu is shown.
void StopRunningAnimationsForMenu();
void ContinueRunningAnimationsAfterMenu();
void PrepareRunningAnimationsForSave();
// Rebuilds the list from the ActiveAnimations objects of a savegame just read.
void LoadRunningAnimations();
void DeleteRunningAnimations();
// Calls the function on every active instance whose data animation the owner object owns,
// in list order; the function may start or release animations meanwhile.
void EachActiveAnimationOf(const TQuorvellanObject& ownerObject,
                           const std::function<void(TGAnimation&)>& function);

// The debug console's listings.
void PrintRunningAnimations(std::vector<std::string>& lines, bool preloadedOnly);
void PrintAnimationDetails(const TGAnimation& animation, std::vector<std::string>& lines);
// A preview of the instance at the index in a 256 x 256 box; the position moves down.
void DrawRunningAnimationPreview(size_t index, TPoint& position, int colour, float alpha,
                                 bool showFirstFrame, std::vector<std::string>& lines);
TQuorvellanObject FindObjectAnimationByName(const TQuorvellanObject& scene,
                                            const std::string& objectName,
                                            const std::string& animationName);
TQuorvellanObject FindCharacterAnimationByName(const TQuorvellanObject& character,
                                               const std::string& animationName);
