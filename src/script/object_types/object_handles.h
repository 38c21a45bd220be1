#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <lua.hpp>

class TQuorvellanObject;

// The handles that the object userdata of one Lua state hold, each under a slot number.
//
// A userdata has no finaliser of its own: the collector calls a userdata's finaliser through
// a Lua call and frees the userdata only in the cycle after, which costs as much as all the
// rest of a getObject. Instead every userdata gets an empty table of its own as its
// environment, which is entered under the userdata's slot in a table with weak values, and
// once per collection cycle a sentinel's finaliser gives back the handles whose entries the
// collector cleared: those userdata are gone. A handle given back is kept for the next
// userdata, so a push needs no handle from the heap.
//
// The entry is the environment, not the userdata: the collector also clears from weak values
// a userdata that a script's finaliser brings back (one it found unreached, then reached
// again from the finaliser's own userdata), which would go on reading a handle given to
// another userdata or freed. Nothing but its userdata reaches the environment, and the
// collector marks it whenever it marks the userdata, so the entry goes only with the
// userdata. A table with weak keys, keyed by the userdata, would keep the entry as well, but
// its hash part makes a getObject half as slow again.
class TObjectHandles {
public:
    TObjectHandles();
    ~TObjectHandles();
    TObjectHandles(const TObjectHandles&) = delete;
    TObjectHandles& operator=(const TObjectHandles&) = delete;

    // Makes the weak table and the first sentinel in the state; raises as an allocation does.
    void Open(lua_State* L);
    // An empty handle of its own for the userdata on top of the stack, which is given its
    // environment and entered in the weak table. Raises only when there is no memory for
    // either; the handle then goes back with the next cycle's collected ones.
    TQuorvellanObject& Take(lua_State* L);
    // The sentinel's finaliser, at the end of a collection cycle: gives back the handle of
    // every userdata the collector cleared from the weak table, and sets the next sentinel.
    void EndCycle(lua_State* L);

private:
    struct TSlot {
        std::unique_ptr<TQuorvellanObject> handle;
        // The last cycle whose walk of the weak table found the slot's userdata's entry.
        uint32_t seen = 0;
        bool taken = false;
    };

    // A free slot, marked taken, with a handle; allocates nothing in the state.
    uint32_t TakeSlot();
    void ReleaseCollected(lua_State* L);
    void Release(uint32_t slot);
    void PushSentinel(lua_State* L);

    std::vector<TSlot> m_slots;  // slot n at n - 1; n is the key of the userdata's entry
    std::vector<uint32_t> m_free;
    // Free slots that still hold a handle: a few are kept for the next pushes, and after a
    // script let go of a great many objects at once, the rest of their memory goes.
    size_t m_spareHandles = 0;
    uint32_t m_cycle = 0;
    int m_table = LUA_NOREF;
    int m_sentinelMetatable = LUA_NOREF;
};
