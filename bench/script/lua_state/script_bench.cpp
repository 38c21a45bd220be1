// What a script pays for the object type and for object paths, each beside the bare work in
// the same run: a field read and written through the object userdata against a bare Lua C
// function doing the same handle reads and writes, and getObject of a "Table[name]" path
// against the same lookup by name from C++.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <lua.hpp>

#include "model/core/quorvellan_object.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "script/lua_state/scripting.h"
#include "script/object_types/object_userdata.h"
#include "support/bench_check.h"
#include "support/game_test_database.h"

namespace {

using TClockType = std::chrono::steady_clock;

double Seconds(TClockType::time_point start) {
    return std::chrono::duration<double>(TClockType::now() - start).count();
}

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

// Runs the chunk once and gives its time in seconds; false when it failed.
bool TimeChunk(lua_State* L, const std::string& code, double& seconds) {
    if (luaL_loadstring(L, code.c_str()) != 0) return false;
    TClockType::time_point start = TClockType::now();
    bool ran = lua_pcall(L, 0, 0, 0) == 0;
    seconds = Seconds(start);
    if (!ran) lua_pop(L, 1);
    return ran;
}

// A million reads and writes of a counter field, through the object type and through the
// bare functions, timed in the same run.
void BM_FieldLoopThroughObjectUserdata(benchmark::State& state) {
    TGameTestDatabase db;
    InitScripting(&db, "");
    lua_State* L = GetLuaState();
    TQuorvellanObject scene = db.Create(eScenes, db.GetGameObject(), GameSceneLinks);
    TQuorvellanObject counter = db.Create(eValues, scene, SceneValues);
    counter.SetName("Counter");
    PushObjectUserdata(L, counter);
    lua_setglobal(L, "counter");
    TQuorvellanObject bare(counter);
    lua_pushlightuserdata(L, &bare);
    lua_setglobal(L, "bareCounter");
    lua_register(L, "bareGetInt", BareGetInt);
    lua_register(L, "bareSetInt", BareSetInt);

    const std::string objectLoop =
        "for i = 1, 1000000 do counter:setValue(VValueInt, counter:getInt(VValueInt) + 1) end";
    const std::string bareLoop =
        "for i = 1, 1000000 do bareSetInt(bareCounter, VValueInt, "
        "bareGetInt(bareCounter, VValueInt) + 1) end";
    double objectSeconds = 0, bareSeconds = 0, objectTotal = 0, bareTotal = 0;
    bool ran = true;
    for (auto _ : state) {
        ran = ran && TimeChunk(L, objectLoop, objectSeconds) && TimeChunk(L, bareLoop, bareSeconds);
        objectTotal += objectSeconds;
        bareTotal += bareSeconds;
        state.SetIterationTime(objectSeconds);
    }
    bool counted = counter.GetInt(ValueInt) == int32_t(2000000 * state.iterations());
    ShutdownScripting();
    if (!BenchCheck(state, ran && counted, "the loops did not count every write")) return;
    state.counters["x_bare_c_function"] = bareTotal > 0 ? objectTotal / bareTotal : 0;
}
BENCHMARK(BM_FieldLoopThroughObjectUserdata)->UseManualTime()->Unit(benchmark::kMillisecond);

// getObject("Scenes[name]") for one of 200 scenes, against FindObjectByName from C++.
void BM_GetObjectByPath(benchmark::State& state) {
    TGameTestDatabase db;
    for (int i = 0; i < 200; ++i) {
        TQuorvellanObject scene;
        db.CreateObject(scene, eScenes, db.GetGameObject(), GameSceneLinks);
        scene.SetName("Scene " + std::to_string(i));
    }
    InitScripting(&db, "");
    lua_State* L = GetLuaState();
    const std::string pathLoop =
        "local found = 0 for i = 1, 100000 do "
        "if not getObject('Scenes[Scene 137]'):isEmpty() then found = found + 1 end end "
        "pathsFound = found";
    double pathSeconds = 0, pathTotal = 0, nameTotal = 0;
    bool ran = true;
    int found = 0;
    for (auto _ : state) {
        ran = ran && TimeChunk(L, pathLoop, pathSeconds);
        pathTotal += pathSeconds;
        state.SetIterationTime(pathSeconds);
        TClockType::time_point start = TClockType::now();
        for (int i = 0; i < 100000; ++i) {
            TQuorvellanObject scene;
            found += db.FindObjectByName("Scene 137", eScenes, scene) ? 1 : 0;
        }
        nameTotal += Seconds(start);
    }
    lua_getglobal(L, "pathsFound");
    bool pathsFound = lua_tointeger(L, -1) == 100000;
    lua_pop(L, 1);
    ShutdownScripting();
    bool named = found == int(100000 * state.iterations());
    if (!BenchCheck(state, ran && pathsFound && named, "a lookup missed the scene")) return;
    state.counters["x_find_by_name"] = nameTotal > 0 ? pathTotal / nameTotal : 0;
}
BENCHMARK(BM_GetObjectByPath)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
