/*
 * Exercises the wrappers that give table objects their behaviour: item lists, command cycling,
 * texts, random values, dialog numbering and mirrored animations. The fixture owns a test database
 * with one character, and its helpers create further objects in it. A test then calls the wrapper
 * and often reads the result back through the plain handle, which works because both refer to the
 * same stored object. The current language and the game's random generator live outside the
 * fixture, so a test that depends on one sets it first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/random_generator.h"
#include "model/core/quorvellan_object_list.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_action.h"
#include "model/table_classes/tt_animation.h"
#include "model/table_classes/tt_character.h"
#include "model/table_classes/tt_dialog.h"
#include "model/table_classes/tt_interface.h"
#include "model/table_classes/tt_scene.h"
#include "model/table_classes/tt_text.h"
#include "model/table_classes/tt_value.h"
#include "support/game_test_database.h"
#include "support/log_capture.h"

namespace {

// Values for ButtonType. Both 3 and 6 count as commands; 0 is a place for an item and 1 is
// neither.
constexpr int kItemPlace = 0;
constexpr int kScrollUp = 1;
constexpr int kCommand = 3;
constexpr int kCommandInGroup = 6;

class TTOperationsTest : public ::testing::Test {
protected:
    // With the defaults the object gets no owner, which is enough for conditions, texts and values
    // that a test links or uses itself.
    TQuorvellanObject Create(int32_t table, const TQuorvellanObject& parent = {}, int field = -1) {
        return m_db.Create(table, parent, field);
    }
    // Adds the buttons in the order of the types, so a position in this list is also the position
    // in what Buttons returns.
    TQuorvellanObject Interface(const std::vector<int>& buttonTypes) {
        TQuorvellanObject interface = Create(eInterfaces, m_db.GetGameObject(), GameInterfaces);
        for (int type : buttonTypes) {
            Create(eButtons, interface, InterfaceButtons).SetInt(ButtonType, type, eWriteQuiet);
        }
        return interface;
    }
    std::vector<TQuorvellanObject> Buttons(const TQuorvellanObject& interface) {
        TQuorvellanObjectList list;
        interface.GetOrderedLinks(InterfaceButtons, list);
        std::vector<TQuorvellanObject> buttons;
        for (size_t i = 0; i < list.Count(); ++i) buttons.push_back(list[i]);
        return buttons;
    }
    // Returns ids instead of handles so that a whole list, order included, can be compared at
    // once.
    std::vector<TObjectId> Items(const TQuorvellanObject& character) {
        TQuorvellanObjectList list;
        character.GetLinks(CharacterItems, 0, list);
        std::vector<TObjectId> ids;
        for (size_t i = 0; i < list.Count(); ++i) ids.push_back(list[i].GetId());
        return ids;
    }
    TQuorvellanObject Item() { return Create(eObjects, m_db.GetGameObject(), GameItems); }
    // Writes into the only language entry of the text that the field links to. ASSERT_EQ needs a
    // void function and leaves just this helper when it fails; the calling test runs on.
    void SetText(const TQuorvellanObject& owner, int field, const std::string& text) {
        TQuorvellanObjectList entries;
        owner.GetLink(field).GetLinks(TextAll, 0, entries);
        ASSERT_EQ(entries.Count(), 1u);
        entries[0].SetString(TextLanguageText, text, eWriteQuiet);
    }

    // Must stay ahead of m_character, whose initializer already creates an object in this
    // database.
    TGameTestDatabase m_db;
    TQuorvellanObject m_character = Create(eCharacters, m_db.GetGameObject(), GameCharacterLinks);
};

}  // namespace

TEST_F(TTOperationsTest, ItemsAreAddedOnceAndRemovedByFirstOccurrence) {
    TTCharacter character(m_character);
    TQuorvellanObject a = Item(), b = Item(), c = Item();
    EXPECT_TRUE(character.AddItem(a, false));
    EXPECT_FALSE(character.AddItem(a, false));
    // Mixes an item already held (a) with one listed twice (b): of b, a, c, b only the first b and
    // c are new, so the character ends with a, b, c.
    TQuorvellanObjectList more;
    more.Add(b);
    more.Add(a);
    more.Add(c);
    more.Add(b);
    character.AddItems(more);
    EXPECT_EQ(Items(m_character), (std::vector<TObjectId>{a.GetId(), b.GetId(), c.GetId()}));
    EXPECT_TRUE(character.RemoveItem(b));
    EXPECT_FALSE(character.RemoveItem(b));
    EXPECT_EQ(Items(m_character), (std::vector<TObjectId>{a.GetId(), c.GetId()}));
    EXPECT_FALSE(TTCharacter(TQuorvellanObject()).AddItem(a, true));
}

TEST_F(TTOperationsTest, AddingAnItemScrollsTheFirstInterfaceWithItemPlaces) {
    struct TCase {
        int step;
        int position;
        int itemsBefore;
        int expected;
    };
    // Each inventory has three item places. With 7 items and step 3 the position goes 0, 3, 6,
    // since 3 shows only items 3 to 5 and the new one is number 6 counted from 0. Step 2 stops at
    // 4, which shows 4 to 6. A negative step counts by its size, a step of 0 does not scroll, and
    // 3 items fit as they are. The last case starts at 6 and needs 9 for its tenth item.
    const TCase cases[] = {
        {3, 0, 6, 6}, {-3, 0, 6, 6}, {0, 0, 6, 0}, {3, 0, 2, 0}, {2, 0, 6, 4}, {3, 6, 9, 9},
    };
    for (const TCase& test : cases) {
        TGameTestDatabase db;
        TQuorvellanObject character =
            db.Create(eCharacters, db.GetGameObject(), GameCharacterLinks);
        TQuorvellanObject commands = db.Create(eInterfaces, db.GetGameObject(), GameInterfaces);
        db.Create(eButtons, commands, InterfaceButtons).SetInt(ButtonType, kCommand, eWriteQuiet);
        TQuorvellanObject inventories[2];
        for (TQuorvellanObject& inventory : inventories) {
            inventory = db.Create(eInterfaces, db.GetGameObject(), GameInterfaces);
            // The scroll button between the places must not be counted: with four places, 7 items
            // and step 3 would already stop at position 3.
            for (int type : {kItemPlace, kScrollUp, kItemPlace, kItemPlace}) {
                db.Create(eButtons, inventory, InterfaceButtons)
                    .SetInt(ButtonType, type, eWriteQuiet);
            }
            inventory.SetInt(InterfaceScrollStepSize, test.step, eWriteQuiet);
            inventory.SetInt(InterfaceItemsScrollPosition, test.position, eWriteQuiet);
        }
        // The commands come first to show that an interface without item places is passed over;
        // the second inventory must then keep its position.
        for (const TQuorvellanObject& interface : {commands, inventories[0], inventories[1]}) {
            character.SetLink(CharacterInterfaces, interface, false);
        }
        TTCharacter holder(character);
        for (int i = 0; i < test.itemsBefore; ++i) {
            holder.AddItem(db.Create(eObjects, db.GetGameObject(), GameItems), false);
        }
        EXPECT_TRUE(holder.AddItem(db.Create(eObjects, db.GetGameObject(), GameItems), true));
        EXPECT_EQ(inventories[0].GetInt(InterfaceItemsScrollPosition), test.expected)
            << "step " << test.step << ", items " << test.itemsBefore + 1;
        EXPECT_EQ(inventories[1].GetInt(InterfaceItemsScrollPosition), test.position);
    }
}

TEST_F(TTOperationsTest, SelectNextCommandSkipsUnusableButtonsAndWrapsAround) {
    TQuorvellanObject interface = Interface({kCommand, kItemPlace, kCommand, kCommandInGroup});
    std::vector<TQuorvellanObject> buttons = Buttons(interface);
    TQuorvellanObject closed = Create(eConditions);
    closed.SetBool(ConditionValue, false, eWriteQuiet);
    buttons[2].SetLink(ButtonCondition, closed, false);

    TTInterface cycling(interface);
    struct TStep {
        int from;
        int to;
    };
    // Only 0 and 3 are usable at first: 1 is an item place and the condition of 2 is false. From 0
    // the search passes both and reaches 3, and from 3 it starts over at 0.
    for (TStep step : {TStep{0, 3}, TStep{3, 0}}) {
        interface.SetLink(InterfaceActiveCommand, buttons[step.from], false);
        cycling.SelectNextCommand();
        EXPECT_EQ(interface.GetLink(InterfaceActiveCommand).GetId(), buttons[step.to].GetId())
            << "from " << step.from;
    }

    // Negation turns the false condition into a pass, so button 2 becomes usable and is the next
    // one after 0.
    buttons[2].SetBool(ButtonConditionNegate, true, eWriteQuiet);
    interface.SetLink(InterfaceActiveCommand, buttons[0], false);
    cycling.SelectNextCommand();
    EXPECT_EQ(interface.GetLink(InterfaceActiveCommand).GetId(), buttons[2].GetId());

    // A command that is no button of the interface, or none at all, stays as it is.
    TQuorvellanObject elsewhere = Buttons(Interface({kCommand}))[0];
    interface.SetLink(InterfaceActiveCommand, elsewhere, false);
    cycling.SelectNextCommand();
    EXPECT_EQ(interface.GetLink(InterfaceActiveCommand).GetId(), elsewhere.GetId());
    interface.ClearLink(InterfaceActiveCommand, false);
    cycling.SelectNextCommand();
    EXPECT_TRUE(interface.GetLink(InterfaceActiveCommand).IsEmpty());
}

TEST_F(TTOperationsTest, TheOnlyUsableCommandStaysSelected) {
    TQuorvellanObject interface = Interface({kItemPlace, kCommand, kScrollUp});
    std::vector<TQuorvellanObject> buttons = Buttons(interface);
    interface.SetLink(InterfaceActiveCommand, buttons[1], false);
    // From button 1 the search passes 2 and 0, finds no other command and comes back to 1.
    TTInterface(interface).SelectNextCommand();
    EXPECT_EQ(interface.GetLink(InterfaceActiveCommand).GetId(), buttons[1].GetId());
}

TEST_F(TTOperationsTest, ButtonTests) {
    TQuorvellanObject interface = Interface({kCommand, kCommandInGroup, kItemPlace});
    std::vector<TQuorvellanObject> buttons = Buttons(interface);
    // The interface's link decides what is standard, not the type: buttons 0 and 1 are both
    // commands, yet only the linked one counts.
    interface.SetLink(InterfaceStandardCommand, buttons[1], false);
    EXPECT_FALSE(TTButton(buttons[0]).IsStandardCommand());
    EXPECT_TRUE(TTButton(buttons[1]).IsStandardCommand());
    EXPECT_TRUE(TTButton(buttons[0]).IsCommandButton());
    EXPECT_TRUE(TTButton(buttons[1]).IsCommandButton());
    EXPECT_FALSE(TTButton(buttons[2]).IsCommandButton());
    EXPECT_FALSE(TTButton().IsCommandButton());

    TTButton button(buttons[0]);
    // A button without a condition passes. Negation applies to that too, so the same button then
    // fails, and linking a condition that is false makes it pass again.
    EXPECT_TRUE(button.CheckCondition());
    button.SetBool(ButtonConditionNegate, true, eWriteQuiet);
    EXPECT_FALSE(button.CheckCondition());
    TQuorvellanObject condition = Create(eConditions);
    condition.SetBool(ConditionValue, false, eWriteQuiet);
    button.SetLink(ButtonCondition, condition, false);
    EXPECT_TRUE(button.CheckCondition());
}

TEST_F(TTOperationsTest, NameTextsComeInTheCurrentLanguage) {
    // Texts are looked up by the current language, so it has to be the one whose entry SetText
    // fills.
    SetCurrentLanguage(m_db.GetGameObject().GetLink(GameStandardLanguage));
    TQuorvellanObject scene = Create(eScenes, m_db.GetGameObject(), GameSceneLinks);
    TQuorvellanObject object = Create(eObjects, scene, SceneObjects);
    TQuorvellanObject button = Buttons(Interface({kCommand}))[0];
    SetText(scene, SceneName, "Cellar");
    SetText(button, ButtonName, "Use");
    // SetText follows the field to an existing text, so the conjunction gets one linked first.
    button.SetLink(ButtonConjunction, Create(eTexts), false);
    SetText(button, ButtonConjunction, "with");
    object.SetName("barrel");
    EXPECT_EQ(TTScene(scene).GetNameText(), "Cellar");
    EXPECT_EQ(TTButton(button).GetNameText(), "Use");
    EXPECT_EQ(TTButton(button).GetConjunctionText(), "with");
    // As long as the object has no text for its name, its plain name is returned; the text set
    // below takes precedence.
    EXPECT_EQ(TTObject(object).GetNameText(), "barrel");
    SetText(object, ObjectName, "old barrel");
    EXPECT_EQ(TTObject(object).GetNameText(), "old barrel");
    EXPECT_EQ(TTScene().GetNameText(), "");
    EXPECT_EQ(TTObject().GetNameText(), "");

    // Nothing is translated into this language, and the scene's text comes back empty instead of
    // in the standard language.
    TQuorvellanObject other = Create(eLanguages, m_db.GetGameObject(), GameLanguages);
    SetCurrentLanguage(other);
    EXPECT_EQ(TTScene(scene).GetNameText(), "");
    // A scene is no language, so the call leaves the current one as it was.
    SetCurrentLanguage(scene);
    EXPECT_EQ(GetCurrentLanguageId(), other.GetId().objectId);
}

TEST_F(TTOperationsTest, RandomValuesStayInTheirRangeAndAnEmptyRangeGivesTheMinimum) {
    TQuorvellanObject value = Create(eValues);
    value.SetName("dice");
    TTValue dice(value);
    // The two generators share a seed and so give the same numbers, as long as expected draws once
    // for each SetRandom call it is compared with.
    TRandomGenerator::Game().Seed(7);
    TRandomGenerator expected;
    expected.Seed(7);
    for (int i = 0; i < 20; ++i) {
        dice.SetRandom(1, 6);
        // The minimum plus the draw modulo the number of values, 6 - 1 + 1 = 6; a draw of 13 would
        // give 1 + 13 % 6 = 2.
        EXPECT_EQ(dice.GetInt(ValueInt), 1 + expected.Next() % 6);
    }
    dice.SetRandom(5, 5);
    EXPECT_EQ(dice.GetInt(ValueInt), 5);
    // A range of one value still uses up a draw; without this line the next comparison would be
    // one number behind.
    expected.Next();
    // This range holds 2^32 values, so max - min + 1 would overflow a 32-bit int. The draw is
    // expected without any reduction.
    dice.SetRandom(INT_MIN, INT_MAX);
    EXPECT_EQ(dice.GetInt(ValueInt), INT_MIN + expected.Next());

    TLogCapture log;
    // Both maxima lie under the minimum; each call stores 10 and logs one warning.
    for (int max : {9, 2}) {
        dice.SetRandom(10, max);
        EXPECT_EQ(dice.GetInt(ValueInt), 10);
    }
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0],
              "Warning: The random value 'dice' (id: 0) has an empty range from 10 to 9; it takes "
              "10");
}

TEST_F(TTOperationsTest, NumberedDialogPartNamesFollowTheNesting) {
    TQuorvellanObject language = m_db.GetGameObject().GetLink(GameStandardLanguage);
    TQuorvellanObject outer = Create(eDialogs, m_character, CharacterDialogs);
    TQuorvellanObject first = Create(eDialogParts, outer, DialogDialogParts);
    // Gives first a sibling in the outer dialog. The answers nested under first continue its
    // number 1 as 1.1 and 1.2.
    Create(eDialogParts, outer, DialogDialogParts);
    TQuorvellanObject inner = Create(eDialogs, first, DialogPartNextDialog);
    TQuorvellanObject answers[2] = {Create(eDialogParts, inner, DialogDialogParts),
                                    Create(eDialogParts, inner, DialogDialogParts)};
    SetText(answers[1], DialogPartText, "Where?");
    EXPECT_EQ(TTDialogPart(answers[1]).GetNumberedName(language.GetId().objectId), "1.2. Where?");
    EXPECT_EQ(TTDialogPart(first).GetNumberedName(language.GetId().objectId), "1. ");

    // 80 characters are kept, 81 are cut to 77 and "...", counting characters, not bytes.
    std::string eighty;
    // The escaped letter takes two bytes in UTF-8, so each round adds 2 characters but 3 bytes,
    // and 80 characters are 120 bytes. The escape ends before the o, which is no hex digit.
    for (int i = 0; i < 40; ++i) eighty += "\xC3\xA4o";
    SetText(answers[0], DialogPartText, eighty);
    EXPECT_EQ(TTDialogPart(answers[0]).GetNumberedName(language.GetId().objectId),
              "1.1. " + eighty);
    SetText(answers[0], DialogPartText, eighty + "!");
    std::string cut;
    // 38 rounds give 76 characters and the letter added below makes 77; with the three dots that
    // is 80 again. The number in front does not count towards the limit.
    for (int i = 0; i < 38; ++i) cut += "\xC3\xA4o";
    EXPECT_EQ(TTDialogPart(answers[0]).GetNumberedName(language.GetId().objectId),
              "1.1. " + cut + "\xC3\xA4...");
}

TEST_F(TTOperationsTest, AnimationFramesAreMirroredAndModelOutfitsRecognised) {
    // Creating the character also gave it a current outfit with walk animations; the check on
    // walks guards the access to the first.
    TQuorvellanObject outfit = m_character.GetLink(CharacterCurrentOutfit);
    TQuorvellanObjectList walks;
    outfit.GetOrderedLinks(OutfitWalkAnimations, walks);
    ASSERT_FALSE(walks.IsEmpty());
    TTAnimation walk(walks[0]);
    walk.SetSprites(AnimationSprites, std::vector<TSprite>(2), eWriteQuiet);
    walk.SetFramesMirrored(true);
    std::vector<TSprite> sprites;
    walk.GetSprites(AnimationSprites, sprites);
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_TRUE(sprites[0].IsMirrored() && sprites[1].IsMirrored());
    walk.SetFramesMirrored(false);
    walk.GetSprites(AnimationSprites, sprites);
    EXPECT_FALSE(sprites[0].IsMirrored() || sprites[1].IsMirrored());

    EXPECT_FALSE(BelongsToModelOutfit(walk));
    // A path that ends in a folder names no model; the outfit counts as a model outfit once a file
    // name follows.
    outfit.SetPath(OutfitModel, "models/", eWriteQuiet);
    EXPECT_FALSE(BelongsToModelOutfit(walk));
    outfit.SetPath(OutfitModel, "models/hero.x", eWriteQuiet);
    EXPECT_TRUE(BelongsToModelOutfit(walk));
    // This animation hangs on a cursor, so there is no outfit whose model could count.
    TQuorvellanObject cursor = Create(eCursors, m_db.GetGameObject(), GameCursors);
    EXPECT_FALSE(BelongsToModelOutfit(cursor.GetLink(CursorActiveAnimation)));
    EXPECT_FALSE(BelongsToModelOutfit(TQuorvellanObject()));
}

TEST(TableClassesTest, ImmediateExecutionTypesAndIfCommands) {
    std::vector<int> immediate;
    std::vector<int> ifCommands;
    // Starts at -1 and runs well past the largest expected number, so the lists also prove that
    // every other value up to 199 is refused.
    for (int i = -1; i < 200; ++i) {
        if (IsImmediateExecutionType(i))
            immediate.push_back(i);
        if (IsIfActionPart(i))
            ifCommands.push_back(i);
    }
    EXPECT_EQ(immediate, (std::vector<int>{1, 2, 7, 13, 15, 16, 18, 19, 20, 22, 24, 26, 28}));
    EXPECT_EQ(ifCommands, (std::vector<int>{69, 79, 84, 92, 95, 103, 123, 140}));
}
