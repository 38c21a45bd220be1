#include "script/object_types/object_handles.h"

#include "model/core/quorvellan_object.h"

namespace {

constexpr size_t kSpareHandles = 4096;

// The sentinel is a userdata that nothing references: every cycle collects it, and its
// finaliser, which runs once the cycle has cleared the weak table, makes the next one.
int SentinelCollect(lua_State* L) {
    auto* handles = static_cast<TObjectHandles*>(lua_touserdata(L, lua_upvalueindex(1)));
    handles->EndCycle(L);
    return 0;
}

}  // namespace

TObjectHandles::TObjectHandles() = default;

TObjectHandles::~TObjectHandles() = default;

void TObjectHandles::Open(lua_State* L) {
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    m_table = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_createtable(L, 0, 1);
    lua_pushlightuserdata(L, this);
    lua_pushcclosure(L, SentinelCollect, 1);
    lua_setfield(L, -2, "__gc");
    m_sentinelMetatable = luaL_ref(L, LUA_REGISTRYINDEX);
    PushSentinel(L);
}

// The slot is entered in the weak table with the userdata itself before anything allocates:
// a collection cycle that ends in the allocation of the environment then finds the slot
// taken by a live userdata, and a finaliser that cycle runs may take slots of its own, which
// moves the slot vector, so only the slot's number is held across the allocation.
TQuorvellanObject& TObjectHandles::Take(lua_State* L) {
    const uint32_t slot = TakeSlot();
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_table);
    lua_pushvalue(L, -2);
    lua_rawseti(L, -2, int(slot));
    lua_createtable(L, 0, 0);
    lua_pushvalue(L, -1);
    lua_setfenv(L, -4);  // the userdata, below the weak table and its environment's two copies
    lua_rawseti(L, -2, int(slot));
    lua_pop(L, 1);
    return *m_slots[slot - 1].handle;
}

uint32_t TObjectHandles::TakeSlot() {
    uint32_t slot = 0;
    if (m_free.empty()) {
        m_slots.emplace_back();
        slot = uint32_t(m_slots.size());
    } else {
        slot = m_free.back();
        m_free.pop_back();
    }
    TSlot& entry = m_slots[slot - 1];
    if (entry.handle) {
        --m_spareHandles;
    } else {
        entry.handle = std::make_unique<TQuorvellanObject>();
    }
    entry.taken = true;
    return slot;
}

void TObjectHandles::EndCycle(lua_State* L) {
    ReleaseCollected(L);
    PushSentinel(L);
}

// The table is walked for the entries it still holds rather than asked slot by slot: a
// walk steps over the cleared entries without a call each.
void TObjectHandles::ReleaseCollected(lua_State* L) {
    ++m_cycle;
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_table);
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        m_slots[size_t(lua_tointeger(L, -2)) - 1].seen = m_cycle;
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    for (uint32_t slot = 1; slot <= m_slots.size(); ++slot) {
        const TSlot& entry = m_slots[slot - 1];
        if (entry.taken && entry.seen != m_cycle) Release(slot);
    }
}

void TObjectHandles::Release(uint32_t slot) {
    TSlot& entry = m_slots[slot - 1];
    entry.taken = false;
    if (m_spareHandles < kSpareHandles) {
        entry.handle->Clear(true);
        ++m_spareHandles;
    } else {
        entry.handle.reset();
    }
    m_free.push_back(slot);
}

void TObjectHandles::PushSentinel(lua_State* L) {
    lua_newuserdata(L, 0);
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_sentinelMetatable);
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
}
