/*
 * Keeps the running animations and puts off their deletion while any walk is under way. Removal
 * moves an instance to a second list and leaves an empty slot, so the indexes of loops in progress
 * stay valid. When the last walk object goes, the empty slots are erased and the removed instances
 * deleted.
 */
#include "scene/animations/animation_list.h"

#include <algorithm>
#include <utility>

namespace AnimationList {

namespace {

int g_walkDepth = 0;
bool g_deleting = false;

TEntries& Removed() {
    static TEntries removed;
    return removed;
}

void DeleteRemoved() {
    TEntries& entries = Entries();
    std::erase_if(entries, [](const std::unique_ptr<TGAnimation>& entry) { return !entry; });
    // Destructors may lead to further removals, so each batch is moved out before it is destroyed
    // and the loop runs until nothing new has arrived.
    while (!Removed().empty()) {
        TEntries dead = std::move(Removed());
        Removed().clear();
    }
}

}  // namespace

TEntries& Entries() {
    static TEntries entries;
    return entries;
}

TWalk::TWalk() { ++g_walkDepth; }

TWalk::~TWalk() {
    if (--g_walkDepth == 0) DeleteRemoved();
}

TGAnimation* Append(std::unique_ptr<TGAnimation> animation) {
    Entries().push_back(std::move(animation));
    return Entries().back().get();
}

void Remove(TGAnimation* animation) {
    const TWalk walk;
    TEntries& entries = Entries();
    auto slot = std::find_if(entries.begin(), entries.end(),
                             [&](const auto& entry) { return entry.get() == animation; });
    if (slot == entries.end()) return;
    Removed().push_back(std::move(*slot));
    // The slot is already empty here, so an owner that calls Remove again for this instance
    // changes nothing.
    animation->TellOwnersRemoved();
}

bool Contains(const TGAnimation* animation) {
    return animation && std::any_of(Entries().begin(), Entries().end(), [&](const auto& entry) {
               return entry.get() == animation;
           });
}

bool IsRemoved(const TGAnimation* animation) {
    return animation && std::any_of(Removed().begin(), Removed().end(), [&](const auto& entry) {
               return entry.get() == animation;
           });
}

void DeleteAll() {
    const bool wasDeleting = std::exchange(g_deleting, true);
    {
        // The inner scope ends this walk, and with it any deletion it triggers, while the flag is
        // still set.
        const TWalk walk;
        TEntries& entries = Entries();
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i]) Remove(entries[i].get());
        }
    }
    g_deleting = wasDeleting;
}

bool IsBeingDeleted() { return g_deleting; }

}  // namespace AnimationList
