#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/core/quorvellan_object_list.h"
#include "model/schema/game_schema_names.h"
#include "script/saved_globals/saved_globals.h"
#include "script/saved_globals/script_variable_text.h"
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

// The entries a save wrote, one line per entry with the keys of the tables above it, sorted.
TLines SavedEntries(TGameTestDatabase& database) {
    TLines lines;
    auto describe = [&lines](auto& self, const TQuorvellanObject& entry,
                             const std::string& above) -> void {
        const std::string path = above + "/" + entry.GetName();
        lines.push_back(path + " " + std::to_string(entry.GetInt(ScriptVariableKeyType)) + " " +
                        std::to_string(entry.GetInt(ScriptVariableValueType)) + " " +
                        entry.GetString(ScriptVariableValue));
        TQuorvellanObjectList items;
        entry.GetLinks(ScriptVariableItems, 0, items);
        for (size_t i = 0; i < items.Count(); ++i) self(self, items[i], path);
    };
    TQuorvellanObjectList all;
    database.GetObjects(eScriptVariables, all, true);
    for (size_t i = 0; i < all.Count(); ++i) {
        if (all[i].GetBool(ScriptVariableIsGlobalVar)) describe(describe, all[i], "");
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// A game's ordinary big state, a long list, thousands of nested tables and long strings,
// is saved whole and comes back whole; saved again, it gives the same entries.
TEST_F(SavedGlobalsTest, AGamesBigStateIsSavedAndRestoredWhole) {
    lua.Run(R"(
        map = {} for i = 1, 100000 do map[i] = i % 7 end
        rooms = {}
        for i = 1, 3000 do
            rooms['room' .. i] = {visited = i % 2 == 0, items = {i, {weight = i / 3}}}
        end
        journal = ('The hero walked on. '):rep(50000)
        notes = {} for i = 1, 20 do notes[i] = ('note ' .. i .. '\0'):rep(10000) end
    )");
    ASSERT_TRUE(SaveLuaGlobals(lua.Db()));
    const TLines saved = SavedEntries(lua.Db());
    EXPECT_EQ(saved.size(), 1u + 100000u + 1u + 3000u * 6u + 1u + 1u + 20u);
    lua.Run("map, rooms, journal, notes = nil");
    RestoreLuaGlobals(lua.Db());
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"#map", "100000"},
        {"map[25000] == 25000 % 7 and map[100000] == 100000 % 7", "true"},
        {"rooms.room2999.items[2].weight == 2999 / 3", "true"},
        {"rooms.room3000.visited", "true"},
        {"journal == ('The hero walked on. '):rep(50000)", "true"},
        {"notes[20] == ('note 20\\0'):rep(10000)", "true"},
    };
    for (const auto& [expression, expected] : cases) {
        EXPECT_EQ(lua.Eval(expression), expected) << expression;
    }
    lua.Db().ClearSaveGameTables();
    ASSERT_TRUE(SaveLuaGlobals(lua.Db()));
    EXPECT_TRUE(SavedEntries(lua.Db()) == saved) << "saved again, the entries differ";
}

// What a savegame gives the script globals is bounded by the bytes they take, far above any
// game's ordinary state. A table reached by several keys at every level is saved once per
// path (eight keys, four levels: 8^4 copies of a text of 20,000 bytes): the save fails,
// naming the global. A string that fills the room to its last byte is saved and restored, so
// a restore reads back whatever a save writes; one byte more fails the save.
TEST_F(SavedGlobalsTest, ASaveThatDoesNotFitFailsNamingTheGlobal) {
    auto failed = [](const char* global) {
        return TLines{std::string("Warning: The game was not saved: with the global '") +
                      global +
                      "' its script globals take more than 64 MB of the savegame. Use "
                      "'_temporary_' field to avoid tables being stored in savegames."};
    };
    lua.Run("wide = {} local level = wide for depth = 1, 4 do "
            "local next = depth < 4 and {} or {text = ('x'):rep(20000)} "
            "for i = 1, 8 do level[i] = next end level = next end");
    lua.ClearLog();
    EXPECT_FALSE(SaveLuaGlobals(lua.Db()));
    EXPECT_EQ(lua.Log(), failed("wide"));
    lua.Run("wide = nil");
    lua.Db().ClearSaveGameTables();

    const int64_t room = kMaxScriptVariableBytes - ScriptVariableBytes("edge", "");
    lua.Run("edge = ('x'):rep(" + std::to_string(room) + ")");
    lua.ClearLog();
    ASSERT_TRUE(SaveLuaGlobals(lua.Db()));
    lua.Run("edge = nil collectgarbage()");
    RestoreLuaGlobals(lua.Db());
    EXPECT_EQ(lua.Log(), TLines{});
    EXPECT_EQ(lua.Eval("#edge"), std::to_string(room));
    lua.Db().ClearSaveGameTables();
    lua.Run("edge = edge .. 'x' collectgarbage()");
    EXPECT_FALSE(SaveLuaGlobals(lua.Db()));
    EXPECT_EQ(lua.Log(), failed("edge"));
}

// A crafted savegame whose table entry holds itself, eight times, is read once. One whose
// entries (with keys of 20,000 bytes) hold the next one eight times each, seven deep, or
// that links a table 20,000 times which links one unreadable entry 20,000 times, makes more
// work than any save of ours writes: every entry reached is charged, so it is refused within a fraction of a
// second, and none of its globals is restored.
TEST_F(SavedGlobalsTest, ACraftedSavegameIsRestoredOrRefusedAtOnce) {
    auto entry = [&](const char* name, int valueType, bool global) {
        TQuorvellanObject made;
        lua.Db().CreateSaveGameObject(made, eScriptVariables, TQuorvellanObject());
        made.SetName(name);
        made.SetInt(ScriptVariableKeyType, global ? LUA_TSTRING : LUA_TNUMBER, eWriteQuiet);
        made.SetInt(ScriptVariableValueType, valueType, eWriteQuiet);
        made.SetBool(ScriptVariableIsGlobalVar, global, eWriteQuiet);
        return made;
    };
    auto hold = [](TQuorvellanObject& table, const TQuorvellanObject& item, int times) {
        TQuorvellanObjectList items;
        for (int i = 0; i < times; ++i) items.Add(item);
        table.SetLinks(ScriptVariableItems, items, false);
    };
    TQuorvellanObject loop = entry("loop", LUA_TTABLE, true);
    hold(loop, loop, 8);
    lua.ClearLog();
    RestoreLuaGlobals(lua.Db());
    EXPECT_EQ(lua.Log(), TLines{"Warning: A script variable of the savegame contains itself: it "
                                "was not read again inside itself."});
    EXPECT_EQ(lua.Eval("next(loop)"), "nil");

    const TLines refused = {"Warning: The script globals of the savegame were not restored: "
                            "they take more than 64 MB, more than a save writes."};
    lua.Db().ClearSaveGameTables();
    entry("kept", LUA_TBOOLEAN, true);
    TQuorvellanObject level = entry("wide", LUA_TTABLE, true);
    const std::string longKey = "1" + std::string(20000, ' ');
    for (int depth = 0; depth < 7; ++depth) {
        TQuorvellanObject next = entry(longKey.c_str(), LUA_TTABLE, false);
        hold(level, next, 8);
        level = next;
    }
    lua.ClearLog();
    RestoreLuaGlobals(lua.Db());
    EXPECT_EQ(lua.Log(), refused);
    EXPECT_EQ(lua.Eval("tostring(wide) .. ' ' .. tostring(kept)"), "nil nil");

    lua.Db().ClearSaveGameTables();
    TQuorvellanObject links = entry("links", LUA_TTABLE, true);
    TQuorvellanObject table = entry("1", LUA_TTABLE, false);
    hold(links, table, 20000);
    hold(table, entry("not a number", LUA_TNUMBER, false), 20000);
    lua.ClearLog();
    const auto start = std::chrono::steady_clock::now();
    RestoreLuaGlobals(lua.Db());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("The restore of 20,000 links to 20,000 links took %.3f s\n", took.count());
    EXPECT_LT(took.count(), 60.0) << "a hang";
    EXPECT_EQ(lua.Log(), refused);
    EXPECT_EQ(lua.Eval("links"), "nil");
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
