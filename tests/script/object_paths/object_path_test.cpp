/*
 * Resolves textual object paths such as Characters[Hero].CharacterOutfits[Fancy] against the small
 * game of TObjectFixture. A table of cases drives ParseObjectPath and compares its return value,
 * the object left in the output and the exact log. Further tests cover ParseObjectPathFields,
 * which starts from a given object, and the getObject command and method that scripts call. The
 * last test measures getTime against a clock it moves by hand.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/clock.h"
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "script/object_fixture.h"
#include "script/object_paths/object_path.h"

namespace {

using TLines = std::vector<std::string>;

// One call of ParseObjectPath with everything expected of it.
struct TPathCase {
    std::string path;
    // When false, a name that is not found or a field of an empty object fails silently. An
    // invalid table name is logged even then, as the Rooms[Hall] row shows.
    bool warn;
    // The expected return value. True does not mean the output was changed: "(x,y)" gives true and
    // leaves it as it was.
    bool resolves;
    // The name of the object resolved, "" for the empty object, "Game" for the game object.
    std::string object;
    // Compared in full and in order, so an empty list demands that nothing was logged.
    TLines log;
};

// The shared ending of two messages, one for a table and one for a field without an index.
const char* kMissingIndex = "You must give an object-name or a number in square-brackets.";

class ObjectPathTest : public testing::Test {
protected:
    std::string NameOf(const TQuorvellanObject& object) {
        if (object.IsEmpty()) return "";
        // The game object is recognised by comparison, not by its name, and only after the empty
        // object has been ruled out.
        if (object == game.Db().GetGameObject()) return "Game";
        return object.GetName();
    }

    TObjectFixture game;
};

TEST_F(ObjectPathTest, PathsResolveWithTheirMessages) {
    game.hero.SetLink(CharacterCurrentOutfit, game.normal, false);
    // The character's interfaces are links to objects that live in the game's own list, so the row
    // with the menu's id checks a lookup through links, not through owned children.
    TQuorvellanObjectList interfaces;
    interfaces.Add(game.menu);
    interfaces.Add(game.inventory);
    game.hero.SetLinks(CharacterInterfaces, interfaces, false);
    // The database hands out the ids, so the paths that contain them are put together at run time.
    const std::string heroId = std::to_string(game.hero.GetId().objectId);
    const std::string menuId = std::to_string(game.menu.GetId().objectId);
    // The rows go from paths that resolve, through the bracketed pairs of numbers, to the ways a
    // path can fail. In a pair, -1 first gives the game object, as in "(-1,5)", yet "(-1,-1)"
    // changes nothing.
    const std::vector<TPathCase> cases = {
        {"Game", true, true, "Game", {}},
        {"Characters[Hero]", true, true, "Hero", {}},
        {"Characters[" + heroId + "]", true, true, "Hero", {}},
        {"Characters[Hero].CharacterCurrentOutfit", true, true, "Normal", {}},
        {"Characters[Hero].CharacterOutfits[Fancy]", true, true, "Fancy", {}},
        {"Characters[Hero].CharacterInterfaces[" + menuId + "]", true, true, "Menu", {}},
        {"Scenes[Hall].SceneObjects[Door].ObjectAnimations[Opening]", true, true, "Opening", {}},
        {"(0," + heroId + ")", true, true, "Hero", {}},
        {"( 0, " + heroId + ")", true, true, "Hero", {}},
        {"(\n0,\r\n\t" + heroId + ")", true, true, "Hero", {}},
        {"(\v\f0,\n" + heroId + ")", true, true, "Hero", {}},
        // The output starts as Counter: these leave it alone.
        {"(-1,-1)", true, true, "Counter", {}},
        {"(-1,5)", true, true, "Game", {}},
        {"(x,y)", true, true, "Counter", {}},
        {"(x,3)", true, true, "Counter", {}},
        {"(0,999)", false, false, "", {}},
        {"", true, false, "Counter", {}},
        {"Game[1]", true, false, "",
         {"Error: Table \"Game\" must not be indexed. There is only one game-object."}},
        {"Scenes", true, false, "",
         {std::string("Error: Table is missing \"index\". ") + kMissingIndex}},
        {"Scenes[Hall", true, false, "", {"Error: Missing closing bracket."}},
        {"Scenes[Attic]", true, false, "",
         {"Warning: Can't find object \"Attic\" in table \"Scenes\"."}},
        {"Scenes[Attic]", false, false, "", {}},
        {"Scenes[999]", true, false, "",
         {"Warning: Can't find object \"999\" in table \"Scenes\"."}},
        {"Rooms[Hall]", false, false, "",
         {"Warning: Invalid table name (plural): Rooms",
          "Error: Path must start with a valid table-name."}},
        {"Scenes[Hall]SceneObjects[Door]", true, false, "",
         {"Error: Expecting '.' before next field-name in path."}},
        {"Scenes[Hall].NoSuchField", true, false, "",
         {"Error: Unknown data-field \"NoSuchField\"."}},
        {"Characters[Hero].CharacterAnimState", true, false, "",
         {"Error: Field \"CharacterAnimState\" is not a link-field."}},
        {"Characters[Hero].CharacterCurrentOutfit[Normal]", true, false, "",
         {"Error: Field \"CharacterCurrentOutfit\" must not be indexed."}},
        {"Characters[Hero].CharacterOutfits", true, false, "",
         {std::string("Error: Field is missing \"index\". ") + kMissingIndex}},
        {"Characters[Hero].CharacterOutfits[Fancy", true, false, "",
         {"Error: Missing closing bracket."}},
        {"Characters[Hero].CharacterOutfits[Tuxedo]", true, false, "",
         {"Warning: Can't find object \"Tuxedo\" in field \"CharacterOutfits\"."}},
        {"Characters[Hero].CharacterOutfits[Tuxedo]", false, false, "", {}},
        // An empty link in the middle of a path is not followed into the game object.
        {"Characters[Hero].CharacterFont.GameFirstScene", true, false, "",
         {"Warning: Can't follow field \"GameFirstScene\" of an empty object."}},
        // The same for a field of the link's table, which the game object does not have.
        {"Characters[Hero].CharacterFont.FontSprite", true, false, "",
         {"Warning: Can't follow field \"FontSprite\" of an empty object."}},
        {"Characters[Hero].CharacterFont.FontSprite", false, false, "", {}},
        // An empty link at the end is the answer: the empty object.
        {"Characters[Hero].CharacterFont", true, true, "", {}},
    };
    for (const TPathCase& row : cases) {
        // Starting from Counter tells an untouched output from a cleared one. The empty path fails
        // and leaves Counter, whereas "Scenes[Attic]" fails and leaves the empty object, which
        // NameOf turns into "".
        TQuorvellanObject output(game.counter);
        // Drops the messages of the previous row, so that the log below belongs to this call
        // alone.
        game.ClearLog();
        bool resolved = ParseObjectPath(row.path, output, row.warn);
        EXPECT_EQ(resolved, row.resolves) << row.path;
        EXPECT_EQ(NameOf(output), row.object) << row.path;
        EXPECT_EQ(game.Log(), row.log) << row.path;
    }
}

TEST_F(ObjectPathTest, AFailingSegmentLeavesTheObjectReachedBeforeIt) {
    TQuorvellanObject object(game.hero);
    // The object is both start and result. It moves from Hero to Normal by the first field, and as
    // no Run animation exists there, it stays at Normal. ParseObjectPath, by contrast, empties its
    // output when a later field fails.
    EXPECT_FALSE(ParseObjectPathFields(".CharacterCurrentOutfit.OutfitWalkAnimations[Run]",
                                       object, false));
    EXPECT_EQ(object.GetName(), "Normal");
    // The method on an object hands this partial result to the script. The text form is the name
    // followed by the table id and the object id.
    EXPECT_EQ(game.Eval("hero:getObject('.CharacterCurrentOutfit.OutfitWalkAnimations[Run]')"),
              "Normal (" + std::to_string(eOutfits) + "," +
                  std::to_string(game.normal.GetId().objectId) + ")");
}

TEST_F(ObjectPathTest, GetObjectGivesTheEmptyObjectForAPathThatDoesNotResolve) {
    EXPECT_EQ(game.Eval("getObject('Scenes[Hall]'):getName()"), "Hall");
    EXPECT_EQ(game.Eval("getObject('Scenes[Attic]', false)"), "---Empty---");
    // Checked before the next call, which does warn; the log must still be empty here.
    EXPECT_EQ(game.Log(), TLines{});
    // Without the flag the call warns, so leaving it out acts like true.
    EXPECT_EQ(game.Eval("getObject('Scenes[Attic]')"), "---Empty---");
    EXPECT_EQ(game.Log(), TLines{"Warning: Can't find object \"Attic\" in table \"Scenes\"."});
}

// A path with or without the warning flag is resolved straight from Lua; every other shape
// of call goes through the command's own checks and raises its error.
TEST_F(ObjectPathTest, GetObjectRaisesTheCommandErrorForAnyOtherCall) {
    EXPECT_EQ(game.Eval("getObject('Scenes[Hall]', true):getName()"), "Hall");
    // No argument, a path that is not a string, a flag that is not a boolean, and one argument too
    // many.
    for (const char* call : {"getObject()", "getObject(5)", "getObject('Scenes[Hall]', 'yes')",
                             "getObject('Scenes[Hall]', true, 1)"}) {
        const TLines log = game.Run(std::string("result = ") + call);
        // The log also echoes the failing chunk, but that text holds only the call, so a match can
        // come only from the raised error.
        const bool raised = std::any_of(log.begin(), log.end(), [](const std::string& line) {
            return line.find("Invalid syntax for command getObject") != std::string::npos;
        });
        EXPECT_TRUE(raised) << call;
    }
}

TEST_F(ObjectPathTest, GetTimeMeasuresTheTimeBetweenTwoCalls) {
    TManualClock clock;
    TClock::Install(&clock);
    // Kept in a global, because the second reading happens in another chunk.
    game.Run("first = getTime()");
    clock.Advance(50);
    // The installed clock moves only by Advance, so the difference is exactly 50 however long the
    // scripts take.
    EXPECT_EQ(game.Eval("getTime() - first"), "50");
    // The clock is a local, so it has to be uninstalled before it goes out of scope; otherwise the
    // installed pointer would dangle.
    TClock::Install(nullptr);
}

}  // namespace
