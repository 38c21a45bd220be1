#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/core/quorvellan_object_list.h"
#include "model/schema/game_schema_names.h"
#include "script/saved_globals/saved_globals.h"
#include "script/script_fixture.h"

namespace {

using TLines = std::vector<std::string>;

class SavedGlobalsTest : public testing::Test {
protected:
    // Saves the globals, sets every saved one to nil and restores them.
    void SaveClearRestore(const char* clear) {
        SaveLuaGlobals(lua.Db());
        lua.Run(clear);
        RestoreLuaGlobals(lua.Db());
    }


    TScriptFixture lua;
};

TEST_F(SavedGlobalsTest, ValuesAndTablesComeBackAsTheyWere) {
    lua.Run(R"(
        counter = 3
        tenth = 0.1
        third = 1 / 3
        big = 123456789012345678
        flag = false
        word = "True"
        text = "a \"quoted\" line\nand\ta tab & <more>"
        nested = {name = "chest", [1] = "first", [2] = {deep = true}, [2^40] = "wide"}
        rounded = {[1.5] = "one and a half"}
        scratch = {_temporary_ = true, keep = "no"}
        helper = function() return 1 end
        held = game
    )");
    SaveClearRestore("counter, tenth, third, big, flag, word, text, nested, rounded, scratch, "
                     "helper, held = nil");
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"counter", "3"},
        {"tenth == 0.1", "true"},
        {"third == 1 / 3", "true"},
        {"big == 123456789012345678", "true"},
        {"flag", "false"},
        {"word", "True"},
        {"text == \"a \\\"quoted\\\" line\\nand\\ta tab & <more>\"", "true"},
        {"nested.name", "chest"},
        {"nested[1]", "first"},
        {"nested[2].deep", "true"},
        {"nested[2^40]", "wide"},
        {"rounded[1]", "one and a half"},
        {"scratch", "nil"},
        {"helper", "nil"},
        {"held", "nil"},
    };
    for (const auto& [expression, expected] : cases) {
        EXPECT_EQ(lua.Eval(expression), expected) << expression;
    }
}

TEST_F(SavedGlobalsTest, EntriesHoldTheirKeysTypesAndTexts) {
    lua.Run("tenth = 0.1 t = {[2^40] = true, [-3] = 'minus'}");
    SaveLuaGlobals(lua.Db());
    TQuorvellanObjectList entries;
    lua.Db().GetObjects(eScriptVariables, entries, true);
    std::vector<std::string> described;
    for (size_t i = 0; i < entries.Count(); ++i) {
        const TQuorvellanObject& e = entries[i];
        described.push_back(e.GetName() +
                            " key=" + std::to_string(e.GetInt(ScriptVariableKeyType)) +
                            " value=" + std::to_string(e.GetInt(ScriptVariableValueType)) +
                            " '" + e.GetString(ScriptVariableValue) + "' global=" +
                            (e.GetBool(ScriptVariableIsGlobalVar) ? "yes" : "no"));
    }
    std::sort(described.begin(), described.end());
    EXPECT_EQ(described, (std::vector<std::string>{
                             "-3 key=3 value=4 'minus' global=no",
                             "1099511627776 key=3 value=1 'true' global=no",
                             "t key=4 value=5 '' global=yes",
                             "tenth key=4 value=3 '0.1' global=yes",
                         }));
}

// A table met again on the path to it is saved as an empty table, with one warning for the
// global: a table that holds itself under eight keys was saved once per path, 8^9 times.
TEST_F(SavedGlobalsTest, ATableThatContainsItselfIsSavedOnceWithOneWarning) {
    lua.Run("loop = {name = 'ring'} loop.next = loop "
            "many = {} for i = 1, 8 do many[i] = many end "
            "shared = {} pair = {shared, shared} "
            "everything = _G");
    lua.ClearLog();
    SaveLuaGlobals(lua.Db());
    std::vector<std::string> warnings = lua.Log();
    std::sort(warnings.begin(), warnings.end());
    auto warning = [](const char* global) {
        return std::string("Warning: The lua table '") + global +
               "' contains itself, which was saved as an empty table. Either fix the cyclic "
               "reference or use '_temporary_' field to avoid table being stored in savegames.";
    };
    EXPECT_EQ(warnings, (TLines{warning("everything"), warning("loop"), warning("many")}));
    lua.Run("loop, many, shared, pair, everything = nil");
    RestoreLuaGlobals(lua.Db());
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"loop.name", "ring"},
        {"next(loop.next)", "nil"},
        {"#many", "8"},
        {"next(many[8])", "nil"},
        {"pair[1] ~= pair[2] and #pair", "2"},
        {"next(everything)", "nil"},
    };
    for (const auto& [expression, expected] : cases) {
        EXPECT_EQ(lua.Eval(expression), expected) << expression;
    }
}

// A table reached by several keys at every level has more paths than a savegame keeps
// entries: the save ends at the budget with one warning, and the restore of what it wrote
// gives the tables back as far as they were written, depth first.
TEST_F(SavedGlobalsTest, ASaveEndsAtItsBudgetWithOneWarning) {
    lua.Run("wide = {} local level = wide for depth = 1, 8 do local next = {} "
            "for i = 1, 8 do level[i] = next end level = next end");
    lua.ClearLog();
    SaveLuaGlobals(lua.Db());
    EXPECT_EQ(lua.Log(), TLines{"Warning: The script globals were not all saved: a savegame "
                                "keeps at most 20000 script variables. Use '_temporary_' "
                                "field to avoid tables being stored in savegames."});
    EXPECT_EQ(lua.Db().GetObjectCount(eScriptVariables), 20000);
    lua.Run("wide = nil");
    RestoreLuaGlobals(lua.Db());
    EXPECT_EQ(lua.Eval("#wide[1][1][1][1][1][1][1]"), "8");
}

// A crafted savegame whose table entry holds itself, eight times, is read once; one whose
// table entries hold the next one eight times each, seven deep, has more paths than a
// restore reads entries: the rest is left out with one warning.
TEST_F(SavedGlobalsTest, ACraftedSavegameIsRestoredWithinBounds) {
    auto table = [&](const char* name, bool global) {
        TQuorvellanObject entry;
        lua.Db().CreateSaveGameObject(entry, eScriptVariables, TQuorvellanObject());
        entry.SetName(name);
        entry.SetInt(ScriptVariableKeyType, global ? LUA_TSTRING : LUA_TNUMBER, eWriteQuiet);
        entry.SetInt(ScriptVariableValueType, LUA_TTABLE, eWriteQuiet);
        entry.SetBool(ScriptVariableIsGlobalVar, global, eWriteQuiet);
        return entry;
    };
    auto holdEightTimes = [](TQuorvellanObject& entry, const TQuorvellanObject& item) {
        TQuorvellanObjectList items;
        for (int i = 0; i < 8; ++i) items.Add(item);
        entry.SetLinks(ScriptVariableItems, items, false);
    };
    TQuorvellanObject loop = table("loop", true);
    holdEightTimes(loop, loop);
    lua.ClearLog();
    RestoreLuaGlobals(lua.Db());
    EXPECT_EQ(lua.Log(), TLines{"Warning: A script variable of the savegame contains itself: it "
                                "was not read again inside itself."});
    EXPECT_EQ(lua.Eval("next(loop)"), "nil");

    lua.Db().ClearSaveGameTables();
    TQuorvellanObject level = table("wide", true);
    for (int depth = 0; depth < 7; ++depth) {
        TQuorvellanObject next = table("1", false);
        holdEightTimes(level, next);
        level = next;
    }
    lua.ClearLog();
    RestoreLuaGlobals(lua.Db());
    EXPECT_EQ(lua.Log(), TLines{"Warning: The script globals of the savegame were not all "
                                "restored: at most 20000 script variables are read."});
    EXPECT_EQ(lua.Eval("type(wide[1][1][1][1][1][1])"), "table");
}

// Strings come back with every byte, in keys and values, also the bytes an XML file cannot
// hold: those are kept in a form of their own, under a type no Lua value has. A plain text
// stays plain, and an entry of the plain type is read as it stands whatever it looks like,
// as savegames written before the form have them.
TEST_F(SavedGlobalsTest, StringsComeBackWithEveryByte) {
    lua.Run(R"(
        zero = "x\0y"
        escapes = "a\1b\27c"
        latin = "caf\233"
        mixed = "\255\254\\x41"
        plain = "tab\tand\nline \226\130\172"
        keys = {["k\0ey"] = 1, ["\200"] = 2}
        _G["g\0lobal"] = true
    )");
    SaveLuaGlobals(lua.Db());
    TQuorvellanObjectList entries;
    lua.Db().GetObjects(eScriptVariables, entries, true);
    std::map<std::string, std::string> stored;
    for (size_t i = 0; i < entries.Count(); ++i) {
        const TQuorvellanObject& e = entries[i];
        stored[e.GetName()] = std::to_string(e.GetInt(ScriptVariableKeyType)) + " " +
                              std::to_string(e.GetInt(ScriptVariableValueType)) + " " +
                              e.GetString(ScriptVariableValue);
    }
    EXPECT_EQ(stored["zero"], "4 104 x\\x00y");
    EXPECT_EQ(stored["mixed"], "4 104 \\xFF\\xFE\\x5Cx41");
    EXPECT_EQ(stored["plain"], "4 4 tab\tand\nline \xE2\x82\xAC");
    EXPECT_EQ(stored["k\\x00ey"], "104 3 1");
    lua.Run("zero, escapes, latin, mixed, plain, keys = nil _G['g\\0lobal'] = nil");
    RestoreLuaGlobals(lua.Db());
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"zero == 'x\\0y'", "true"},
        {"escapes == 'a\\1b\\27c'", "true"},
        {"latin == 'caf\\233'", "true"},
        {"mixed == '\\255\\254\\\\x41'", "true"},
        {"plain == 'tab\\tand\\nline \\226\\130\\172'", "true"},
        {"keys['k\\0ey']", "1"},
        {"keys['\\200']", "2"},
        {"_G['g\\0lobal']", "true"},
    };
    for (const auto& [expression, expected] : cases) {
        EXPECT_EQ(lua.Eval(expression), expected) << expression;
    }

    lua.Db().ClearSaveGameTables();
    TQuorvellanObject old;
    lua.Db().CreateSaveGameObject(old, eScriptVariables, TQuorvellanObject());
    old.SetName("written\\x41before");
    old.SetInt(ScriptVariableKeyType, LUA_TSTRING, eWriteQuiet);
    old.SetInt(ScriptVariableValueType, LUA_TSTRING, eWriteQuiet);
    old.SetString(ScriptVariableValue, "a\\x01b", eWriteQuiet);
    old.SetBool(ScriptVariableIsGlobalVar, true, eWriteQuiet);
    RestoreLuaGlobals(lua.Db());
    EXPECT_EQ(lua.Eval("_G['written\\\\x41before'] == 'a\\\\x01b'"), "true");
}

// A save and a restore leave the collector as the scripts set it.
TEST_F(SavedGlobalsTest, AStoppedCollectorStaysStopped) {
    lua.Run("kept = {1, 2, 3} collectgarbage('stop')");
    SaveLuaGlobals(lua.Db());
    RestoreLuaGlobals(lua.Db());
    lua.Run("before = collectgarbage('count') "
            "for i = 1, 20000 do local garbage = {i} end "
            "grown = collectgarbage('count') - before collectgarbage('restart')");
    EXPECT_EQ(lua.Eval("grown > 1000"), "true") << lua.Eval("grown");
}

// Saved number texts are read as the C library reads them, whatever the locale: values, and
// the number keys of a table's entries.
TEST_F(SavedGlobalsTest, NumberTextsReadAsTheCLibraryReadsThem) {
    const struct {
        const char* text;
        const char* value;
    } cases[] = {
        {"0x10", "16"}, {"  7", "7"}, {"+2.5", "2.5"}, {"1e3", "1000"},
        {"12abc", "12"}, {"-0x1p4", "-16"}, {"0.1", "0.1"},
    };
    auto entry = [&](const std::string& name, int valueType, const char* value,
                     const TQuorvellanObject& parent) {
        TQuorvellanObject made;
        if (parent.IsEmpty()) {
            lua.Db().CreateSaveGameObject(made, eScriptVariables, TQuorvellanObject());
        } else {
            lua.Db().CreateObject(made, eScriptVariables, parent, ScriptVariableItems);
        }
        made.SetName(name);
        made.SetInt(ScriptVariableKeyType, parent.IsEmpty() ? LUA_TSTRING : LUA_TNUMBER,
                    eWriteQuiet);
        made.SetInt(ScriptVariableValueType, valueType, eWriteQuiet);
        made.SetString(ScriptVariableValue, value, eWriteQuiet);
        made.SetBool(ScriptVariableIsGlobalVar, parent.IsEmpty(), eWriteQuiet);
        return made;
    };
    const TQuorvellanObject keys = entry("keys", LUA_TTABLE, "", TQuorvellanObject());
    for (size_t i = 0; i < std::size(cases); ++i) {
        entry("v" + std::to_string(i), LUA_TNUMBER, cases[i].text, TQuorvellanObject());
        entry(cases[i].text, LUA_TSTRING, cases[i].text, keys);
    }
    RestoreLuaGlobals(lua.Db());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        const std::string value = "v" + std::to_string(i);
        EXPECT_EQ(lua.Eval(value + " == " + cases[i].value), "true") << lua.Eval(value);
        EXPECT_EQ(lua.Eval("keys[" + std::string(cases[i].value) + "]"), cases[i].text);
    }
}

}  // namespace
