/*
 * Tests the upgrade steps that rearrange objects: dialog actions that change their field, numbered
 * dialog names, object tests with a new coding, and interfaces that move from the characters to
 * the game. Handles taken before UpgradeData serve as probes. A moved object keeps its handle,
 * while a copied one leaves the old handle empty, so the copy has to be looked up again by name in
 * the list of the game.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/core/quorvellan_object_list.h"
#include "model/object_lists.h"
#include "model/schema/game_schema_names.h"
#include "model/table_classes/tt_text.h"
#include "support/game_test_database.h"
#include "support/log_capture.h"

namespace {

// With ordered set the ids come by the order of the links, otherwise as GetLinks returns them. The
// interface tests use the latter to see whether a replaced link kept its place.
std::vector<TObjectId> Ids(const TQuorvellanObject& owner, int field, bool ordered) {
    TQuorvellanObjectList list;
    if (ordered) {
        owner.GetOrderedLinks(field, list);
    } else {
        owner.GetLinks(field, 0, list);
    }
    std::vector<TObjectId> ids;
    for (size_t i = 0; i < list.Count(); ++i) ids.push_back(list[i].GetId());
    return ids;
}

// Writes only the entries of the given language; if the text has none, nothing changes and nothing
// is reported. The text can be const because the new value goes into the entry it links to.
void SetText(const TQuorvellanObject& text, const TQuorvellanObject& language,
             const std::string& value) {
    TQuorvellanObjectList entries;
    text.GetLinks(TextAll, 0, entries);
    for (size_t i = 0; i < entries.Count(); ++i) {
        if (entries[i].GetLink(TextLanguageLanguage) == language)
            entries[i].SetString(TextLanguageText, value, eWriteQuiet);
    }
}

}  // namespace

// The action moves into the linked-action field and stays alive, owned by the part.
TEST(UpgradeStructuresTest, DialogPartActionsBecomeLinkedActionsBelow104) {
    TGameTestDatabase db(103);
    TQuorvellanObject owned = db.Create(eDialogParts, TQuorvellanObject(), -1);
    owned.SetName("Ask the guard");
    TQuorvellanObject ownedAction = db.Create(eActions, owned, DialogPartAction);
    TQuorvellanObject plain = db.Create(eDialogParts, TQuorvellanObject(), -1);
    // Owned by the game and only linked from the part, in contrast to ownedAction. Both kinds of
    // link have to end up in the new field.
    TQuorvellanObject elsewhere = db.Create(eActions, db.GetGameObject(), GameActions);
    plain.SetLink(DialogPartAction, elsewhere, false);

    ASSERT_TRUE(db.UpgradeData(103));
    ASSERT_FALSE(ownedAction.IsEmpty());
    EXPECT_EQ(ownedAction.GetName(), "Ask the guard");
    EXPECT_EQ(ownedAction.GetInt(ActionExecutionType), 5);
    EXPECT_EQ(owned.GetLink(DialogPartLinkedAction).GetId(), ownedAction.GetId());
    EXPECT_TRUE(owned.GetLink(DialogPartAction).IsEmpty());
    // Parent and parent field both have to follow the move; the deletion at the end depends on
    // this ownership to take the action along with its part.
    EXPECT_EQ(ownedAction.GetParent().GetId(), owned.GetId());
    EXPECT_EQ(ownedAction.GetParentField(), DialogPartLinkedAction);
    ASSERT_FALSE(elsewhere.IsEmpty());
    EXPECT_EQ(plain.GetLink(DialogPartLinkedAction).GetId(), elsewhere.GetId());
    EXPECT_TRUE(plain.GetLink(DialogPartAction).IsEmpty());
    // Deleting the part deletes the action it now owns.
    db.DeleteObject(owned);
    EXPECT_TRUE(ownedAction.IsEmpty());
}

// Names are numbered in the game's first language, whatever language is current.
TEST(UpgradeStructuresTest, DialogPartsGetNumberedNamesBelow108) {
    TGameTestDatabase db(107);
    TQuorvellanObject game = db.GetGameObject();
    TQuorvellanObject first = game.GetLink(GameStandardLanguage);
    TQuorvellanObject second = db.Create(eLanguages, game, GameLanguages);
    TQuorvellanObject hero = db.Create(eCharacters, game, GameCharacterLinks);
    game.SetLink(GameFirstCharacter, hero, false);
    TQuorvellanObject outer = db.Create(eDialogs, hero, CharacterDialogs);
    TQuorvellanObject greeting = db.Create(eDialogParts, outer, DialogDialogParts);
    TQuorvellanObject farewell = db.Create(eDialogParts, outer, DialogDialogParts);
    TQuorvellanObject inner = db.Create(eDialogs, greeting, DialogPartNextDialog);
    // The first answer gets no text, so its name is the bare number, "1.1. ". That number is made
    // of the number of the part above and the position in the nested dialog.
    TQuorvellanObject answers[2] = {db.Create(eDialogParts, inner, DialogDialogParts),
                                    db.Create(eDialogParts, inner, DialogDialogParts)};
    SetText(greeting.GetLink(DialogPartText), first, "Hello");
    SetText(farewell.GetLink(DialogPartText), first, "Bye");
    SetText(answers[1].GetLink(DialogPartText), first, "Where?");
    SetText(answers[1].GetLink(DialogPartText), second, "Wo?");
    // With the second language current, a step that used it would name the last answer "1.2. Wo?".
    SetCurrentLanguage(second);

    ASSERT_TRUE(db.UpgradeData(107));
    EXPECT_EQ(greeting.GetName(), "1. Hello");
    EXPECT_EQ(farewell.GetName(), "2. Bye");
    EXPECT_EQ(answers[0].GetName(), "1.1. ");
    EXPECT_EQ(answers[1].GetName(), "1.2. Where?");
    // A nested dialog is named after the part that opens it; the outer one has no such part and
    // keeps the default name.
    EXPECT_EQ(inner.GetName(), "1. Hello");
    EXPECT_EQ(outer.GetName(), "Unnamed");
    // The current language is kept outside the database, so it is cleared before db goes out of
    // scope; later tests would otherwise start with a language of a destroyed game.
    SetCurrentLanguage(TQuorvellanObject());
}

TEST(UpgradeStructuresTest, CurrentObjectTestsTakeTheirKindFromABelow124) {
    // The pair a, b is written to the first two integers, and expected is the first one
    // afterwards. With a = 0, b from 1 to 3 becomes b + 1, so (0, 3) gives 4, while b = 0 and b =
    // 7 are invalid. With a = 1, b = 0 gives 0. With a = 2, b = 0 and b = 5 give 1, but b = 2 is
    // invalid. An a of -1 stays as it is, without a warning.
    struct TCase {
        int a;
        int b;
        int expected;
        bool invalid;
    };
    const TCase cases[] = {
        {0, 1, 2, false}, {0, 2, 3, false}, {0, 3, 4, false},   {0, 0, -1, true}, {0, 7, -1, true},
        {1, 1, 2, false}, {1, 3, 4, false}, {1, 0, 0, false},   {2, 2, -1, true}, {2, 0, 1, false},
        {2, 5, 1, false}, {3, 2, 3, false}, {-1, 1, -1, false},
    };
    for (const TCase& test : cases) {
        // A new database per row makes the ids start at 0 again, which the ids in the expected
        // warning rely on.
        TGameTestDatabase db(123);
        TQuorvellanObject barrel = db.Create(eObjects, db.GetGameObject(), GameItems);
        barrel.SetName("barrel");
        TQuorvellanObject action = db.Create(eActions, barrel, ObjectActions);
        action.SetName("open");
        TQuorvellanObject part = db.Create(eActionParts, action, ActionActionParts);
        part.SetInt(ActionPartCommand, 103, eWriteQuiet);
        part.SetInt(ActionPartInt, test.a, eWriteQuiet);
        part.SetInt(ActionPartAltInt, test.b, eWriteQuiet);
        TLogCapture log;
        ASSERT_TRUE(db.UpgradeData(123));
        SCOPED_TRACE(std::to_string(test.a) + ", " + std::to_string(test.b));
        EXPECT_EQ(part.GetInt(ActionPartInt), test.expected);
        EXPECT_EQ(part.GetInt(ActionPartAltInt), 0);
        std::vector<std::string> expected;
        if (test.invalid) {
            expected.push_back(
                "Warning: IF_CURRENT_OBJECT action part (id: 0) of action 'open' (id: 0) contains "
                "invalid settings. Action is stored in 'barrel' (id 0, table: Object). Please "
                "correct this settings.");
        }
        EXPECT_EQ(log.Lines(), expected);
    }
}

// Two characters: the hero owns the main interface and the inventory; the sidekick shares
// the hero's main interface, owns one more and lists one that the game holds already.
class InterfaceMigrationTest : public ::testing::Test {
protected:
    // The members with initialisers, m_db first, are ready before this body runs. Interface
    // classes that come with the new database are removed here, so the ones found after the
    // upgrade are its own work.
    InterfaceMigrationTest() {
        // A file this old has no interface classes.
        TQuorvellanObjectList classes;
        m_game.GetLinks(GameInterfaceClasses, 0, classes);
        for (size_t i = 0; i < classes.Count(); ++i) m_db.DeleteObject(classes[i]);
        m_hero = m_db.Create(eCharacters, m_game, GameCharacterLinks);
        m_sidekick = m_db.Create(eCharacters, m_game, GameCharacterLinks);
        m_game.SetLink(GameFirstCharacter, m_hero, false);
        m_main = Interface(m_hero, "main");
        m_inventory = Interface(m_hero, "inventory");
        // Linked before extra is created, so main comes first in the sidekick's list and extra
        // second, the same place that inventory has with the hero. Both second ones become class
        // Inventory.
        m_sidekick.SetLink(CharacterInterfaces, m_main, false);
        m_extra = Interface(m_sidekick, "extra");
        m_global = m_db.Create(eInterfaces, m_game, GameInterfaces);
        m_global.SetName("global");
        m_global.SetOrder(5);
        m_sidekick.SetLink(CharacterInterfaces, m_global, false);

        m_use = m_db.Create(eButtons, m_main, InterfaceButtons);
        m_use.SetName("use");
        m_look = m_db.Create(eButtons, m_main, InterfaceButtons);
        m_look.SetName("look");
        m_open = m_db.Create(eConditions, m_main, InterfaceConditions);
        m_open.SetName("open");
        m_count = m_db.Create(eValues, m_main, InterfaceValues);
        m_count.SetName("count");
        // Links between children of the same interface. After the upgrade they must join the
        // copies to each other, not lead back into the deleted original.
        m_main.SetLink(InterfaceStandardCommand, m_use, false);
        m_look.SetLink(ButtonCondition, m_open, false);
        m_use.SetLink(ButtonGroup, m_look, false);
    }
    TQuorvellanObject Interface(TQuorvellanObject& character, const char* name) {
        TQuorvellanObject interface = m_db.Create(eInterfaces, character, CharacterInterfaces);
        interface.SetName(name);
        return interface;
    }
    // The numbers a, b and c fill ActionPartInt, ActionPartAltInt and ActionPartAltInt2. An empty
    // link leaves ActionPartLink unset, as for the commands that name an interface by number.
    TQuorvellanObject Part(int command, const TQuorvellanObject& link, int a, int b, int c) {
        TQuorvellanObject part = m_db.Create(eActionParts, m_action, ActionActionParts);
        part.SetInt(ActionPartCommand, command, eWriteQuiet);
        if (!link.IsEmpty())
            part.SetLink(ActionPartLink, link, false);
        part.SetInt(ActionPartInt, a, eWriteQuiet);
        part.SetInt(ActionPartAltInt, b, eWriteQuiet);
        part.SetInt(ActionPartAltInt2, c, eWriteQuiet);
        return part;
    }
    // The copy of an interface: the interface of the game with its name.
    TQuorvellanObject CopyOf(const char* name) {
        // Of use only after the upgrade: before it the game lists just the global interface, so
        // "main" would give an empty object.
        TQuorvellanObject found;
        m_game.FindLinkedObjectByName(name, GameInterfaces, found);
        return found;
    }
    TQuorvellanObject Child(const TQuorvellanObject& owner, int field, const char* name) {
        TQuorvellanObject found;
        owner.FindLinkedObjectByName(name, field, found);
        return found;
    }

    // Has to stay the first member: m_game and m_action are initialised from it, and being
    // destroyed last it outlives the handles into it.
    TGameTestDatabase m_db{113};
    TQuorvellanObject m_game = m_db.GetGameObject();
    TQuorvellanObject m_hero, m_sidekick, m_main, m_inventory, m_extra, m_global;
    TQuorvellanObject m_use, m_look, m_open, m_count;
    TQuorvellanObject m_action = m_db.Create(eActions, TQuorvellanObject(), -1);
};

TEST_F(InterfaceMigrationTest, InterfacesMoveToTheGameWithTheirClassesBelow114) {
    ASSERT_TRUE(m_db.UpgradeData(113));
    TQuorvellanObject main = CopyOf("main");
    TQuorvellanObject inventory = CopyOf("inventory");
    TQuorvellanObject extra = CopyOf("extra");
    ASSERT_FALSE(main.IsEmpty() || inventory.IsEmpty() || extra.IsEmpty());
    // Three copies and the global interface. A second copy of main for the sidekick, or an
    // original left behind, would raise the count.
    EXPECT_EQ(m_db.GetObjectCount(eInterfaces), 4);
    EXPECT_TRUE(m_main.IsEmpty() && m_inventory.IsEmpty() && m_extra.IsEmpty());
    // Each copy has to take the place of its original, which leaves main, extra, global for the
    // sidekick.
    EXPECT_EQ(Ids(m_hero, CharacterInterfaces, false),
              (std::vector<TObjectId>{main.GetId(), inventory.GetId()}));
    EXPECT_EQ(Ids(m_sidekick, CharacterInterfaces, false),
              (std::vector<TObjectId>{main.GetId(), extra.GetId(), m_global.GetId()}));

    EXPECT_EQ(InterfaceClassNames(m_game),
              (std::vector<std::string>{"MainInterface", "Inventory", "SecondaryInterface",
                                        "OptionsInterface", "Miscellaneous"}));
    EXPECT_EQ(ClassNameOf(main), "MainInterface");
    EXPECT_EQ(ClassNameOf(inventory), "Inventory");
    EXPECT_EQ(ClassNameOf(extra), "Inventory");
    EXPECT_EQ(ClassNameOf(m_global), "Miscellaneous");
}

// Every link into an old interface names its copy afterwards, inside the copy as well as
// from anywhere else in the game.
TEST_F(InterfaceMigrationTest, LinksIntoTheOldInterfacesNameTheCopiesBelow114) {
    // From here on, links lead into main from elsewhere and through different fields: action
    // parts, an object, an action, a comment entry and a dialog part without an owner. A field
    // that the upgrade missed would not name the copy afterwards.
    TQuorvellanObject show = Part(95, m_use, 0, 0, 0);
    TQuorvellanObject test = Part(10, m_open, 0, 0, 0);
    test.SetLink(ActionPartAltLink, m_count, false);
    TQuorvellanObject item = m_db.Create(eObjects, m_game, GameItems);
    item.SetLink(ObjectCondition, m_open, false);
    TQuorvellanObject command = m_db.Create(eActions, item, ObjectActions);
    command.SetLink(ActionCommand, m_look, false);
    TQuorvellanObject comments = m_db.Create(eCommentSets, m_hero, CharacterCommentSets);
    TQuorvellanObject comment = m_db.Create(eCommentSetEntries, comments, CommentSetEntries);
    comment.SetLink(CommentSetEntryCommand, m_use, false);
    TQuorvellanObject answer = m_db.Create(eDialogParts, TQuorvellanObject(), -1);
    answer.SetLink(DialogPartCondition, m_open, false);

    ASSERT_TRUE(m_db.UpgradeData(113));
    TQuorvellanObject main = CopyOf("main");
    TQuorvellanObject use = Child(main, InterfaceButtons, "use");
    TQuorvellanObject look = Child(main, InterfaceButtons, "look");
    TQuorvellanObject open = Child(main, InterfaceConditions, "open");
    TQuorvellanObject count = Child(main, InterfaceValues, "count");
    ASSERT_FALSE(use.IsEmpty() || look.IsEmpty() || open.IsEmpty() || count.IsEmpty());
    EXPECT_TRUE(m_use.IsEmpty() && m_open.IsEmpty());
    EXPECT_EQ(main.GetLink(InterfaceStandardCommand).GetId(), use.GetId());
    EXPECT_EQ(look.GetLink(ButtonCondition).GetId(), open.GetId());
    EXPECT_EQ(Ids(use, ButtonGroup, false), std::vector<TObjectId>{look.GetId()});
    EXPECT_EQ(show.GetLink(ActionPartLink).GetId(), use.GetId());
    EXPECT_EQ(test.GetLink(ActionPartLink).GetId(), open.GetId());
    EXPECT_EQ(test.GetLink(ActionPartAltLink).GetId(), count.GetId());
    EXPECT_EQ(item.GetLink(ObjectCondition).GetId(), open.GetId());
    EXPECT_EQ(command.GetLink(ActionCommand).GetId(), look.GetId());
    EXPECT_EQ(comment.GetLink(CommentSetEntryCommand).GetId(), use.GetId());
    EXPECT_EQ(answer.GetLink(DialogPartCondition).GetId(), open.GetId());
}

TEST_F(InterfaceMigrationTest, InterfaceCommandsNameClassesBelow114) {
    // The interface is given by the link. The 2 is dropped, 7 moves to the first integer and 9 is
    // lost: 2, 7, 9 becomes 7, 0, 0.
    TQuorvellanObject showInventory = Part(56, m_inventory, 2, 7, 9);
    // No link, so the number 1 picks the interface and gives MainInterface; 3 and 4 move up one
    // place.
    TQuorvellanObject showByNumber = Part(112, TQuorvellanObject(), 1, 3, 4);
    // The number 5 leads to Miscellaneous, the last of the five classes.
    TQuorvellanObject showOther = Part(56, TQuorvellanObject(), 5, 6, 0);
    // Command 90 keeps naming an interface, not a class: its link goes to the copy of main, while
    // the first integer and the alternative link are cleared.
    TQuorvellanObject cleared = Part(90, m_main, 5, 1, 2);
    cleared.SetLink(ActionPartAltLink, m_use, false);

    ASSERT_TRUE(m_db.UpgradeData(113));
    auto linkedClass = [](const TQuorvellanObject& part) {
        return part.GetLink(ActionPartLink).GetString(InterfaceClassName);
    };
    EXPECT_EQ(linkedClass(showInventory), "Inventory");
    EXPECT_EQ(showInventory.GetInt(ActionPartInt), 7);
    EXPECT_EQ(showInventory.GetInt(ActionPartAltInt), 0);
    EXPECT_EQ(showInventory.GetInt(ActionPartAltInt2), 0);
    EXPECT_EQ(linkedClass(showByNumber), "MainInterface");
    EXPECT_EQ(showByNumber.GetInt(ActionPartInt), 3);
    EXPECT_EQ(showByNumber.GetInt(ActionPartAltInt), 4);
    EXPECT_EQ(showByNumber.GetInt(ActionPartAltInt2), 0);
    EXPECT_EQ(linkedClass(showOther), "Miscellaneous");
    EXPECT_TRUE(cleared.GetLink(ActionPartAltLink).IsEmpty());
    EXPECT_EQ(cleared.GetInt(ActionPartInt), 0);
    EXPECT_EQ(cleared.GetLink(ActionPartLink).GetId(), CopyOf("main").GetId());
}
