#pragma once

#include <lua.hpp>

// A Lua error is a longjmp: it jumps over C++ frames without running their destructors. A
// function that holds C++ objects (a handle above all, which its object keeps a pointer to)
// while it calls something that can raise (a push that allocates, which can run a
// collection step and a script's __gc) runs that call through here, so that the error
// stops at the protected call and the caller destroys what it holds before it raises again.

using TProtectedWork = void (*)(lua_State* L, void* context);

// Runs work(L, context) protected. The work sees the caller's first `arguments` stack values
// as its own 1..arguments. True: the values it pushed are on the stack, adjusted to
// `results`. False: the error value is on the stack instead.
bool CallProtectedWork(lua_State* L, int arguments, int results, TProtectedWork work,
                       void* context);

template <typename Work>
bool CallProtected(lua_State* L, int arguments, int results, Work& work) {
    auto run = [](lua_State* state, void* context) { (*static_cast<Work*>(context))(state); };
    return CallProtectedWork(L, arguments, results, run, &work);
}

// A Lua C function's one result, pushed from a C++ value that lives outside the protected
// push: fill(held) makes the value, push(L, held) pushes it, and the value is destroyed
// before an error of the push is raised again.
template <typename Held, typename Fill, typename Push>
int PushHeldProtected(lua_State* L, Fill fill, Push push) {
    bool pushed = false;
    {
        Held held;
        fill(held);
        auto work = [&held, &push](lua_State* state) { push(state, held); };
        pushed = CallProtected(L, 0, 1, work);
    }
    return pushed ? 1 : lua_error(L);
}

// The error value at the index as text, without anything that can raise: a string as it
// is, any other value by its type.
const char* LuaErrorText(lua_State* L, int index);

// After a script failed for want of memory: the collector frees the garbage it left at once,
// so that the next script has the room. Lua 5.1 collects only as allocations go on, and the
// next one may come when the memory is still full. Nothing is on the stack for it.
void CollectAfterMemoryError(lua_State* L);
