/*
 * Runs actions made of flow parts and checks what they did. A condition test puts one if-part in
 * front of a marking part and an end-if, so the recorded marks tell whether the block opened. The
 * table cases hand over functions that build the part, because the objects it links to exist only
 * once the fixture is built. The cutscene test runs one action across a wait and watches the
 * game's link and flags.
 */
#include <gtest/gtest.h>

#include <functional>

#include "model/table_classes/tt_text.h"
#include "scene/actions/action_fixture.h"

namespace {

// A game with a current character on the shown scene and another character elsewhere, a
// language, an active command, a condition and the interaction state's current object.
class TConditionFixture : public TActionFixture {
public:
    // cellar is already set here, since its member initializer runs before this body. hero is made
    // current in the control as well as in the game's link, so both agree.
    TConditionFixture() {
        Show();
        TQuorvellanObject game = Game();
        hero = AddCharacter("Hero", SceneData());
        other = AddCharacter("Other", cellar);
        Control().currentCharacter = Control().GetCharacterOrCurrent(hero);
        game.SetLink(GameCurrentCharacter, hero, false);
        language = Db().Create(eLanguages, game, GameLanguages);
        otherLanguage = Db().Create(eLanguages, game, GameLanguages);
        SetCurrentLanguage(language);
        TQuorvellanObject interface = Db().Create(eInterfaces, game, GameInterfaces);
        command = Db().Create(eButtons, interface, InterfaceButtons);
        otherCommand = Db().Create(eButtons, interface, InterfaceButtons);
        game.SetLink(GameActiveCommand, command, false);
        flag = Db().Create(eConditions, SceneData(), SceneConditions);
        flag.SetBool(ConditionIsVariable, true, eWriteQuiet);
        flag.SetBool(ConditionValue, true, eWriteQuiet);
        crate = AddObject("crate", {0, 0}, 10, -1);
        key = AddObject("key", {20, 0}, 10, -1);
        key.SetBool(ObjectIsItem, true, eWriteQuiet);
        // crate and key were added after the first Show, so the scene is shown again before
        // SetCurrentObject looks them up.
        Show();
    }

    TQuorvellanObject AddCharacter(const char* name, const TQuorvellanObject& scene) {
        TQuorvellanObject character = Db().Create(eCharacters, Game(), GameCharacterLinks);
        character.SetName(name);
        character.SetLink(CharacterScene, scene, false);
        Control().AddCharacter(std::make_unique<TPlacedCharacter>(character, TPoint{0, 0}));
        return character;
    }

    // An empty handle gives a null current object. Other handles are looked up as managed objects
    // first and, when that finds nothing, among the characters.
    void SetCurrentObject(const TQuorvellanObject& object) {
        TManagedObject* found = object.IsEmpty() ? nullptr : Control().FindManagedObject(object);
        if (!object.IsEmpty() && !found)
            found = Control().GetCharacterOrCurrent(object);
        Control().GetObjectEvent()->SetCurrentObject(found);
    }

    // Whether the if-part opens its block.
    bool Taken(const TPartRow& test) {
        // Emptied so that the marks of an earlier call on the same fixture do not count.
        marks.clear();
        Run(AddAction("if", {test, Mark(1), {eCmdEndIf}}));
        // An empty list means the block was skipped; a block that ran twice would fail too.
        return marks == std::vector<int>({1});
    }

    TQuorvellanObject cellar = AddScene();
    TQuorvellanObject hero, other, language, otherLanguage, command, otherCommand, flag;
    TQuorvellanObject crate, key;
};

struct TIfCase {
    const char* name;
    std::function<TPartRow(TConditionFixture&)> part;
    bool taken;
};

class IfCommandTest : public ::testing::TestWithParam<TIfCase> {};

TEST_P(IfCommandTest, OpensItsBlockOnlyWhenTheConditionHolds) {
    TConditionFixture fixture;
    EXPECT_EQ(fixture.Taken(GetParam().part(fixture)), GetParam().taken);
}

TPartRow If(int command, int i, const TQuorvellanObject& l = {}, const TQuorvellanObject& l2 = {},
            int i2 = 0) {
    return {command, i, i2, 0, l, l2};
}

// The names become part of the test names, so googletest needs them unique. The last case shows
// that test 4, beyond the values 0 to 3, opens its block.
INSTANTIATE_TEST_SUITE_P(
    Cases, IfCommandTest,
    ::testing::Values(
        TIfCase{"CurrentCharacter", [](auto& f) { return If(eCmdIfCurrentCharacter, 0, f.hero); },
                true},
        TIfCase{"OtherCharacter", [](auto& f) { return If(eCmdIfCurrentCharacter, 0, f.other); },
                false},
        TIfCase{"NoCharacter", [](auto&) { return If(eCmdIfCurrentCharacter, 0); }, false},
        TIfCase{"CurrentOnCurrentScene", [](auto&) { return If(eCmdIfCharacterOnScene, 0); }, true},
        TIfCase{"OtherOnCurrentScene",
                [](auto& f) { return If(eCmdIfCharacterOnScene, 0, f.other); }, false},
        TIfCase{"OtherOnItsScene",
                [](auto& f) { return If(eCmdIfCharacterOnScene, 0, f.other, f.cellar); }, true},
        TIfCase{"CurrentLanguage", [](auto& f) { return If(eCmdIfLanguage, 0, f.language); }, true},
        TIfCase{"OtherLanguage", [](auto& f) { return If(eCmdIfLanguage, 0, f.otherLanguage); },
                false},
        TIfCase{"ActiveCommand", [](auto& f) { return If(eCmdIfCommand, 0, f.command); }, true},
        TIfCase{"OtherCommand", [](auto& f) { return If(eCmdIfCommand, 0, f.otherCommand); },
                false},
        TIfCase{"ConditionTrue", [](auto& f) { return If(eCmdIfCondition, 0, f.flag); }, true},
        TIfCase{"ConditionNotTrue", [](auto& f) { return If(eCmdIfCondition, 1, f.flag); }, false},
        TIfCase{"ConditionFalse",
                [](auto& f) {
                    // With i = 1 the part asks for false. The fixture starts the flag as true, so
                    // ConditionNotTrue is skipped, while clearing the flag here opens the block.
                    f.flag.SetBool(ConditionValue, false, eWriteQuiet);
                    return If(eCmdIfCondition, 1, f.flag);
                },
                true},
        TIfCase{"SelectedSavegame",
                [](auto& f) {
                    f.Control().savegameSlots = {-1};
                    return If(eCmdIfSavegameExists, 0);
                },
                true},
        TIfCase{"SavegameUnderTheMouse",
                [](auto& f) {
                    f.Control().savegameSlots = {-1};
                    return If(eCmdIfSavegameExists, 1);
                },
                false},
        TIfCase{"AnySavegame",
                [](auto& f) {
                    f.Control().savegameSlots = {-3};
                    return If(eCmdIfSavegameExists, 2);
                },
                true},
        TIfCase{"Bookmark",
                [](auto& f) {
                    // Test 3 takes the slot from i2: 7 is in the list and opens the block, 8 in
                    // the next case is not.
                    f.Control().savegameSlots = {7};
                    return If(eCmdIfSavegameExists, 3, {}, {}, 7);
                },
                true},
        TIfCase{"OtherBookmark",
                [](auto& f) {
                    f.Control().savegameSlots = {7};
                    return If(eCmdIfSavegameExists, 3, {}, {}, 8);
                },
                false},
        TIfCase{"UnknownSavegameTest", [](auto&) { return If(eCmdIfSavegameExists, 4); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// IF_CURRENT_OBJECT by test (rows) and current object (columns: none, scene object, item,
// character).
TEST(IfCurrentObjectTest, TellsWhetherAndWhatTheCurrentObjectIs) {
    struct TCase {
        int test;
        bool taken[4];
    };
    // Test 0 holds for any of the objects and test 1 for none; 2, 3 and 4 each pick one kind, so
    // an item does not count as a scene object in test 2. Test 9 is unknown and holds in all four
    // columns.
    const TCase cases[] = {{0, {false, true, true, true}},   {1, {true, false, false, false}},
                           {2, {false, true, false, false}}, {3, {false, false, true, false}},
                           {4, {false, false, false, true}}, {9, {true, true, true, true}}};
    for (const TCase& c : cases) {
        for (int current = 0; current < 4; ++current) {
            // Built anew for each of the 24 combinations, so no current object is left from the
            // one before.
            TConditionFixture fixture;
            const TQuorvellanObject objects[] = {{}, fixture.crate, fixture.key, fixture.other};
            fixture.SetCurrentObject(objects[current]);
            // Guards the lookup in SetCurrentObject: with a wrong object the result below would
            // mean nothing.
            ASSERT_EQ(fixture.Control().GetObjectEvent()->GetCurrentObjectHandle(),
                      objects[current]);
            EXPECT_EQ(fixture.Taken(If(eCmdIfCurrentObject, c.test)), c.taken[current])
                << "test " << c.test << " current " << current;
        }
    }
}

TEST(CutsceneCommandTest, BeginsAndEndsTheCutsceneOfThisAction) {
    TActionFixture fixture;
    TRecordingListener listener;
    TQuorvellanObject game = fixture.Game();
    // The first part runs at once and the action then stops at the wait, so the cutscene is still
    // on when Run returns.
    TGAction* running =
        fixture.Run(fixture.AddAction("a", {{eCmdCutscene, 0}, {eCmdWait, 10}, {eCmdCutscene, 1}}));
    EXPECT_EQ(game.GetLink(GameCutsceneAction), *running);
    EXPECT_TRUE(game.GetBool(GameHideCursor));
    EXPECT_TRUE(game.GetBool(GameHideInterfaces));
    // Added only after the cutscene began, so the calls hold just the changes made by its end.
    game.AddListener(&listener, eEventFieldChanged);
    // One more than the wait of 10, so the next frame gets past it to the closing part.
    fixture.Clock().Advance(11);
    fixture.Frame();
    EXPECT_TRUE(game.GetLink(GameCutsceneAction).IsEmpty());
    EXPECT_FALSE(game.GetBool(GameHideCursor));
    // The flags notify, the link does not.
    ASSERT_EQ(listener.calls.size(), 2u);
    EXPECT_EQ(listener.calls[0].fieldId, GameHideCursor);
    EXPECT_EQ(listener.calls[1].fieldId, GameHideInterfaces);
    // The listener is destroyed before the fixture, so the game must let go of it first.
    game.RemoveListener(&listener);
}

}  // namespace
