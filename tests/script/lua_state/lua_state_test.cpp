/*
 * Exercises the Lua state that game scripts run in: the constants, objects and libraries it
 * offers, how print and failing chunks reach the log, and how currentAction is set around an
 * action's script. The tests drive it from outside: Run executes a chunk and returns the lines it
 * logged, and Eval gives the value of an expression as text. RunLuaString and RunActionScriptText
 * take no state argument, but what they do is read back through the same fixture. Several tests
 * finish by running one more script, since a failed chunk must leave the state usable.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/schema/game_schema_names.h"
#include "model/schema/game_schema_tables.h"
#include "script/lua_state/predefined_globals.h"
#include "script/script_fixture.h"

namespace {

using TLines = std::vector<std::string>;

// gtest constructs this class anew for each TEST_F, so every test using it builds its own lua
// member.
class LuaStateTest : public testing::Test {
protected:
    TScriptFixture lua;
};

TEST_F(LuaStateTest, EveryFieldIdHasItsConstantAndTheRootAndEndNamesHaveNone) {
    // Both ends are left out of the range, because the root and end names must have no constant;
    // they are checked after the loop.
    for (int id = kRootElementNameId + 1; id < kEndNameId; ++id) {
        std::string name(GetSchemaXMLName(id));
        // One name has two ids; its constant holds the later one.
        int expected = name == "SceneBrightness" ? 594 : id;
        // An undefined global evaluates to "nil", so a missing constant fails here with its name
        // in the message.
        EXPECT_EQ(lua.Eval("V" + name), std::to_string(expected)) << name;
    }
    EXPECT_EQ(lua.Eval("V" + std::string(GetSchemaXMLName(kRootElementNameId))), "nil");
    EXPECT_EQ(lua.Eval("V" + std::string(GetSchemaXMLName(kEndNameId))), "nil");
    // The loop takes names and ids from the schema itself, so it would still pass if ids shifted
    // there. These written-out numbers would not.
    EXPECT_EQ(lua.Eval("VScenes"), "101");
    EXPECT_EQ(lua.Eval("VCharacterPosition"), "512");
    EXPECT_EQ(lua.Eval("VScriptVariableValue"), "696");
}

TEST_F(LuaStateTest, EveryTableHasItsConstant) {
    EXPECT_EQ(lua.Eval("eGame"), "-1");
    for (const TSchemaTable& table : GetSchemaTables()) {
        // The table's constant is evaluated as a Lua global and its id compared as text, since
        // Eval returns text.
        EXPECT_EQ(lua.Eval(std::string(table.constant)), std::to_string(table.id));
    }
    // A literal id, so that a renumbered schema is noticed even though the loop agrees with it.
    EXPECT_EQ(lua.Eval("eModels"), "35");
}

TEST_F(LuaStateTest, TheEnumerationsHoldTheValuesOfTheirFields) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"eTransparencyUndefined", "-1"}, {"eTransparencyAlpha", "2"},
        {"eExecutionTypeRightMouseClick", "0"}, {"eExecutionTypeCalledByOtherAction", "5"},
        {"eExecutionTypeLeftMouseClickIm", "7"}, {"eExecutionTypeFixtureDroppedImOther", "28"},
        {"eAtEndOfScene", "32"}, {"eReplayRandom", "2"}, {"eButtonGive", "2"},
        {"eButtonCommandInGroup", "6"}, {"eUseOnObjects", "2"}, {"eDialogReturnToEnd", "2"},
        {"eSandardActionWithIndividual", "4"}, {"eTriLinearInterpolation", "2"},
        {"eMultipleContainers", "2"}, {"eSetStdCommandOnSuccess", "2"}, {"eOnlyTextOutput", "2"},
        {"eDrawActionTextAtRect", "2"}, {"eDisableInteractionAlways", "2"},
        {"eTunnelEffect", "7"}, {"eInterfaceDisplacementRelative", "5"},
        {"eScriptTypeDefinition", "1"}, {"eAlignCenteredWithLeftPos", "5"},
        {"eMusicVolume", "0"}, {"eSoundVolume", "1"}, {"eSpeechVolume", "2"},
        // No constants for the unused execution types.
        {"eExecutionType4", "nil"},
    };
    // A name without a constant is an undefined global, which gives "nil"; the last case relies on
    // that.
    for (const auto& [name, value] : cases) EXPECT_EQ(lua.Eval(name), value) << name;
}

TEST_F(LuaStateTest, ThePredefinedObjectsAndValues) {
    // This text is how the other tests recognise the empty object in an Eval result.
    EXPECT_EQ(lua.Eval("emptyObject"), "---Empty---");
    EXPECT_EQ(lua.Eval("game:getId().tableId"), "-1");
    EXPECT_EQ(lua.Eval("game:getId().id"), "1");
    // Joining both coordinates into one string lets a single Eval check them together.
    EXPECT_EQ(lua.Eval("DIVIDING_POINT.x .. ',' .. DIVIDING_POINT.y"), "-10000,-10000");
    // A fixture built without an argument supplies this directory.
    EXPECT_EQ(lua.Eval("localAppDir"), "/home/player/game");
}

TEST(LuaStateWithoutDirectoryTest, LocalAppDirIsNotSetForAnEmptyDirectory) {
    // Built by hand instead of through LuaStateTest, because the directory has to be passed to the
    // constructor.
    TScriptFixture lua("");
    EXPECT_EQ(lua.Eval("localAppDir"), "nil");
}

TEST_F(LuaStateTest, WhatStartUpDefinedIsPredefinedAndWhatScriptsDefineIsNot) {
    // This global exists in the state just like the ones below, but a script made it after
    // start-up, so it must not count as predefined.
    lua.Run("myGlobal = 1");
    for (const char* name : {"getObject", "getTime", "startAction", "setCursorPos",
                             "emptyObject", "game", "print", "string", "createSprite",
                             "VCharacterPosition", "eModels", "eSpeechVolume",
                             "DIVIDING_POINT", "localAppDir"}) {
        EXPECT_TRUE(IsPredefinedGlobal(name)) << name;
    }
    EXPECT_FALSE(IsPredefinedGlobal("myGlobal"));
    // currentAction changes with the action whose script is running, so it is not part of what
    // start-up defined.
    EXPECT_FALSE(IsPredefinedGlobal("currentAction"));
}

TEST_F(LuaStateTest, PrintWritesOneInfoLinePerCallAsPlainText) {
    // Arguments are joined by tabs with none at the end, percent signs pass through unformatted,
    // and a call without arguments still writes one empty line.
    const std::vector<std::pair<const char*, TLines>> cases = {
        {"print('a', 1, nil)", {"a\t1\tnil"}},
        {"print('100%s done %d')", {"100%s done %d"}},
        {"print()", {""}},
        {"print('one') print('two')", {"one", "two"}},
        {"print(setmetatable({}, {__tostring = function() return 'custom' end}))", {"custom"}},
    };
    for (const auto& [code, lines] : cases) EXPECT_EQ(lua.Run(code), lines) << code;
}

TEST_F(LuaStateTest, ATostringThatGivesNoStringEndsTheChunkWithItsError) {
    TLines lines = lua.Run(
        "print('before', setmetatable({}, {__tostring = function() return {} end}))");
    // The two lines are the error and the echoed chunk. 'before' does not appear, although it was
    // converted first: print writes nothing until all its arguments are text.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("'tostring' must return a string to 'print'"), std::string::npos)
        << lines[0];
    // The cut-short print left nothing behind for the next one.
    EXPECT_EQ(lua.Run("print('next')"), TLines{"next"});
}

TEST_F(LuaStateTest, AnErrorIsLoggedWithTheWholeTextAndTheStateGoesOn) {
    // A failed chunk must take its error value off the stack again, so the height is compared
    // after each failure.
    int top = lua_gettop(lua.L());
    // This chunk fails while it is compiled, the next one while it runs; both give the same pair
    // of lines. Lua names a chunk by its source text, hence the [string "..."] part.
    EXPECT_EQ(lua.Run("x = = 1"),
              (TLines{"Error: Failed to run string in Lua: [string \"x = = 1\"]:1: unexpected "
                      "symbol near '='",
                      "Error: String content: x = = 1"}));
    EXPECT_EQ(lua_gettop(lua.L()), top);
    EXPECT_EQ(lua.Run("error('stop here')"),
              (TLines{"Error: Failed to run string in Lua: [string \"error('stop here')\"]:1: "
                      "stop here",
                      "Error: String content: error('stop here')"}));
    EXPECT_EQ(lua_gettop(lua.L()), top);
    EXPECT_EQ(lua.Run("print('still running')"), TLines{"still running"});
}

TEST_F(LuaStateTest, ChunkResultsDoNotStayOnTheStack) {
    int top = lua_gettop(lua.L());
    // If results stayed behind, three values per run would leave the stack 3000 higher.
    for (int i = 0; i < 1000; ++i) RunLuaString("return 1, 2, 3");
    EXPECT_EQ(lua_gettop(lua.L()), top);
}

TEST_F(LuaStateTest, DefinitionsStayVisibleToLaterScripts) {
    // The function is a global, so it outlives its chunk; a local would be gone before Eval runs.
    lua.Run("function double(n) return 2 * n end");
    EXPECT_EQ(lua.Eval("double(21)"), "42");
}

TEST_F(LuaStateTest, ScriptsGetTheSandboxLibrariesOnly) {
    // For the os entries, "nil" also shows that the os table itself exists, as indexing a missing
    // table would raise an error instead.
    for (const char* name :
         {"io", "debug", "package", "require", "module", "dofile", "loadfile", "os.execute",
          "os.exit", "os.remove", "os.rename", "os.tmpname", "os.getenv", "os.setlocale",
          "newproxy"}) {
        EXPECT_EQ(lua.Eval(name), "nil") << name;
    }
    for (const char* name :
         {"print", "tostring", "pcall", "error", "setmetatable", "load", "loadstring",
          "coroutine.wrap", "string.format", "string.rep", "table.insert", "table.concat",
          "math.floor", "math.random", "os.time", "os.clock", "os.date", "os.difftime"}) {
        EXPECT_NE(lua.Eval(name), "nil") << name;
    }
    EXPECT_EQ(lua.Eval("os.difftime(os.time(), os.time() - 5)"), "5");
}

TEST_F(LuaStateTest, BinaryChunksAreRefusedAndTextChunksStillLoad) {
    // string.dump turns a function into its binary form. It is kept in a global so that the later
    // chunks can try to load it.
    lua.Run("compiled = string.dump(function() return 42 end)");
    const std::string refused = "binary chunks are not loaded: scripts are loaded as text only";
    // On failure loadstring and load return nil and a message; select(2, ...) picks the message,
    // while the plain call shows the nil.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"select(2, loadstring(compiled))", refused},
        {"loadstring(compiled)", "nil"},
        // A reader that hands the chunk over in two pieces, the signature's byte first.
        {"(function() local pieces = {compiled:sub(1, 1), compiled:sub(2)}; local i = 0; "
         "return select(2, load(function() i = i + 1; return pieces[i] end)) end)()",
         refused},
        {"loadstring('return 6 * 7')()", "42"},
        {"(function() local done; return load(function() if done then return nil end; "
         "done = true; return 'return 7' end)() end)()",
         "7"},
    };
    for (const auto& [expression, expected] : cases) {
        EXPECT_EQ(lua.Eval(expression), expected) << expression;
    }
    lua_getglobal(lua.L(), "compiled");
    // Copied before the pop, because Lua vouches for the pointer only while the value is on the
    // stack.
    std::string compiled = lua_tostring(lua.L(), -1);
    lua_pop(lua.L(), 1);
    // Exactly one line is expected: unlike a failing text chunk, a refused binary one is not
    // echoed as string content.
    EXPECT_EQ(lua.Run(compiled), TLines{"Error: Failed to run string in Lua: " + refused});
    EXPECT_EQ(lua.Run("print('still running')"), TLines{"still running"});
}

TEST_F(LuaStateTest, APrintInsideATostringWritesItsOwnLine) {
    // The inner print runs while the outer one is still converting its second argument. Its line
    // comes first, and 'outer1', already converted, must survive the nested call.
    EXPECT_EQ(lua.Run("print('outer1', setmetatable({}, {__tostring = function() "
                      "print('inner') return 'outer2' end}), 'outer3')"),
              (TLines{"inner", "outer1\touter2\touter3"}));
    EXPECT_EQ(lua.Run("print('next')"), TLines{"next"});
}

// print takes as many arguments as unpack gives, as Lua's own does.
TEST_F(LuaStateTest, APrintOfThousandsOfArgumentsWritesThemAllOnOneLine) {
    TLines lines = lua.Run("local t = {} for i = 1, 7000 do t[i] = i end print(unpack(t))");
    // Stops the test here if there is no line, since lines[0] is read below.
    ASSERT_EQ(lines.size(), 1u);
    std::string expected = "1";
    // The tab goes before each number from 2 on, which leaves none at the end.
    for (int i = 2; i <= 7000; ++i) expected += "\t" + std::to_string(i);
    EXPECT_EQ(lines[0], expected);
}

TEST_F(LuaStateTest, ARunawayTostringEndsTheChunkAndTheNextOneRuns) {
    // The metamethod calls tostring on the same value, which calls the metamethod again, so the
    // recursion ends only when Lua raises its overflow error.
    TLines lines = lua.Run(
        "local t = setmetatable({}, {}); getmetatable(t).__tostring = function(v) "
        "return tostring(v) end; print(t)");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("stack overflow"), std::string::npos) << lines[0];
    EXPECT_EQ(lua.Run("print('still running')"), TLines{"still running"});
}

TEST_F(LuaStateTest, AnErrorValueThatIsNoStringIsLoggedAsWhatItIs) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"error(42, 0)", "Error: Failed to run string in Lua: 42"},
        {"error({})", "Error: Failed to run string in Lua: (error object is not a string)"},
        {"error()", "Error: Failed to run string in Lua: (error object is nil)"},
    };
    for (const auto& [code, line] : cases) {
        TLines lines = lua.Run(code);
        ASSERT_EQ(lines.size(), 2u) << code;
        // Only the first line is compared; the second echoes the chunk.
        EXPECT_EQ(lines[0], line) << code;
    }
}

TEST_F(LuaStateTest, ActionScriptsSeeTheirActiveActionAsCurrentAction) {
    TQuorvellanObject action = lua.Make(eActions, GameActions, "Act");
    TQuorvellanObject active;
    lua.Db().CreateSaveGameObject(active, eActiveActions, action);
    // The name differs from "Act", so the result shows that the script sees the active action and
    // not the action it was created from.
    active.SetName("Running");
    RunActionScriptText(active, "seen = currentAction:getName()");
    EXPECT_EQ(lua.Eval("seen"), "Running");
    // Once the action's script is done, the global reads as the empty object again.
    EXPECT_EQ(lua.Eval("currentAction"), "---Empty---");
}

TEST_F(LuaStateTest, AGlobalTableThatRefusesCurrentActionStopsOnlyTheActionScript) {
    TQuorvellanObject action = lua.Make(eActions, GameActions, "Act");
    TQuorvellanObject active;
    lua.Db().CreateSaveGameObject(active, eActiveActions, action);
    active.SetName("Running");
    // Lua calls __newindex only for keys the table lacks. currentAction is not in _G yet, so
    // setting it raises this error.
    lua.Run("setmetatable(_G, {__newindex = function() error('no new globals') end})");
    lua.ClearLog();
    // rawset bypasses the metatable, so 'ran' would be set if the script ran at all. Its nil value
    // below proves that it was never started.
    RunActionScriptText(active, "rawset(_G, 'ran', true)");
    TLines lines = lua.Log();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("Error: Failed to set currentAction for a script: "))
        << lines[0];
    EXPECT_NE(lines[0].find("no new globals"), std::string::npos) << lines[0];

    // With the metatable gone, globals can be set again, and the same active action's script runs
    // normally.
    lua.Run("setmetatable(_G, nil)");
    EXPECT_EQ(lua.Eval("ran"), "nil");
    RunActionScriptText(active, "seen = currentAction:getName()");
    EXPECT_EQ(lua.Eval("seen"), "Running");
}

// What an action's script starts while it runs (a scene change from setValue runs other
// actions' script parts) runs with its own currentAction, and the outer script then sees
// its own again: the value it had, also one it set itself.
TEST_F(LuaStateTest, AScriptRunInsideAnActionScriptGivesTheOuterOneItsCurrentActionBack) {
    // Static because lua_register takes a plain function pointer, so the lambda cannot capture a
    // local.
    static TQuorvellanObject inner;
    TQuorvellanObject action = lua.Make(eActions, GameActions, "Act");
    TQuorvellanObject outer;
    lua.Db().CreateSaveGameObject(outer, eActiveActions, action);
    outer.SetName("Outer");
    lua.Db().CreateSaveGameObject(inner, eActiveActions, action);
    inner.SetName("Inner");
    lua_register(lua.L(), "runInner", [](lua_State*) {
        RunActionScriptText(inner, "innerSaw = currentAction:getName()");
        return 0;
    });
    // The first runInner must bring back "Outer". The script then overwrites currentAction with a
    // string, and the second runInner must bring back 'own', so what is restored is the value
    // found at the call, not the outer action.
    RunActionScriptText(outer, "before = currentAction:getName() runInner() "
                               "after = currentAction:getName() "
                               "currentAction = 'own' runInner() own = currentAction");
    EXPECT_EQ(lua.Eval("before"), "Outer");
    EXPECT_EQ(lua.Eval("innerSaw"), "Inner");
    EXPECT_EQ(lua.Eval("after"), "Outer");
    EXPECT_EQ(lua.Eval("own"), "own");
    EXPECT_EQ(lua.Eval("currentAction"), "---Empty---");
    // The static outlives the fixture, so it is emptied to keep it from referring to an object of
    // this test.
    inner = TQuorvellanObject();
}

}  // namespace
