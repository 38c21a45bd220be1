#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "scene/animations/g_animation.h"

// The storage of the running-animation list. Owners are called back while the list is
// walked (an animation that ends or is removed tells them), and they may start or release
// animations then: a walk goes by index and reaches what is appended meanwhile, and an
// instance removed meanwhile leaves an empty slot and stays alive, its owners told at once,
// until the outermost walk ends.
namespace AnimationList {

using TEntries = std::vector<std::unique_ptr<TGAnimation>>;
TEntries& Entries();

// Holds removed instances alive for as long as it lives.
class TWalk {
public:
    TWalk();
    ~TWalk();
    TWalk(const TWalk&) = delete;
    TWalk& operator=(const TWalk&) = delete;
};

TGAnimation* Append(std::unique_ptr<TGAnimation> animation);
// Takes the instance out of the list and tells its owners; it is deleted at once, or at the
// end of the walk under way.
void Remove(TGAnimation* animation);
bool Contains(const TGAnimation* animation);
// Taken out during the walk under way and not yet deleted.
bool IsRemoved(const TGAnimation* animation);
// Removes every instance; none can be added meanwhile (an owner told of the removal must
// not start a new one in its place).
void DeleteAll();
bool IsBeingDeleted();

// Calls the function on every instance in list order.
template <typename Function>
void Each(Function function) {
    const TWalk walk;
    TEntries& entries = Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (TGAnimation* animation = entries[i].get()) function(*animation);
    }
}

}  // namespace AnimationList
