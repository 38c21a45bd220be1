#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <lua.hpp>

#include "app/loaded_game.h"
#include "app/savegames/savegame_directory.h"
#include "app/cursor_control/cursor_control.h"
#include "app/shell/long_press_time.h"
#include "app/shell/main_loop_target.h"
#include "base/atomic_file.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/value_kind.h"
#include "model/files/composed_file.h"
#include "model/files/key_strings.h"
#include "model/files/memory_buffer.h"
#include "model/files/virtual_path.h"
#include "model/schema/game_schema_names.h"
#include "model/xml/xml_file_writer.h"
#include "platform/file_size_limit.h"
#include "scene/actions/g_action.h"
#include "scene/actions/running_actions.h"
#include "scene/animations/g_animation.h"
#include "scene/animations/running_animations.h"
#include "scene/characters/g_character.h"
#include "scene/scene/m_savegame.h"
#include "script/lua_state/scripting.h"
#include "support/captured_log.h"
#include "support/recording_sound_interface.h"
#include "support/recording_listener.h"

namespace {

constexpr int kWaitsAndJumps = 201;  // marks 1, waits 2000 ms, marks 2 and 3
constexpr int kIntoTheMenu = 204;
constexpr int kHeroLine = 600;  // "abc<p1>cab"
constexpr int kYard = 400;
constexpr int kGallery = 700;
constexpr int kChat = 600;
constexpr int kYardEntrance = 400;
constexpr int kBookmark = 7;

// Notes each sound effect with the scene the game object names when it starts.
class TSceneNotingSound : public TRecordingSoundInterface {
public:
    TQuorvellanObject game;
    std::vector<std::string> effects;

    bool Play(const std::string& name, int volume, int pan, bool loop, bool keep, bool fadeIn,
              int kind) override {
        if (kind == eSoundEffect) {
            effects.push_back(name + " on " + game.GetLink(GameCurrentScene).GetName());
        }
        return TRecordingSoundInterface::Play(name, volume, pan, loop, keep, fadeIn, kind);
    }
};

// The fixture game played in the yard, timed by the manual clock, with its savegames in a
// directory of the test and the Lua state of the run. Each part of the flow scripts that leaves a trace scrolls to its
// number, which the test collects.
class SavegameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_game.Load());
        InitScripting(&m_game.Game(), "");
        ASSERT_TRUE(m_game.Control().InitGame(m_game.Reader(), ""));
        SavegameDirectory::SetSavegameDirFromPath(m_game.Dir().File("game.xml"));
        Control().RegisterHandler();
        Control().StartGame();
        DeleteRunningActions();
        Frame();
        m_hero = Control().GetCurrentCharacter();
        ASSERT_NE(m_hero, nullptr);
        // The manual clock stands still during a transition: scenes change without one.
        Game().SetInt(GameFadeEffect, 0, eWriteQuiet);
        m_hero->SetLink(CharacterScene, Object(eScenes, kYard), true);
        m_trace.action = [this] {
            if (m_trace.calls.back().fieldId == GameScrollToPoint) {
                marks.push_back(Game().GetPoint(GameScrollToPoint).x);
            }
        };
        m_gameObject = Game();
        m_gameObject.AddListener(&m_trace, eEventFieldChanged);
    }
    void TearDown() override {
        m_gameObject.RemoveListener(&m_trace);
        DeleteRunningActions();
        ShutdownScripting();
    }

    THGameControl& Control() { return m_game.Control(); }
    TQuorvellanObject Game() { return m_game.GameObject(); }
    TQuorvellanObject Object(int32_t table, int32_t id) {
        TQuorvellanObject object;
        EXPECT_TRUE(m_game.Game().GetObject({id, table}, object, true));
        return object;
    }
    // The Lua expression's value as tostring gives it.
    static std::string Lua(const std::string& expression) {
        lua_State* L = GetLuaState();
        if (luaL_dostring(L, ("return tostring(" + expression + ")").c_str()) != 0) {
            std::string message = lua_tostring(L, -1);
            lua_pop(L, 1);
            return message;
        }
        std::string value = lua_tostring(L, -1);
        lua_pop(L, 1);
        return value;
    }
    bool IsRunning(int32_t id) { return FindRunningDataAction(Object(eActions, id)) != nullptr; }
    void Frame(int64_t milliseconds = 0) {
        m_game.Clock().Advance(milliseconds);
        Control().Update();
    }
    std::string SavegameDirectory() const { return m_game.Dir().File("Savegames"); }
    std::string BookmarkFile() const {
        return SavegameDirectory() + "/bookmark0" + std::to_string(kBookmark) + ".dat";
    }
    // The database in savegame form as the next save would write it, without what a load
    // renews: the description (it holds the time of day), the object ids of the running
    // actions, animations and texts, and the animations' frames (the scene shown after a
    // load moves every running animation on by one).
    std::string SavegameForm() {
        Control().CollectSaveState();
        TXMLFileWriter writer;
        EXPECT_TRUE(m_game.Game().SaveGame(writer, "state.xml"));
        std::string text(writer.GetText());
        for (const char* renewed : {"GameSaveGameName=\"[^\"]*\"", "Save newId=\"\\d+\"",
                                    "(Save name=\"[^\"]*\") id=\"\\d+\" order=\"\\d+\"",
                                    "AnimationCurrentSpriteIndex=\"-?\\d+\""}) {
            text = std::regex_replace(text, std::regex(renewed), "$1");
        }
        return text;
    }
    // A savegame container holding the text as its state.
    std::string Container(const std::string& state) {
        TMemoryBuffer buffer;
        buffer.AppendUtf8(state);
        TComposedFile file;
        file.Setup(-1, eContainerSaveGame, true);
        std::string virtualPath;
        const std::string path = m_game.Dir().File("container.dat");
        EXPECT_TRUE(file.AddMemoryBuffer(buffer, "zrm_savedata7.xml", 2, virtualPath));
        EXPECT_TRUE(file.Write(path, kSaveGameKeyString));
        return ReadFile(path);
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    TLoadedGame m_game;
    TGCharacter* m_hero = nullptr;
    TQuorvellanObject m_gameObject;
    TRecordingListener m_trace;
    std::vector<int> marks;
};

// A save in the middle of the game: an action in its timed wait, the hero walking, a
// spoken text with time left, an object text, the cursor's running animations and a quake. Everything
// changes after the save; the load brings back the state and the game goes on from it.
TEST_F(SavegameTest, ALoadedGameGoesOnFromWhereItWasSaved) {
    StartAction(Object(eActions, kWaitsAndJumps));
    Frame();
    m_hero->SetPoint(CharacterDestination, {160, 220}, eWriteSet);
    Control().ShowSpeechText(Object(eTexts, kHeroLine), nullptr, 0, TQuorvellanObject(), {5, 5});
    Control().ShowObjectText(Object(eTexts, kHeroLine), Object(eObjects, kYardEntrance), 0,
                             TQuorvellanObject(), {10, 10});
    Game().SetInt(GameQuakeForce, 4, eWriteQuiet);
    Game().SetInt(GameQuakeSpeed, 50, eWriteQuiet);
    Game().SetBool(GameQuake, true, eWriteSet);
    Frame(500);
    const TPoint walkedTo = m_hero->GetPosition();
    ASSERT_GT(walkedTo.x, 60);
    ASSERT_LT(walkedTo.x, 160);
    ASSERT_TRUE(Control().SaveSavegameSlot(kBookmark));
    const std::string saved = SavegameForm();

    Frame(1600);
    Game().SetBool(GameQuake, false, eWriteSet);
    Control().DeleteAllTexts();
    ASSERT_EQ(marks, std::vector<int>({1, 2, 3}));
    ASSERT_FALSE(IsRunning(kWaitsAndJumps));
    ASSERT_EQ(m_hero->GetPosition(), (TPoint{160, 220}));

    ASSERT_TRUE(Control().LoadSavegameSlot(kBookmark));
    EXPECT_EQ(SavegameForm(), saved);
    EXPECT_EQ(m_hero->GetPosition(), walkedTo);
    EXPECT_TRUE(IsRunning(kWaitsAndJumps));
    ASSERT_NE(Control().GetCurrentText(), nullptr);
    EXPECT_EQ(Control().GetCurrentText()->GetString(TextCurrentText), "abc");
    EXPECT_EQ(Control().GetObjectTexts().size(), 1u);
    EXPECT_TRUE(Control().IsQuakeActive());
    EXPECT_FALSE(Control().IsReloading());

    marks.clear();
    Frame(499);
    EXPECT_EQ(Control().GetCurrentText()->GetString(TextCurrentText), "abc");
    Frame(1);
    ASSERT_NE(Control().GetCurrentText(), nullptr);
    EXPECT_EQ(Control().GetCurrentText()->GetString(TextCurrentText), "cab");
    for (int i = 0; i < 20; ++i) Frame(100);
    EXPECT_EQ(marks, std::vector<int>({2, 3}));
    EXPECT_EQ(m_hero->GetPosition(), (TPoint{160, 220}));
}

// What the game held in the script-variable table before a save is not written again: the
// table is collected anew each time.
TEST_F(SavegameTest, EverySaveCollectsTheScriptVariablesAnew) {
    TQuorvellanObject stale;
    m_game.Game().CreateSaveGameObject(stale, eScriptVariables, TQuorvellanObject());
    stale.SetName("left over");
    ASSERT_TRUE(Control().SaveSavegameSlot(kBookmark));
    EXPECT_EQ(m_game.Game().GetObjectCount(eScriptVariables), 0);
    ASSERT_TRUE(Control().LoadSavegameSlot(kBookmark));
    EXPECT_EQ(m_game.Game().GetObjectCount(eScriptVariables), 0);
}

// The globals the game's scripts set come back with a load: nested tables, number keys
// wider than 32 bits, every digit of a number, booleans and texts with every byte, also
// those an XML file cannot hold. A global the script removed before the last save stays
// removed, one made after it keeps its value. A new Lua state, as the start-up with a
// savegame has it, gets them from the file too.
TEST_F(SavegameTest, ScriptGlobalsComeBackWithTheLoad) {
    RunLuaString("progress = {door = 'open', coins = 1234.56789012, [2^40] = 'far',"
                             " hints = {true, false, {'deep'}}}; removed = 1;"
                             " bytes = {['k\\0ey'] = 'x\\0y\\1\\27\\255 \\226\\130\\172\\t\\r\\n'};"
                             " text = ' tab\\there\\r\\nline \\226\\130\\172 <&> '");
    ASSERT_TRUE(Control().SaveSavegameSlot(kBookmark));
    RunLuaString("removed = nil");
    ASSERT_TRUE(Control().SaveSavegameSlot(kBookmark));
    RunLuaString("progress.door = 'shut'; progress.hints = nil; progress[2^40] = nil;"
                             " progress.coins = 0; later = 'kept'");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"progress.door", "open"},
        {"progress.coins == 1234.56789012", "true"},
        {"progress[2^40]", "far"},
        {"progress.hints[1]", "true"},
        {"progress.hints[2]", "false"},
        {"progress.hints[3][1]", "deep"},
        {"bytes['k\\0ey'] == 'x\\0y\\1\\27\\255 \\226\\130\\172\\t\\r\\n'", "true"},
        {"text == ' tab\\there\\r\\nline \\226\\130\\172 <&> '", "true"},
        {"removed", "nil"},
    };
    auto expectSaved = [&] {
        for (const auto& [expression, value] : expected) {
            EXPECT_EQ(Lua(expression), value) << expression;
        }
    };

    ASSERT_TRUE(Control().LoadSavegameSlot(kBookmark));
    expectSaved();
    EXPECT_EQ(Lua("later"), "kept");

    ShutdownScripting();
    InitScripting(&m_game.Game(), "");
    ASSERT_TRUE(Control().LoadSavegameSlot(kBookmark));
    expectSaved();
    EXPECT_EQ(Lua("later"), "nil");
}

// A game's ordinary big state comes back whole through the savegame file, also into a new
// Lua state as the start-up has it: a list of 100,000 entries, thousands of nested tables,
// long strings. The state is compared as a text of every key and value.
TEST_F(SavegameTest, AGamesBigStateComesBackWholeWithTheLoad) {
    constexpr const char* kDescribe = R"(
        function describe(value)
            if type(value) ~= 'table' then return type(value) .. ':' .. tostring(value) end
            local parts = {}
            for k, v in pairs(value) do parts[#parts + 1] = tostring(k) .. '=' .. describe(v) end
            table.sort(parts)
            return '{' .. table.concat(parts, ',') .. '}'
        end
    )";
    RunLuaString("map = {} for i = 1, 100000 do map[i] = i % 7 end "
                 "rooms = {} for i = 1, 3000 do "
                 "rooms['room' .. i] = {visited = i % 2 == 0, items = {i, {weight = i / 3}}} end "
                 "journal = ('The hero walked on. '):rep(50000) "
                 "notes = {} for i = 1, 20 do notes[i] = ('note ' .. i .. '\\0'):rep(10000) end");
    RunLuaString(kDescribe);
    const std::string described = Lua("describe({map, rooms, journal, notes})");
    ASSERT_GT(described.size(), 2'000'000u);
    ASSERT_TRUE(Control().SaveSavegameSlot(kBookmark));

    ShutdownScripting();
    InitScripting(&m_game.Game(), "");
    ASSERT_TRUE(Control().LoadSavegameSlot(kBookmark));
    RunLuaString(kDescribe);
    EXPECT_TRUE(Lua("describe({map, rooms, journal, notes})") == described)
        << "the loaded state differs";
    EXPECT_EQ(Lua("#map"), "100000");
}

// A save whose script globals take more than a savegame gives them fails as a write to a
// full disk does: the warning names the global, the previous savegame stays byte for byte,
// and nothing of the globals stays behind in the database. Without the global the next save
// is written.
TEST_F(SavegameTest, ASaveWhoseGlobalsDoNotFitFailsAndKeepsThePreviousSavegame) {
    ASSERT_TRUE(Control().SaveSavegameSlot(kBookmark));
    const std::string previous = ReadFile(BookmarkFile());
    RunLuaString("progress = {door = 'open'} huge = ('x'):rep(65 * 2^20)");
    {
        TCapturedLog log;
        EXPECT_FALSE(Control().SaveSavegameSlot(kBookmark));
        EXPECT_THAT(log.Lines(),
                    testing::Contains(testing::StartsWith(
                        "Warning: The game was not saved: with the global 'huge' its script "
                        "globals take more than 64 MB of the savegame.")));
    }
    EXPECT_EQ(ReadFile(BookmarkFile()), previous);
    EXPECT_EQ(m_game.Game().GetObjectCount(eScriptVariables), 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(SavegameDirectory()), {}), 1)
        << "no temporary file beside the savegame";

    RunLuaString("huge = nil");
    ASSERT_TRUE(Control().SaveSavegameSlot(kBookmark));
    RunLuaString("progress = nil");
    ASSERT_TRUE(Control().LoadSavegameSlot(kBookmark));
    EXPECT_EQ(Lua("progress.door"), "open");
}

// A character who speaks on his way shows his talk animation while he walks; after a load
// he still does, whatever he was doing when the load came (the text he was speaking then
// ends with the load), and walks on to his destination.
TEST_F(SavegameTest, ACharacterTalkingOnHisWayTalksOnAfterALoad) {
    m_hero->SetPoint(CharacterDestination, {160, 220}, eWriteSet);
    Frame(100);
    Control().ShowSpeechText(Object(eTexts, kHeroLine), m_hero, 0, TQuorvellanObject(), {0, 0});
    Frame(100);
    ASSERT_EQ(m_hero->GetWalkState(), eWalkStateWalking);
    ASSERT_EQ(m_hero->GetInt(CharacterAnimState), eAnimStateTalk);
    const std::string talking = m_hero->GetCurrentAnimationHandle().GetName();
    const TPoint saved = m_hero->GetPosition();
    ASSERT_TRUE(Control().SaveSavegameSlot(kBookmark));
    const int animations = m_game.Game().GetObjectCount(eActiveAnimations);

    const struct {
        const char* when;
        bool walking, talking;
    } cases[] = {
        {"standing silent", false, false},
        {"standing and talking", false, true},
        {"walking and talking", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        for (int i = 0; i < 40; ++i) Frame(100);
        ASSERT_EQ(m_hero->GetWalkState(), eWalkStateStanding);
        if (c.walking) {
            m_hero->SetPoint(CharacterDestination, {60, 200}, eWriteSet);
            Frame(100);
        }
        if (c.talking) {
            Control().ShowSpeechText(Object(eTexts, kHeroLine), m_hero, 0, TQuorvellanObject(),
                                     {0, 0});
        }
        Frame(100);
        if (c.talking) ASSERT_EQ(m_hero->GetInt(CharacterAnimState), eAnimStateTalk);

        ASSERT_TRUE(Control().LoadSavegameSlot(kBookmark));
        EXPECT_EQ(m_hero->GetWalkState(), eWalkStateWalking);
        EXPECT_EQ(m_hero->GetInt(CharacterAnimState), eAnimStateTalk);
        EXPECT_EQ(m_hero->GetCurrentAnimationHandle().GetName(), talking);
        EXPECT_EQ(m_game.Game().GetObjectCount(eActiveAnimations), animations)
            << "no animation left over from before the load";
        ASSERT_NE(Control().GetCurrentText(), nullptr);
        EXPECT_EQ(Control().GetCurrentText()->GetOwnerObject(), TQuorvellanObject(*m_hero));
        Frame(100);
        EXPECT_EQ(m_hero->GetInt(CharacterAnimState), eAnimStateTalk) << "talking on the way";
        EXPECT_NE(m_hero->GetPosition(), saved);
        for (int i = 0; i < 40; ++i) Frame(100);
        EXPECT_EQ(m_hero->GetPosition(), (TPoint{160, 220}));
    }
}

// While a menu is shown the savegame holds the last playable scene with its scroll, and the
// game still shows the menu after the save.
TEST_F(SavegameTest, SavingInAMenuKeepsTheLastPlayableScene) {
    m_hero->SetLink(CharacterScene, Object(eScenes, kGallery), true);
    Frame();
    ASSERT_EQ(Game().GetLink(GameCurrentScene).GetName(), "Gallery");
    Control().GetScene().SetScrollX(100);
    StartAction(Object(eActions, kIntoTheMenu));
    Frame();
    ASSERT_TRUE(Control().GetScene().IsMenu());
    ASSERT_TRUE(Control().SaveSavegameSlot(kBookmark));
    EXPECT_TRUE(Control().GetScene().IsMenu());
    EXPECT_EQ(Game().GetLink(GameCurrentScene).GetName(), "Menu");

    ASSERT_TRUE(Control().LoadSavegameSlot(kBookmark));
    EXPECT_FALSE(Control().GetScene().IsMenu());
    EXPECT_EQ(Game().GetLink(GameCurrentScene).GetName(), "Gallery");
    EXPECT_EQ(Control().GetScene().GetScrollPosition().x, 100);
}

// What the game object says of the hold time, the hidden cursor and the dialog takes effect
// after a load, though the load writes those fields without telling anyone.
TEST_F(SavegameTest, TheLoadedSettingsTakeEffect) {
    Game().SetInt(GameHoldTime, 900, eWriteSet);
    Game().SetBool(GameHideCursor, true, eWriteSet);
    Control().ShowDialog(Object(eDialogs, kChat));
    ASSERT_TRUE(Control().SaveSavegameSlot(kBookmark));
    Game().SetInt(GameHoldTime, 300, eWriteSet);
    Game().SetBool(GameHideCursor, false, eWriteSet);
    Control().HideDialog();
    ASSERT_EQ(LongPressTime::Get(), 300);
    ASSERT_TRUE(Control().GetCursorControl()->IsVisible());

    ASSERT_TRUE(Control().LoadSavegameSlot(kBookmark));
    EXPECT_EQ(LongPressTime::Get(), 900);
    EXPECT_FALSE(Control().GetCursorControl()->IsVisible());
    EXPECT_TRUE(Control().GetDialog().IsShown());
    EXPECT_EQ(Control().GetDialog(), Object(eDialogs, kChat));
}

// Savegames that cannot be loaded change nothing: the running action and the spoken text go
// on in the next frames as if nothing had been tried.
TEST_F(SavegameTest, AFailedLoadLeavesTheRunningGameAsItWas) {
    ASSERT_TRUE(Control().SaveSavegameSlot(kBookmark));
    const std::string good = ReadFile(BookmarkFile());
    const std::string wrongRoot = Container("<?xml version=\"1.0\"?>\r\n<Project version=\"145\"/>");
    struct TCase {
        const char* name;
        std::string content;  // empty: no file
    };
    const std::vector<TCase> cases = {
        {"missing", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"not a container", "<SaveGame/>"},
        {"the wrong root", wrongRoot},
        {"garbage in the middle", good.substr(0, good.size() / 2) + std::string(64, '\x7F') +
                                      good.substr(good.size() / 2 + 64)},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.name);
        std::filesystem::remove(BookmarkFile());
        if (!test.content.empty()) std::ofstream(BookmarkFile(), std::ios::binary) << test.content;
        DeleteRunningActions();
        marks.clear();
        StartAction(Object(eActions, kWaitsAndJumps));
        Frame();
        Control().ShowSpeechText(Object(eTexts, kHeroLine), m_hero, 0, TQuorvellanObject(),
                                 {0, 0});
        const std::string before = SavegameForm();

        EXPECT_FALSE(Control().LoadSavegameSlot(kBookmark));
        EXPECT_EQ(SavegameForm(), before);
        EXPECT_FALSE(Control().IsReloading());
        Frame(1000);
        ASSERT_NE(Control().GetCurrentText(), nullptr);
        EXPECT_EQ(Control().GetCurrentText()->GetString(TextCurrentText), "cab");
        Frame(1001);
        EXPECT_EQ(marks, std::vector<int>({1, 2, 3}));
    }
}

// A savegame that another game wrote is refused with a warning and changes nothing; the
// same state under the running game's name loads.
TEST_F(SavegameTest, AnotherGamesSavegameIsRefused) {
    Control().CollectSaveState();
    TXMLFileWriter writer;
    ASSERT_TRUE(m_game.Game().SaveGame(writer, "zrm_savedata7.xml"));
    const std::string own(writer.GetText());
    const std::string name = "name=\"Game Control Fixture\"";
    ASSERT_NE(own.find(name), std::string::npos);
    std::string other = own;
    other.replace(other.find(name), name.size(), "name=\"Another Game\"");
    std::filesystem::create_directories(SavegameDirectory());
    std::ofstream(BookmarkFile(), std::ios::binary) << Container(other);
    const TPoint saved = m_hero->GetPosition();
    m_hero->SetPoint(CharacterDestination, {160, 220}, eWriteSet);
    Frame(300);
    const std::string before = SavegameForm();

    {
        TCapturedLog log;
        EXPECT_FALSE(Control().LoadSavegameSlot(kBookmark));
        std::vector<std::string> reported;
        for (const std::string& line : log.Lines()) {
            if (line.starts_with("Warning") || line.starts_with("Error")) reported.push_back(line);
        }
        EXPECT_EQ(reported,
                  std::vector<std::string>({"Warning: The savegame '" + BookmarkFile() +
                                            "' belongs to the game 'Another Game', not to the "
                                            "running game 'Game Control Fixture'. It was not "
                                            "loaded."}));
    }
    EXPECT_EQ(SavegameForm(), before);
    EXPECT_NE(m_hero->GetPosition(), saved);

    std::ofstream(BookmarkFile(), std::ios::binary) << Container(own);
    EXPECT_TRUE(Control().LoadSavegameSlot(kBookmark));
    EXPECT_EQ(m_hero->GetPosition(), saved);
}

// A save that reaches the file-size limit, in a process set up as the player sets itself
// up, fails like one to a full disk: the game goes on, the save says it failed and names
// what it could not write, and the previous savegame stays byte for byte, with no
// half-written file beside it. The save runs in a process started afresh: a fork of this
// process, whose loader threads may hold the allocator's lock, could hang in its first
// allocation. SIGXFSZ keeps its default there until the player's own start-up treatment.
TEST_F(SavegameTest, ASaveBeyondTheFileSizeLimitFailsAndKeepsThePreviousSavegame) {
    auto fail = [](const std::string& why) {
        std::fprintf(stderr, "%s\n", why.c_str());
        std::fflush(stderr);
        _exit(1);
    };
    auto saveBeyondTheLimit = [&] {
        if (!Control().SaveSavegameSlot(kBookmark)) fail("the first save failed");
        const std::string previous = ReadFile(BookmarkFile());
        m_hero->SetPoint(CharacterDestination, {160, 220}, eWriteSet);
        Frame(300);
        TCapturedLog log;
        TreatFileSizeLimitAsFailedWrite();
        rlimit small{};
        ::getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 4096;
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) fail("no file-size limit");
        if (Control().SaveSavegameSlot(kBookmark)) fail("the save reported success");
        Frame(100);
        const std::vector<std::string> lines = log.Lines();
        auto logged = [&](const std::string& part) {
            return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.find(part) != std::string::npos;
            });
        };
        if (!logged("Warning: SaveGame: Write to disk failed")) fail("no failed-write warning");
        if (!logged("Failed to paste data for 'zrm_savedata7.xml'")) fail("no entry named");
        if (ReadFile(BookmarkFile()) != previous) fail("the previous savegame changed");
        for (const auto& entry : std::filesystem::directory_iterator(SavegameDirectory())) {
            if (entry.path().filename() != "bookmark07.dat") fail("left " + entry.path().string());
        }
        _exit(0);
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(saveBeyondTheLimit(), ::testing::ExitedWithCode(0), "");
}

// A save that was killed leaves its temporary file beside the slot's file. That is no
// savegame: the listing and the any-savegame test pass over it and clear it away, so the
// menu shows each slot once. The temporary file of a save still being written stays.
TEST_F(SavegameTest, TheTemporaryFileOfAKilledSaveIsNoSavegame) {
    std::filesystem::create_directories(SavegameDirectory());
    const std::string leftover = SavegameDirectory() + "/savegame03.dat.qvtmp-a1B2c3";
    std::ofstream(leftover) << "half a savegame";
    EXPECT_FALSE(Control().SavegameExists(-3));
    EXPECT_FALSE(std::filesystem::exists(leftover)) << "cleared by the listing";

    std::ofstream(leftover) << "half a savegame";
    std::ofstream(SavegameDirectory() + "/savegame03.dat") << "the slot's savegame";
    TReplacingFile running;
    ASSERT_TRUE(running.Open(SavegameDirectory() + "/savegame04.dat"));
    std::vector<int> slots;
    EXPECT_TRUE(Control().ListSavegameIndices(slots));
    EXPECT_EQ(slots, std::vector<int>({3}));
    EXPECT_FALSE(std::filesystem::exists(leftover));
    StartAction(Object(eActions, kIntoTheMenu));
    Frame();
    ASSERT_TRUE(Control().GetScene().IsMenu());
    EXPECT_EQ(Control().GetScene().GetSavegames().size(), 1u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(SavegameDirectory()), {}), 2)
        << "the slot's file and the running save's";
}

// A load enters the loaded scene from itself: the end and beginning actions that run are
// the loaded scene's, on the loaded state, never the end actions of the scene the game
// showed before the load. Each of the gallery's actions plays a sound.
TEST_F(SavegameTest, ALoadEndsTheLoadedSceneNotTheSceneItLeaves) {
    auto recording = std::make_unique<TSceneNotingSound>();
    TSceneNotingSound& sound = *recording;
    sound.game = Game();
    Control().SetSoundInterface(std::move(recording));
    const struct {
        const char* name;
        int savedIn, loadedIn;
        std::vector<std::string> effects;
    } cases[] = {
        {"saved in the yard, loaded in the gallery", kYard, kGallery, {}},
        {"saved in the gallery, loaded in the yard", kGallery, kYard,
         {"sfx/gallery_leave.wav on Gallery", "sfx/gallery_enter.wav on Gallery"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int scene : {c.savedIn, c.loadedIn}) {
            if (scene == c.loadedIn) ASSERT_TRUE(Control().SaveSavegameSlot(kBookmark));
            m_hero->SetLink(CharacterScene, Object(eScenes, scene), true);
            Frame();
        }
        ASSERT_EQ(Game().GetLink(GameCurrentScene), Object(eScenes, c.loadedIn));
        sound.effects.clear();

        ASSERT_TRUE(Control().LoadSavegameSlot(kBookmark));
        EXPECT_EQ(sound.effects, c.effects);
        EXPECT_EQ(Game().GetLink(GameCurrentScene), Object(eScenes, c.savedIn));
        EXPECT_EQ(TQuorvellanObject(Control().GetScene()), Object(eScenes, c.savedIn));
    }
}

// The slot codes: -1 the selected slot of the savegame scene, -2 the slot under the mouse,
// -3 any savegame, 0 or more a bookmark; other negative slots are refused.
TEST_F(SavegameTest, SlotCodesNameTheSlotsTheyStandFor) {
    EXPECT_FALSE(Control().SavegameExists(-1));
    EXPECT_FALSE(Control().SavegameExists(-2));
    EXPECT_FALSE(Control().SavegameExists(-3));
    EXPECT_FALSE(Control().SavegameExists(kBookmark));
    EXPECT_FALSE(Control().SaveSavegameSlot(-1)) << "no savegame scene, no selected slot";
    EXPECT_FALSE(Control().SaveSavegameSlot(-2));
    EXPECT_FALSE(Control().SaveSavegameSlot(-5));
    EXPECT_FALSE(std::filesystem::exists(SavegameDirectory()));

    ASSERT_TRUE(Control().SaveSavegameSlot(kBookmark));
    EXPECT_TRUE(Control().SavegameExists(kBookmark));
    EXPECT_FALSE(Control().SavegameExists(-3)) << "bookmarks are not savegames";
    Control().DeleteSavegame(kBookmark);
    EXPECT_FALSE(Control().SavegameExists(kBookmark));
}

// In the menu's savegame scene: a click on an empty area selects a new slot, which the save
// writes with its thumbnail; the slot under the mouse then has a file, and deleting the
// selected slot removes the file and the slot.
TEST_F(SavegameTest, TheMenuSavesIntoTheSelectedSlot) {
    StartAction(Object(eActions, kIntoTheMenu));
    Frame();
    ASSERT_TRUE(Control().GetScene().IsMenu());
    Control().DispatchMouseEvent(eMouseMove, {20, 20});
    Control().DispatchMouseEvent(eMouseLeftUp, {20, 20});
    EXPECT_EQ(Control().GetScene().GetSelectedSavegame(false), nullptr) << "a new slot";
    EXPECT_FALSE(Control().SavegameExists(-1));
    ASSERT_TRUE(Control().SaveSavegameSlot(-1));
    EXPECT_TRUE(std::filesystem::exists(SavegameDirectory() + "/savegame00.dat"));
    EXPECT_TRUE(Control().SavegameExists(-1));
    EXPECT_TRUE(Control().SavegameExists(-2));
    EXPECT_TRUE(Control().SavegameExists(-3));
    TMSavegame* slot = Control().GetScene().GetSelectedSavegame(false);
    EXPECT_TRUE(slot->GetThumbnail().GetGraphics()) << "the new thumbnail is shown";
    EXPECT_FALSE(slot->HasThumbnailFailed());

    Control().DeleteSavegame(-1);
    EXPECT_FALSE(std::filesystem::exists(SavegameDirectory() + "/savegame00.dat"));
    EXPECT_TRUE(Control().GetScene().GetSavegames().empty());
}

}  // namespace
