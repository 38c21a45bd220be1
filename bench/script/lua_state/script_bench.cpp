// What a script pays for the object type and for object paths, each beside the bare work in
// the same run: a field read and written through the object userdata against a bare Lua C
// function doing the same handle reads and writes, and getObject of a "Table[name]" path
// against the same lookup by name from C++, and table.sort, ours that looks at the script's
// budget, against Lua 5.1's own.
//
// Both sides of a pair run in every iteration, in turns, and are timed by the thread's CPU
// time, so that other programs on a busy machine neither stretch one side alone nor the
// ratio. Each benchmark checks that both sides did all their work, and its bound.
#include <benchmark/benchmark.h>

#include <string>

#include <lua.hpp>

#include "model/core/quorvellan_object.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "script/lua_state/scripting.h"
#include "script/object_types/object_userdata.h"
#include "support/game_test_database.h"
#include "support/paired_turns.h"

namespace {

constexpr int kFieldLoops = 1000000;
constexpr double kFieldBound = 1.3;
constexpr int kPathLoops = 100000;
constexpr double kPathBound = 3.0;
constexpr int kSortLength = 200000;
constexpr double kSortBound = 1.3;

// bareGetInt(handle, field) and bareSetInt(handle, field, value) on a light userdata
// holding the handle: the field access with nothing of the object type around it.
int BareGetInt(lua_State* L) {
    auto* object = static_cast<TQuorvellanObject*>(lua_touserdata(L, 1));
    lua_pushinteger(L, object->GetInt(static_cast<int>(lua_tointeger(L, 2))));
    return 1;
}

int BareSetInt(lua_State* L) {
    auto* object = static_cast<TQuorvellanObject*>(lua_touserdata(L, 1));
    object->SetInt(static_cast<int>(lua_tointeger(L, 2)), static_cast<int32_t>(lua_tointeger(L, 3)),
                   eWriteForced);
    return 0;
}

// Runs the compiled chunk once and adds its CPU time in seconds; false when it failed.
bool TimeChunk(lua_State* L, int chunk, double& seconds) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
    const double start = ThreadSeconds();
    const bool ran = lua_pcall(L, 0, 0, 0) == 0;
    seconds = ThreadSeconds() - start;
    if (!ran) lua_pop(L, 1);
    return ran;
}

// The chunk compiled once, kept in the registry; LUA_NOREF when it does not compile.
int Compile(lua_State* L, const std::string& code) {
    if (luaL_loadstring(L, code.c_str()) != 0) {
        lua_pop(L, 1);
        return LUA_NOREF;
    }
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

// A million reads and writes of a counter field, through the object type and through the
// bare functions, in turns. Each side must add exactly its loop count to the counter.
void BM_FieldLoopThroughObjectUserdata(benchmark::State& state) {
    TGameTestDatabase db;
    InitScripting(&db, "");
    lua_State* L = GetLuaState();
    TQuorvellanObject scene = db.Create(eScenes, db.GetGameObject(), GameSceneLinks);
    TQuorvellanObject counter = db.Create(eValues, scene, SceneValues);
    counter.SetName("Counter");
    counter.SetInt(ValueInt, 0, eWriteQuiet);
    PushObjectUserdata(L, counter);
    lua_setglobal(L, "counter");
    TQuorvellanObject bare(counter);
    lua_pushlightuserdata(L, &bare);
    lua_setglobal(L, "bareCounter");
    lua_register(L, "bareGetInt", BareGetInt);
    lua_register(L, "bareSetInt", BareSetInt);

    const std::string loops = std::to_string(kFieldLoops);
    const int objectLoop = Compile(L, "for i = 1, " + loops +
                                          " do counter:setValue(VValueInt, "
                                          "counter:getInt(VValueInt) + 1) end");
    const int bareLoop = Compile(L, "for i = 1, " + loops +
                                        " do bareSetInt(bareCounter, VValueInt, "
                                        "bareGetInt(bareCounter, VValueInt) + 1) end");
    auto run = [&](int chunk, double& seconds) {
        const int32_t before = counter.GetInt(ValueInt);
        const bool ran = TimeChunk(L, chunk, seconds);
        return ran && counter.GetInt(ValueInt) - before == kFieldLoops;
    };
    RunPairedTurns(
        state, [&](double& seconds) { return run(objectLoop, seconds); },
        [&](double& seconds) { return run(bareLoop, seconds); },
        TPairedReport{"the object type", "the bare function", "object_ns", "bare_ns",
                      "x_bare_c_function", kFieldLoops, kFieldBound},
        "a loop did not count every write");
    ShutdownScripting();
}
// A fixed number of iterations: the bound is checked on the median of all of them, never on
// the single iteration Google Benchmark would first try.
BENCHMARK(BM_FieldLoopThroughObjectUserdata)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

// getObject("Scenes[name]") for one of 200 scenes, against FindObjectByName from C++, in
// turns. Every lookup on both sides must find the scene.
void BM_GetObjectByPath(benchmark::State& state) {
    TGameTestDatabase db;
    for (int i = 0; i < 200; ++i) {
        TQuorvellanObject scene;
        db.CreateObject(scene, eScenes, db.GetGameObject(), GameSceneLinks);
        scene.SetName("Scene " + std::to_string(i));
    }
    InitScripting(&db, "");
    lua_State* L = GetLuaState();
    const int pathLoop = Compile(L, "local found = 0 for i = 1, " + std::to_string(kPathLoops) +
                                        " do if not getObject('Scenes[Scene 137]'):isEmpty() "
                                        "then found = found + 1 end end pathsFound = found");
    auto runPath = [&](double& seconds) {
        lua_pushnil(L);
        lua_setglobal(L, "pathsFound");
        if (!TimeChunk(L, pathLoop, seconds)) return false;
        lua_getglobal(L, "pathsFound");
        const bool all = lua_tointeger(L, -1) == kPathLoops;
        lua_pop(L, 1);
        return all;
    };
    auto runName = [&](double& seconds) {
        int found = 0;
        const double start = ThreadSeconds();
        for (int i = 0; i < kPathLoops; ++i) {
            TQuorvellanObject scene;
            found += db.FindObjectByName("Scene 137", eScenes, scene) ? 1 : 0;
        }
        seconds = ThreadSeconds() - start;
        return found == kPathLoops;
    };
    RunPairedTurns(state, runPath, runName,
                   TPairedReport{"getObject", "the lookup by name", "path_ns", "name_ns",
                                 "x_find_by_name", kPathLoops, kPathBound},
                   "a lookup missed the scene");
    ShutdownScripting();
}
BENCHMARK(BM_GetObjectByPath)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(31);

// Fills the global list with the same shuffled numbers, untimed, sorts it timed, and checks
// that it came out in order; false when a chunk failed or the list is out of order.
bool TimeSort(lua_State* L, int fill, int sort, int check, double& seconds) {
    double untimed = 0;
    if (!TimeChunk(L, fill, untimed) || !TimeChunk(L, sort, seconds) ||
        !TimeChunk(L, check, untimed)) {
        return false;
    }
    lua_getglobal(L, "inOrder");
    const bool inOrder = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return inOrder;
}

// table.sort of 200,000 shuffled numbers with a comparator of Lua: ours, Lua 5.1's quicksort
// step for step with a look at the budget every few thousand comparisons, in the player's
// state, against Lua 5.1's own in a bare state, in turns.
void BM_SortAgainstLuasOwn(benchmark::State& state) {
    TGameTestDatabase db;
    InitScripting(&db, "");
    lua_State* ours = GetLuaState();
    lua_State* bare = luaL_newstate();
    luaL_openlibs(bare);
    const std::string fill = "list = {} local x = 1 for i = 1, " + std::to_string(kSortLength) +
                             " do x = (x * 1103515245 + 12345) % 2147483648 list[i] = x end";
    const std::string sort = "table.sort(list, function(a, b) return a > b end)";
    const std::string check = "inOrder = true for i = 2, #list do "
                              "if list[i - 1] < list[i] then inOrder = false end end";
    auto side = [&](lua_State* L) {
        return [L, f = Compile(L, fill), s = Compile(L, sort), c = Compile(L, check)](
                   double& seconds) { return TimeSort(L, f, s, c, seconds); };
    };
    RunPairedTurns(state, side(ours), side(bare),
                   TPairedReport{"our table.sort", "Lua's own", "ours_ns", "lua_ns",
                                 "x_luas_own_sort", kSortLength, kSortBound},
                   "a sort failed or left the list out of order");
    lua_close(bare);
    ShutdownScripting();
}
BENCHMARK(BM_SortAgainstLuasOwn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
