#include <algorithm>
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

TEST_F(SavedGlobalsTest, ASelfReferringTableIsCutAtTheTenthLevelWithOneWarning) {
    lua.Run("loop = {name = 'ring'} loop.next = loop");
    lua.ClearLog();
    SaveLuaGlobals(lua.Db());
    EXPECT_EQ(lua.Log(),
              TLines{"Warning: The whole lua table 'loop' was not saved because there are more "
                     "than 10 nested levels. Either fix possible cyclic reference or use "
                     "'_temporary_' field to avoid table being stored in savegames."});
    lua.Run("loop = nil");
    RestoreLuaGlobals(lua.Db());
    EXPECT_EQ(lua.Eval("loop.next.next.next.next.next.next.next.next.name"), "ring");
    EXPECT_EQ(lua.Eval("next(loop.next.next.next.next.next.next.next.next.next)"), "nil")
        << "the tenth table is empty";
}

TEST_F(SavedGlobalsTest, RestoringLeavesPredefinedNamesAndUnsavedGlobalsAlone) {
    TQuorvellanObject forged;
    lua.Db().CreateSaveGameObject(forged, eScriptVariables, TQuorvellanObject());
    forged.SetName("print");
    forged.SetInt(ScriptVariableKeyType, 4, eWriteQuiet);
    forged.SetInt(ScriptVariableValueType, 4, eWriteQuiet);
    forged.SetString(ScriptVariableValue, "overwritten", eWriteQuiet);
    forged.SetBool(ScriptVariableIsGlobalVar, true, eWriteQuiet);
    lua.Run("saved = 1");
    SaveLuaGlobals(lua.Db());
    lua.Run("saved = 2 later = 'kept'");
    RestoreLuaGlobals(lua.Db());
    EXPECT_EQ(lua.Eval("type(print)"), "function");
    EXPECT_EQ(lua.Eval("saved"), "1");
    EXPECT_EQ(lua.Eval("later"), "kept");
}

TEST_F(SavedGlobalsTest, TextsThatDoNotReadAreSkipped) {
    const std::vector<std::pair<const char*, int>> entries = {
        {"notANumber", LUA_TNUMBER}, {"oddType", 7}};
    for (const auto& [name, type] : entries) {
        TQuorvellanObject entry;
        lua.Db().CreateSaveGameObject(entry, eScriptVariables, TQuorvellanObject());
        entry.SetName(name);
        entry.SetInt(ScriptVariableValueType, type, eWriteQuiet);
        entry.SetString(ScriptVariableValue, "abc", eWriteQuiet);
        entry.SetBool(ScriptVariableIsGlobalVar, true, eWriteQuiet);
    }
    RestoreLuaGlobals(lua.Db());
    EXPECT_EQ(lua.Eval("notANumber"), "nil");
    EXPECT_EQ(lua.Eval("oddType"), "nil");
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
