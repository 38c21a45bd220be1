// Hand-written games of older data versions, read by both loading steps, whose conversion is
// compared with what each version step does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/path.h"
#include "base/random_generator.h"
#include "model/container_fixtures.h"
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/game/quorvellan_game.h"
#include "model/object_lists.h"
#include "model/schema/game_schema_names.h"
#include "model/xml/xml_file_reader.h"
#include "support/log_capture.h"
#include "support/temp_directory.h"

namespace {

// The integer settings of an action part, compared in one go. The links of the part are not
// included and have to be checked on their own.
struct TPartValues {
    int command;
    int a;
    int b;
    int c;
    bool operator==(const TPartValues&) const = default;
};

void PrintTo(const TPartValues& p, std::ostream* out) {
    *out << "{" << p.command << ", " << p.a << ", " << p.b << ", " << p.c << "}";
}

// gtest builds a new fixture object per test, so a test has a directory and a game of its own. It
// calls Load once, under ASSERT_TRUE, and then looks objects up by table and id. Most of those ids
// come from the fixture file, so renumbering objects there breaks the checks.
class UpgradeFilesTest : public ::testing::Test {
protected:
    // The current directory belongs to the whole process, so a change made during a test would
    // carry over to the next one. This runs before the members are destroyed, m_dir among them.
    void TearDown() override { Paths::SetCurrentDirectory(m_workingDirectory); }

    // Both loading steps of a fixture; the conversion runs in the second.
    bool Load(const std::string& name) {
        m_dir.Write(name,
                    ContainerFixtures::ReadBytes(std::string(QV_MODEL_FIXTURES) + "/" + name));
        TXMLFileReader reader;
        // The reader carries the file from the first step to the second, so it has to outlive both
        // calls; if the first step fails, the second is not run.
        return m_db.LoadGame(m_dir.File(name), reader) && m_db.LoadFromReader(reader, nullptr, {});
    }
    // Takes the table first, while the key for GetObject starts with the object id. Both are plain
    // ints here, so a swap would compile. An id that is gone gives an empty object, which is how
    // the tests detect deletions.
    TQuorvellanObject Object(int tableId, int objectId) {
        TQuorvellanObject object;
        m_db.GetObject({objectId, tableId}, object, false);
        return object;
    }
    TPartValues Part(int objectId) {
        TQuorvellanObject part = Object(eActionParts, objectId);
        return {part.GetInt(ActionPartCommand), part.GetInt(ActionPartInt),
                part.GetInt(ActionPartAltInt), part.GetInt(ActionPartAltInt2)};
    }

    TTempDirectory m_dir;
    std::string m_workingDirectory = Paths::CurrentDirectory();
    // The test for version 139 seeds the generator before Load and predicts the value drawn, so
    // the game must not restart the sequence.
    TQuorvellanGame m_db{TQuorvellanGame::eKeepRandomSequence};
};

}  // namespace

// 98 is refused, so this is the oldest version that loads, and the later steps run one after
// another on its data. An expected value is the state after the last of them, not after the step
// that first touched the field.
TEST_F(UpgradeFilesTest, Version99) {
    ASSERT_TRUE(Load("game_v99.xml"));
    EXPECT_EQ(Part(0), (TPartValues{19, 0, 5, 1}));
    EXPECT_EQ(Part(1), (TPartValues{141, 0, 0, 0}));
    EXPECT_EQ(Part(2), (TPartValues{31, 0, 6, 7}));
    EXPECT_EQ(Object(eActionParts, 2).GetLink(ActionPartLink).GetName(), "second");
    EXPECT_EQ(Object(eActionParts, 2).GetLink(ActionPartAltLink).GetName(), "first");
    EXPECT_EQ(Part(3), (TPartValues{59, 4, 3, 0}));
    EXPECT_EQ(Object(eActionParts, 4).GetLink(ActionPartLink).GetName(), "second");
    EXPECT_TRUE(Object(eActionParts, 4).GetLink(ActionPartAltLink).IsEmpty());
    EXPECT_EQ(Part(5), (TPartValues{139, 0, 0, 0}));

    TQuorvellanObject button = Object(eButtons, 0);
    EXPECT_EQ(button.GetInt(ButtonCommandType), 2);
    EXPECT_EQ(button.GetInt(ButtonType), 3);
    EXPECT_TRUE(button.GetBool(ButtonUseOnCurrentCharacter));
    EXPECT_FALSE(Object(eDialogParts, 0).GetBool(DialogPartConditionNegate));
    EXPECT_EQ(Object(eTextLanguages, 0).GetString(TextLanguageText), "Hello<br/>");
    EXPECT_EQ(Object(eTextLanguages, 1).GetString(TextLanguageText), " ");
    EXPECT_EQ(Object(eTextLanguages, 2).GetString(TextLanguageText), "a <br/> b\n\nc");
    EXPECT_EQ(Object(eFonts, 0).GetInt(FontSpaceWidth), 7);
    EXPECT_EQ(Object(eFonts, 1).GetInt(FontSpaceWidth), 10);
    for (int id : {0, 1}) {
        TQuorvellanObject animation = Object(eAnimations, id);
        EXPECT_EQ(animation.GetPoint(AnimationCenter), (TPoint{3, 4})) << id;
        EXPECT_EQ(animation.GetInt(AnimationNumberOfLoops), 0) << id;
        EXPECT_TRUE(animation.GetBool(AnimationUseIndividualPause)) << id;
    }

    TQuorvellanObject game = m_db.GetGameObject();
    EXPECT_EQ(game.GetString(GameAbout), "One<br/>Two");
    EXPECT_EQ(game.GetInt(GameLeftMouseHolding), 4);
    EXPECT_EQ(game.GetInt(GameDisableInteractionDuringAnim), 0);
    EXPECT_TRUE(game.GetBool(GameKeepCharacterSpritesDuringMenus));
    EXPECT_EQ(game.GetInt(GamePictureCacheSize), 40);
    EXPECT_EQ(game.GetInt(GameGameComposedFiles), 0);
    EXPECT_TRUE(game.GetBool(GameVideosEncrypted));
    // No window size in the file.
    EXPECT_EQ(game.GetInt(GameHorizontalScrollDistance), 100);
    EXPECT_EQ(game.GetInt(GameVerticalScrollDistance), 30);
}

TEST_F(UpgradeFilesTest, Version103) {
    ASSERT_TRUE(Load("game_v103.xml"));
    // The step below 104 and the one below 108 both run for this file, in that order: the action
    // still has the old name of the part, "greeting", while the part itself ends up as "1. Hello".
    // The other way round the action would be called "1. Hello" too.
    TQuorvellanObject greeting = Object(eDialogParts, 0);
    TQuorvellanObject farewell = Object(eDialogParts, 1);
    TQuorvellanObject owned = Object(eActions, 0);
    ASSERT_FALSE(owned.IsEmpty());
    EXPECT_EQ(owned.GetName(), "greeting");
    EXPECT_EQ(owned.GetInt(ActionExecutionType), 5);
    EXPECT_EQ(greeting.GetLink(DialogPartLinkedAction).GetId(), owned.GetId());
    EXPECT_EQ(owned.GetParent().GetId(), greeting.GetId());
    TQuorvellanObject held = Object(eActions, 1);
    EXPECT_EQ(held.GetName(), "farewell");
    EXPECT_EQ(farewell.GetLink(DialogPartLinkedAction).GetId(), held.GetId());

    EXPECT_EQ(greeting.GetName(), "1. Hello");
    EXPECT_EQ(farewell.GetName(), "2. Bye");
    EXPECT_EQ(Object(eDialogParts, 2).GetName(), "1.1. ");
    EXPECT_EQ(Object(eDialogParts, 3).GetName(), "1.2. Where?");
    EXPECT_EQ(Object(eDialogs, 0).GetName(), "Talk");
    // The nested dialog takes the name of the part that leads to it; the outer one keeps its own.
    EXPECT_EQ(Object(eDialogs, 1).GetName(), "1. Hello");
}

TEST_F(UpgradeFilesTest, Version110) {
    ASSERT_TRUE(Load("game_v110.xml"));
    TQuorvellanObject outfit = Object(eOutfits, 0);
    EXPECT_EQ(Names(outfit, OutfitWalkAnimations),
              (std::vector<std::string>{"right", "left", "front"}));
    EXPECT_TRUE(Object(eAnimations, 3).IsEmpty()) << "the empty back walk";
    EXPECT_EQ(Names(outfit, OutfitStandingAnimations),
              (std::vector<std::string>{"right", "left", "front"}));
    TQuorvellanObjectList standing;
    outfit.GetOrderedLinks(OutfitStandingAnimations, standing);
    ASSERT_EQ(standing.Count(), 3u);
    EXPECT_EQ(SpritePaths(standing[0], false), std::vector<std::string>{"right-stand.png"});
    // The new left standing animation mirrors the new right standing one, not the right walk.
    EXPECT_EQ(standing[1].GetLink(AnimationMirror).GetId(), standing[0].GetId());
    EXPECT_EQ(SpritePaths(standing[1], true), std::vector<std::string>{"right-stand.png"});
    EXPECT_EQ(SpritePaths(standing[2], false), std::vector<std::string>{"front-stand.png"});
    EXPECT_EQ(standing[2].GetPoint(AnimationCenter), (TPoint{7, 8}));
    EXPECT_EQ(SpritePaths(Object(eAnimations, 2), true), std::vector<std::string>{"right.png"});

    TQuorvellanObjectList parts;
    Object(eActions, 0).GetOrderedLinks(ActionActionParts, parts);
    ASSERT_EQ(parts.Count(), 2u);
    EXPECT_EQ(parts[0].GetInt(ActionPartCommand), 152);
    EXPECT_EQ(parts[0].GetInt(ActionPartInt), 12);
    EXPECT_EQ(parts[0].GetInt(ActionPartAltInt), -4);
    EXPECT_EQ(parts[0].GetInt(ActionPartAltInt2), 1);
    EXPECT_EQ(parts[1].GetInt(ActionPartCommand), 7);
    EXPECT_TRUE(Object(eAnimationFrames, 1).IsEmpty()) << "past the last sprite";
    TQuorvellanObjectList frames;
    Object(eAnimations, 5).GetLinks(AnimationPropertyFrames, 0, frames);
    ASSERT_EQ(frames.Count(), 1u);
    EXPECT_EQ(frames[0].GetInt(AnimationFrameIndex), 0);
    EXPECT_EQ(frames[0].GetLink(AnimationFrameAction).GetListCount(ActionActionParts), 1u);
    EXPECT_EQ(Object(eAnimations, 6).GetListCount(AnimationPropertyFrames), 0u);

    TQuorvellanObject shuffle = Object(eAnimations, 7);
    EXPECT_EQ(shuffle.GetInt(AnimationReplay), 2);
    EXPECT_EQ(shuffle.GetPoint(AnimationCenter), (TPoint{0, 0}));
    EXPECT_EQ(m_db.GetGameObject().GetInt(GameDrawActionText), 0);
}

TEST_F(UpgradeFilesTest, Version113) {
    ASSERT_TRUE(Load("game_v113.xml"));
    TQuorvellanObject game = m_db.GetGameObject();
    // The lambda holds game by reference, so it is good only while that local lives. A name that
    // the game does not list gives an empty object.
    auto copy = [&game](const char* name) {
        TQuorvellanObject found;
        game.FindLinkedObjectByName(name, GameInterfaces, found);
        return found;
    };
    TQuorvellanObject main = copy("main");
    ASSERT_FALSE(main.IsEmpty());
    // The hero lists main and inventory, the sidekick main, extra and global: four distinct
    // interfaces. A count of 4 also shows that the originals were removed and that the shared one
    // was copied once.
    EXPECT_EQ(m_db.GetObjectCount(eInterfaces), 4);
    EXPECT_EQ(Names(Object(eCharacters, 0), CharacterInterfaces),
              (std::vector<std::string>{"main", "inventory"}));
    TQuorvellanObjectList sidekick;
    Object(eCharacters, 1).GetLinks(CharacterInterfaces, 0, sidekick);
    ASSERT_EQ(sidekick.Count(), 3u);
    EXPECT_EQ(sidekick[0].GetId(), main.GetId());
    EXPECT_EQ(sidekick[1].GetId(), copy("extra").GetId());
    EXPECT_EQ(sidekick[2].GetName(), "global");
    EXPECT_EQ(ClassNameOf(main), "MainInterface");
    EXPECT_EQ(ClassNameOf(copy("inventory")), "Inventory");
    EXPECT_EQ(ClassNameOf(copy("extra")), "Inventory");
    EXPECT_EQ(ClassNameOf(sidekick[2]), "Miscellaneous");
    EXPECT_EQ(game.GetListCount(GameInterfaceClasses), 5u);
    EXPECT_EQ(m_db.GetObjectCount(eInterfaceClasses), 5);

    TQuorvellanObject use, look, open;
    main.FindLinkedObjectByName("use", InterfaceButtons, use);
    main.FindLinkedObjectByName("look", InterfaceButtons, look);
    main.FindLinkedObjectByName("open", InterfaceConditions, open);
    // Checked first, because the id comparisons below could also hold between two missing objects.
    ASSERT_FALSE(use.IsEmpty() || look.IsEmpty() || open.IsEmpty());
    EXPECT_EQ(main.GetLink(InterfaceStandardCommand).GetId(), use.GetId());
    EXPECT_EQ(look.GetLink(ButtonCondition).GetId(), open.GetId());
    EXPECT_EQ(Names(use, ButtonGroup), std::vector<std::string>{"look"});
    EXPECT_EQ(Object(eActions, 0).GetLink(ActionCommand).GetId(), look.GetId());
    EXPECT_EQ(Object(eActionParts, 0).GetLink(ActionPartLink).GetId(), use.GetId());
    EXPECT_EQ(Object(eActionParts, 1).GetLink(ActionPartLink).GetId(), open.GetId());
    EXPECT_EQ(Object(eActionParts, 1).GetLink(ActionPartAltLink).GetName(), "count");

    auto linkedClass = [this](int part) {
        return Object(eActionParts, part).GetLink(ActionPartLink).GetString(InterfaceClassName);
    };
    EXPECT_EQ(linkedClass(2), "Inventory");
    // The number that chose the interface is gone and the next ones moved up; the in-memory test
    // for these commands shows it with 2, 7, 9 turning into 7, 0, 0.
    EXPECT_EQ(Part(2), (TPartValues{56, 7, 0, 0}));
    EXPECT_EQ(linkedClass(3), "MainInterface");
    EXPECT_EQ(Part(3), (TPartValues{112, 3, 4, 0}));
    // Command 90 loses only its first integer; 1 and 2 stay where they are.
    EXPECT_EQ(Part(4), (TPartValues{90, 0, 1, 2}));
    EXPECT_TRUE(Object(eActionParts, 4).GetLink(ActionPartAltLink).IsEmpty());
    EXPECT_EQ(Object(eCharacters, 0).GetInt(CharacterTint), -1);
}

TEST_F(UpgradeFilesTest, Version120) {
    // Has to exist before Load, since the warnings are written during the conversion.
    TLogCapture log(eLogWarning);
    ASSERT_TRUE(Load("game_v120.xml"));
    EXPECT_EQ(Part(0), (TPartValues{123, 3, 0, 0}));
    EXPECT_EQ(Part(1), (TPartValues{123, 0, 0, 0}));
    // These are parts 2 to 7, read as 2 + i. The two -1 entries, at i = 1 and i = 3, belong to
    // parts 3 and 5, the same two that the log has to name below.
    const int expected[] = {2, -1, 0, -1, 1, 3};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Part(2 + i), (TPartValues{103, expected[i], 0, 0})) << i;
    }
    std::string warning =
        "Warning: IF_CURRENT_OBJECT action part (id: %d) of action 'open' (id: 0) contains "
        "invalid settings. Action is stored in 'Hero' (id 0, table: Character). Please correct "
        "this settings.";
    auto withId = [&warning](int id) {
        // Works on a copy, since replacing %d in the shared text itself would leave nothing for
        // the second call to find.
        std::string text = warning;
        return text.replace(text.find("%d"), 2, std::to_string(id));
    };
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{withId(3), withId(5)}));

    EXPECT_EQ(Names(Object(ePoints, 0), PointRelations),
              (std::vector<std::string>{"middle", "end"}));
    TQuorvellanObjectList relations;
    Object(ePoints, 0).GetLinks(PointRelations, 0, relations);
    ASSERT_EQ(relations.Count(), 2u);
    EXPECT_EQ(relations[0].GetName(), "middle");
    EXPECT_TRUE(Object(eAnimations, 0).IsEmpty()) << "the temporary mirror";
    EXPECT_TRUE(Object(eAnimationFrames, 0).IsEmpty());
    EXPECT_FALSE(Object(eAnimationFrames, 1).IsEmpty());
    EXPECT_TRUE(Object(eAnimationFrames, 2).IsEmpty());

    TQuorvellanObject outfit = Object(eOutfits, 0);
    // Version 120 lies below the limits 140, 142 and 144, so camera height, scale factor and
    // ambient light get the values those steps write, whatever the file held.
    EXPECT_EQ(outfit.GetInt(OutfitCameraHeight), 0);
    EXPECT_EQ(outfit.GetFloat(OutfitLightPosY), 1.0f);
    EXPECT_EQ(outfit.GetInt(OutfitLightColor), 0x99998E);
    EXPECT_EQ(outfit.GetInt(OutfitModelScaleFactor), 100);
    EXPECT_EQ(outfit.GetInt(OutfitModelToonNuances), 3);
    EXPECT_EQ(outfit.GetInt(OutfitAmbientLightColor), 0x7F7F66);
    TQuorvellanObject game = m_db.GetGameObject();
    EXPECT_TRUE(game.GetBool(GameVideosEncrypted));
    EXPECT_EQ(game.GetInt(GamePictureCacheSize), 25) << "set by the file, 118 does not run";
}

TEST_F(UpgradeFilesTest, Version139RunsTheLastStepsAndEveryCompletion) {
    TRandomGenerator::Game().Seed(11);
    // A second generator with the same seed predicts what the load draws. A draw from the game's
    // generator between its seeding and Load would shift the sequence and break the prediction.
    TRandomGenerator expected;
    expected.Seed(11);
    TLogCapture log(eLogWarning);
    ASSERT_TRUE(Load("game_v139.xml"));
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "Warning: The random value 'broken' (id: 1) has an empty range from 4 to 3; it "
                  "takes 4",
                  "Warning: The animation 'Hero: Casual: turn' (id: 3) mirrors itself."}));

    TQuorvellanObject ghost = Object(eObjects, 0);
    EXPECT_EQ(ghost.GetPoint(ObjectPosition), (TPoint{30, 40}));
    EXPECT_TRUE(ghost.GetLink(ObjectSprite).IsEmpty());
    EXPECT_TRUE(Object(eSprites, 0).IsEmpty());
    EXPECT_EQ(Object(eObjects, 1).GetPoint(ObjectPosition), (TPoint{5, 5}));
    EXPECT_FALSE(Object(eObjects, 1).GetLink(ObjectSprite).IsEmpty());
    EXPECT_EQ(Object(eObjects, 2).GetPoint(ObjectPosition), (TPoint{-1, -1}));

    // The value lies in the range from 1 to 6. It uses the first number of the sequence, which
    // holds only as long as nothing else draws before it during the load.
    EXPECT_EQ(Object(eValues, 0).GetInt(ValueInt), 1 + expected.Next() % 6);
    // The range from 4 to 3 is empty, so its start is taken, as the warning says.
    EXPECT_EQ(Object(eValues, 1).GetInt(ValueInt), 4);
    EXPECT_EQ(Object(eValues, 2).GetInt(ValueInt), 42);
    EXPECT_EQ(m_db.GetGameObject().GetInt(GameHorizontalScrollDistance), 133);
    EXPECT_EQ(m_db.GetGameObject().GetInt(GameVerticalScrollDistance), 37);

    // Name and direction are the left walk's own, while the sprites are those of the walk it
    // mirrors.
    TQuorvellanObject left = Object(eAnimations, 1);
    EXPECT_EQ(left.GetName(), "walk left");
    EXPECT_EQ(left.GetInt(AnimationDirection), 180);
    EXPECT_EQ(left.GetLink(AnimationMirror).GetName(), "walk right");
    EXPECT_EQ(left.GetInt(AnimationPause), 70);
    EXPECT_EQ(SpritePaths(left, true), std::vector<std::string>{"right.png"});
    // "Unnamed" is what an object without a name reports, so this list says that there is exactly
    // one frame.
    EXPECT_EQ(Names(left, AnimationPropertyFrames), std::vector<std::string>{"Unnamed"});
    EXPECT_EQ(SpritePaths(Object(eAnimations, 2), false), std::vector<std::string>{"right.png"});
    // An animation that mirrors itself is reported in the log but keeps its sprite.
    EXPECT_EQ(SpritePaths(Object(eAnimations, 3), true), std::vector<std::string>{"turn.png"});
    EXPECT_EQ(Object(eOutfits, 0).GetInt(OutfitModelOutlineWidth), 20);
}
