#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/console/debug_console.h"
#include "app/game_control/fixture_input.h"
#include "base/text.h"
#include "model/core/value_kind.h"
#include "model/schema/game_schema_names.h"

// SDL 1.2 key symbols and modifiers the console reads.
namespace ConsoleKeys {

struct TKey {
    int character = 0;
    int symbol = 0;
    int modifiers = 0;
};

inline const TKey kTab{9, 9};
inline const TKey kReturn{13, 13};
inline const TKey kEscape{27, 27};
inline const TKey kBackspace{8, 8};
inline const TKey kLeft{0, 276};
inline const TKey kUp{0, 273};
inline const TKey kDown{0, 274};
inline const TKey kAltUp{0, 273, 0x100};
inline const TKey kAltDown{0, 274, 0x100};
inline const TKey kCtrlHome{0, 278, 0x80};
inline const TKey kCtrlEnd{0, 279, 0x40};
inline const TKey kPageUp{0, 280};
inline const TKey kPageDown{0, 281};
// The keypad's plus, released: the release carries its character too.
inline const TKey kKeypadPlusUp{'+' + 10000, 270 + 10000};

// The keys that type the text (UTF-8), each as a character and its symbol.
inline std::vector<TKey> Typed(std::string_view text) {
    std::vector<TKey> keys;
    for (size_t offset = 0; offset < text.size();) {
        const int c = int(Text::DecodeCodePoint(text, offset));
        const int symbol = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
        keys.push_back({c, symbol});
    }
    return keys;
}

// Keys and typed texts in one sequence.
struct TKeys {
    std::vector<TKey> keys;
    TKeys(std::initializer_list<TKey> list) : keys(list) {}
    TKeys(std::string_view text) : keys(Typed(text)) {}
    TKeys(const char* text) : keys(Typed(text)) {}
};

inline std::vector<TKey> Sequence(std::initializer_list<TKeys> parts) {
    std::vector<TKey> keys;
    for (const TKeys& part : parts) keys.insert(keys.end(), part.keys.begin(), part.keys.end());
    return keys;
}

}  // namespace ConsoleKeys

// The fixture game started, with what the console tests look for added: items whose names
// differ in letter case and one with a blank, a scene with a blank in its name and one
// without objects, a value and a condition. A console of its own runs over the game
// control, on a 320 x 240 screen. Scenes change without a transition, which would wait for a
// clock that does not move.
class TConsoleFixture : public TFixtureInput {
public:
    bool StartConsole() {
        if (!Start()) return false;
        m_game.GameObject().SetInt(GameFadeEffect, 0, eWriteQuiet);
        AddItem("Old Chest");
        AddItem("Anchor");
        AddItem("apple");
        TQuorvellanObject cellar = AddScene("Old Cellar");
        AddSceneObject(cellar, "Barrel");
        AddSceneObject(cellar, "Old Chest spot");
        AddScene("Empty Room");
        TQuorvellanObject value;
        m_game.Game().CreateObject(value, eValues, Object(eScenes, 0), SceneValues);
        value.SetName("Counter");
        value.SetInt(ValueInt, 2, eWriteQuiet);
        TQuorvellanObject condition;
        m_game.Game().CreateObject(condition, eConditions, TQuorvellanObject(), -1);
        condition.SetName("Lever");
        condition.SetBool(ConditionIsVariable, true, eWriteQuiet);
        m_console.SetMarginsForScreen(320, 240);
        return true;
    }

    void Press(const std::vector<ConsoleKeys::TKey>& keys) {
        for (const ConsoleKeys::TKey& key : keys) m_console.OnKey(key.character, key.symbol, key.modifiers);
    }
    // Opens the console, runs the line and gives its output.
    std::vector<std::string> RunLine(std::string_view line) {
        if (!m_console.IsVisible()) Press({ConsoleKeys::kTab});
        Press(ConsoleKeys::Typed(line));
        if (!m_console.GetShownCandidates().empty()) Press({ConsoleKeys::kEscape});
        Press({ConsoleKeys::kReturn});
        return m_console.GetOutputLines();
    }

    TQuorvellanObject AddItem(const std::string& name) {
        TQuorvellanObject item;
        m_game.Game().CreateObject(item, eObjects, m_game.GameObject(), GameItems);
        item.SetName(name);
        item.SetBool(ObjectIsItem, true, eWriteQuiet);
        return item;
    }
    TQuorvellanObject AddScene(const std::string& name) {
        TQuorvellanObject scene;
        m_game.Game().CreateObject(scene, eScenes, m_game.GameObject(), GameSceneLinks);
        scene.SetName(name);
        return scene;
    }
    TQuorvellanObject AddSceneObject(const TQuorvellanObject& scene, const std::string& name) {
        TQuorvellanObject object;
        m_game.Game().CreateObject(object, eObjects, scene, SceneObjects);
        object.SetName(name);
        return object;
    }

    TDebugConsole m_console{m_game.Control()};
};
