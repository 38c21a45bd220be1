/*
 * Checks the static game schema as data: the XML names, the tables and the field definitions, each
 * against fixed counts and against one another. The helpers gather the field lists by structure
 * and look up single fields and tables, and the tests then walk these lists for general rules or
 * compare chosen rows with literal values. Nothing is written, so the tests do not depend on each
 * other's order. A schema change usually needs several totals updated together, because the same
 * fields are counted by structure, by role and by version.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "model/schema/game_schema_fields.h"
#include "model/schema/game_schema_names.h"
#include "model/schema/game_schema_tables.h"

namespace {

using namespace SchemaVersions;

// Every structure the definition pass fills, with the index it is filed under.
std::map<int, std::span<const TSchemaField>> AllFieldLists() {
    // The map is keyed by index, so iteration goes by ascending index and not by definition order.
    // An index that occurred twice in the order would be merged here, which is why the order has
    // its own test for duplicates.
    std::map<int, std::span<const TSchemaField>> lists;
    for (int index : GetFieldDefinitionOrder()) lists[index] = GetSchemaFields(index);
    return lists;
}

// The result of a field search. When no list holds the id, field stays null and tableIndex keeps
// -100.
struct TFoundField {
    int tableIndex = -100;
    const TSchemaField* field = nullptr;
};

TFoundField FindField(int id) {
    for (const auto& [index, fields] : AllFieldLists()) {
        for (const TSchemaField& field : fields) {
            // The pointer leads to the element behind the span, not into the temporary map, so it
            // stays usable after the map is gone.
            if (field.id == id)
                return {index, &field};
        }
    }
    return {};
}

// Finds one of the 36 tables by id, or null. The game object is not in this list; its entry comes
// from GetGameObjectSchema.
const TSchemaTable* FindTable(int id) {
    for (const TSchemaTable& table : GetSchemaTables()) {
        if (table.id == id)
            return &table;
    }
    return nullptr;
}

// Leaves out the clipboard structure, which has a field list but is neither a table nor the game.
bool IsTableOrGame(int index) {
    return index == eGame || (index >= 0 && index < kTableCount);
}

}  // namespace

TEST(GameSchemaTest, NamesRunFrom100To730InIdOrder) {
    std::span<const TSchemaName> names = GetSchemaXMLNames();
    // Both ends count: 730 - 100 + 1 = 631. The loop below then ties position to id, so the name
    // at index i has id 100 + i and there can be no gap.
    ASSERT_EQ(names.size(), 631u);
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i].id, kFirstSchemaNameId + static_cast<int>(i));
        EXPECT_FALSE(names[i].name.empty()) << names[i].id;
        EXPECT_EQ(GetSchemaXMLName(names[i].id), names[i].name);
    }
    EXPECT_EQ(GetSchemaXMLName(kRootElementNameId), "QuorvellanAdventure");
    EXPECT_EQ(GetSchemaXMLName(kGameElementNameId), "Game");
    EXPECT_EQ(GetSchemaXMLName(kEndNameId), "QuorvellanAdventureMax");
    EXPECT_EQ(GetSchemaXMLName(GameWindowResolution), "GameWindowResolution");
    // The ids just outside the range give an empty name instead of failing.
    EXPECT_EQ(GetSchemaXMLName(99), "");
    EXPECT_EQ(GetSchemaXMLName(731), "");

    // Groups the ids by name to find names that occur twice. The ids of a group are in ascending
    // order because the names are walked in id order, so the expected pair has the game's field
    // first.
    std::map<std::string_view, std::vector<int>> idsByName;
    for (const TSchemaName& entry : names) idsByName[entry.name].push_back(entry.id);
    for (const auto& [name, ids] : idsByName) {
        if (name == "SceneBrightness") {
            EXPECT_EQ(ids, (std::vector<int>{GameSceneBrightness, SceneBrightness}));
        } else {
            EXPECT_EQ(ids.size(), 1u) << name;
        }
    }
}

// Each id is the root, the game element, the end marker, a table's tag or element, a field,
// or one of the names nothing uses; only 557 is two of these (a tag and a field).
TEST(GameSchemaTest, EveryNameIdHasExactlyOneRoleApartFromTheCommentSetEntriesTag) {
    const std::set<int> unused = {
        119, 122, 123, 127, 128, 130, 131, 134, 135, 139, 142, 149, 150, 151, 154, 155, 156,
        157, 164, 165, 166, 167, 168, 173, 177, 183, 191, 208, 210, 211, 212, 213, 214, 216,
        217, 218, 220, 221, 223, 227, 228, 230, 231, 233, 243, 245, 252, 273, 274, 294, 299,
        300, 301, 307, 308, 309, 310, 312, 313, 340, 354, 361, 362, 363, 371, 372, 373, 374,
        375, 382, 440, 498, 509, 510, 514, 516, 518, 519, 520, 551, 552};
    ASSERT_EQ(unused.size(), 81u);

    // Counts how many roles each id has. The sum is 3 special names + 81 unused + 36 tables with 2
    // names each + 476 fields = 632, one more than the 631 ids, and the id with two roles accounts
    // for the difference.
    std::map<int, int> roles;
    for (int id : {kRootElementNameId, kGameElementNameId, kEndNameId}) ++roles[id];
    for (int id : unused) ++roles[id];
    for (const TSchemaTable& table : GetSchemaTables()) {
        ++roles[table.tagId];
        ++roles[table.elementId];
    }
    int fieldCount = 0;
    // The clipboard's three fields are left out because their ids are not held to the range of
    // schema names.
    for (const auto& [index, fields] : AllFieldLists()) {
        if (index == kClipboardTableIndex)
            continue;
        for (const TSchemaField& field : fields) {
            ++roles[field.id];
            ++fieldCount;
        }
    }
    EXPECT_EQ(fieldCount, 476);
    // Reading roles[id] adds a missing id with a count of 0, so an id without a role fails here.
    for (int id = kFirstSchemaNameId; id <= kLastSchemaNameId; ++id) {
        EXPECT_EQ(roles[id], id == CommentSetEntries ? 2 : 1) << id << " " << GetSchemaXMLName(id);
    }
    // The loop above has put all 631 ids of the range into the map, so a larger size means that
    // some role was given to an id outside the range.
    EXPECT_EQ(roles.size(), 631u);
}

// The counts add up to 479, which is the 476 fields of the game and its tables plus the
// clipboard's 3. Adding a field to a structure changes its row here and the totals in the role and
// current version tests.
TEST(GameSchemaTest, FieldCountsPerStructure) {
    const struct {
        int table;
        size_t fields;
    } cases[] = {
        {eGame, 110},
        {eLoadings, 4},
        {eCharacters, 49},
        {eInterfaces, 25},
        {eButtons, 19},
        {eFonts, 9},
        {eScenes, 24},
        {ePoints, 3},
        {eObjects, 24},
        {eActions, 4},
        {eActionParts, 8},
        {eAnimations, 19},
        {eConditions, 8},
        {eDialogs, 1},
        {eDialogParts, 13},
        {eSprites, 1},
        {eTexts, 1},
        {eCursors, 5},
        {eCommentSets, 2},
        {eOutfits, 25},
        {eLanguages, 0},
        {eTextLanguages, 3},
        {eValues, 6},
        {eParticles, 51},
        {eParticleContainers, 4},
        {eActiveTexts, 12},
        {eActiveActions, 6},
        {eActiveAnimations, 16},
        {eCommentSetEntries, 2},
        {eAnimationFrames, 5},
        {eWaySystems, 2},
        {eScripts, 2},
        {eInterfaceClasses, 1},
        {eActionAreas, 2},
        {eAreaActions, 3},
        {eScriptVariables, 5},
        {eModels, 2},
        {kClipboardTableIndex, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(GetSchemaFields(c.table).size(), c.fields) << c.table;
    // The highest table id is 35, so 36 is the first index past the tables. It and kNoTable give
    // an empty list.
    EXPECT_TRUE(GetSchemaFields(36).empty());
    EXPECT_TRUE(GetSchemaFields(kNoTable).empty());
}

TEST(GameSchemaTest, DefinitionOrderCoversEveryStructureOnce) {
    std::span<const int> order = GetFieldDefinitionOrder();
    // The 38 entries are the game, the 36 tables and the clipboard.
    ASSERT_EQ(order.size(), 38u);
    EXPECT_EQ(order.front(), eGame);
    EXPECT_EQ(order[1], eLoadings);
    EXPECT_EQ(order[order.size() - 3], kClipboardTableIndex);
    EXPECT_EQ(order[order.size() - 2], eScriptVariables);
    EXPECT_EQ(order.back(), eModels);
    std::set<int> seen(order.begin(), order.end());
    // A set drops duplicates, so equal sizes mean that no structure is defined twice. The loop
    // after it shows that no table is missing.
    EXPECT_EQ(seen.size(), order.size());
    for (int id = 0; id < kTableCount; ++id) EXPECT_TRUE(seen.count(id)) << id;
}

TEST(GameSchemaTest, EveryFieldIdBelongsToOneStructureAndIsASchemaName) {
    std::map<int, int> owner;
    for (const auto& [index, fields] : AllFieldLists()) {
        for (const TSchemaField& field : fields) {
            // emplace refuses an id that is already filed and keeps the first owner, so the
            // message can name both structures.
            EXPECT_TRUE(owner.emplace(field.id, index).second)
                << field.id << " is in " << owner[field.id] << " and " << index;
            // The clipboard's ids must differ from those of the other structures, as checked just
            // above, but need not be schema names, so the name checks are skipped.
            if (index == kClipboardTableIndex)
                continue;
            // The first and last names, 100 and 730, are not fields.
            EXPECT_GE(field.id, 101);
            EXPECT_LE(field.id, 729);
            // A name that occurs twice resolves to its lower id.
            std::span<const TSchemaName> names = GetSchemaXMLNames();
            const std::string_view name = GetSchemaXMLName(field.id);
            // The search runs from the lowest id and stops at the first hit, so looking up the
            // name of SceneBrightness ends at GameSceneBrightness. For other fields the name leads
            // back to the same id.
            auto first = std::find_if(names.begin(), names.end(),
                                      [&](const TSchemaName& n) { return n.name == name; });
            EXPECT_EQ(first->id, field.id == SceneBrightness ? GameSceneBrightness : field.id);
        }
    }
    EXPECT_EQ(owner[GameSceneBrightness], eGame);
    EXPECT_EQ(owner[SceneBrightness], eScenes);
    EXPECT_EQ(owner[CommentSetEntries], eCommentSets);
}

// The three forms of definition: a data field with a target table, a data field, and a field
// kept in savegames (alone or beside data files) with its savegame range.
TEST(GameSchemaTest, DefinitionsKeepToTheirForms) {
    // The game is entered by hand because GetSchemaTables does not list it, yet it has fields kept
    // in savegames.
    std::set<int> savedStructures = {eGame};
    std::set<int> savegameOnlyTables;
    for (const TSchemaTable& table : GetSchemaTables()) {
        if (table.keptIn != eStoredInDataFiles)
            savedStructures.insert(table.id);
        if (table.keptIn == eStoredInSaveGames)
            savegameOnlyTables.insert(table.id);
    }
    int linked = 0;
    for (const auto& [index, fields] : AllFieldLists()) {
        for (const TSchemaField& field : fields) {
            EXPECT_NE(static_cast<int>(field.kind), 5) << field.id;
            EXPECT_GE(field.kind, eValueBool);
            EXPECT_LE(field.kind, eValueLinkList);
            // A target table is given only for links stored in data files. A link kept in
            // savegames has none: GameBackgroundTexts, for example, is a link list with kNoTable.
            if (field.linkedTable != kNoTable) {
                ++linked;
                EXPECT_TRUE(field.kind == eValueLink || field.kind == eValueLinkList) << field.id;
                EXPECT_EQ(field.storage, eStoredInDataFiles) << field.id;
                EXPECT_TRUE(field.linkedTable >= 0 && field.linkedTable < kTableCount);
            }
            // A field kept only in data files leaves its savegame range open at both ends. Any
            // other field must belong to a structure that is itself kept in savegames, or there
            // would be no saved object to hold it.
            if (field.storage == eStoredInDataFiles) {
                EXPECT_EQ(field.savegameVersions.since, kOpenVersion) << field.id;
                EXPECT_EQ(field.savegameVersions.until, kOpenVersion) << field.id;
            } else {
                EXPECT_TRUE(savedStructures.count(index)) << field.id;
            }
            // A table that exists only in savegames cannot have a field that is stored in data
            // files.
            if (savegameOnlyTables.count(index)) {
                EXPECT_EQ(field.storage, eStoredInSaveGames) << field.id;
            }
        }
    }
    EXPECT_EQ(linked, 58);
}

// A range includes its since and excludes its until. Below(100) therefore ends with 99, while
// FromTo takes the last version itself and stores one more: FromTo(23, 31) has an until of 32.
TEST(GameSchemaTest, VersionNotations) {
    EXPECT_TRUE(From(35).Contains(35));
    EXPECT_FALSE(From(35).Contains(34));
    EXPECT_TRUE(From(35).Contains(kGameDataVersion));
    EXPECT_TRUE(Below(100).Contains(99));
    EXPECT_FALSE(Below(100).Contains(100));
    EXPECT_TRUE(FromTo(23, 31).Contains(23));
    EXPECT_TRUE(FromTo(23, 31).Contains(31));
    EXPECT_FALSE(FromTo(23, 31).Contains(32));
    EXPECT_FALSE(FromTo(23, 31).Contains(22));
    EXPECT_EQ(FromTo(23, 31).until, 32);
    // Both ends of kAll are open, so even version 0 is inside.
    EXPECT_TRUE(kAll.Contains(0));
    EXPECT_TRUE(kAll.Contains(kGameDataVersion));
}

// In these rows -1 is an open end and an until is the first version without the field.
// CharacterTexts with 23 and 32 exists in versions 23 to 31, and GameWaitForDialogSelection with
// -1 and 99 is in savegames up to version 98.
TEST(GameSchemaTest, TrickyRowsCarryTheirRangesLinksAndStorage) {
    const struct {
        int id;
        int table;
        TValueKind kind;
        int linkedTable;
        int dataSince, dataUntil;
        TStorageMode storage;
        int savegameSince, savegameUntil;
    } cases[] = {
        {GameId, eGame, eValueString, kNoTable, 35, -1, eStoredInDataFiles, -1, -1},
        {GameSceneLinks, eGame, eValueLinkList, eScenes, 1, -1, eStoredInDataFiles, -1, -1},
        {GameFadeDelay, eGame, eValueInt, kNoTable, 17, -1, eStoredInBoth, 47, -1},
        {GameWaitForDialogSelection, eGame, eValueBool, kNoTable, -1, -1, eStoredInSaveGames, -1,
         99},
        {GameBackgroundTexts, eGame, eValueLinkList, kNoTable, -1, -1, eStoredInSaveGames, 1, 99},
        {GameSceneBrightness, eGame, eValueInt, kNoTable, -1, -1, eStoredInSaveGames, 47, 99},
        {GameQuake, eGame, eValueBool, kNoTable, 99, -1, eStoredInBoth, 99, -1},
        {GameModelLinks, eGame, eValueLinkList, eModels, 141, 144, eStoredInDataFiles, -1, -1},
        {CharacterWalkingSound, eCharacters, eValuePath, kNoTable, 23, -1, eStoredInBoth, -1, -1},
        {CharacterTexts, eCharacters, eValueLinkList, eTexts, 23, 32, eStoredInDataFiles, -1, -1},
        {CharacterAlpha, eCharacters, eValueInt, kNoTable, -1, -1, eStoredInSaveGames, 47, 100},
        {CharacterScaleFactor, eCharacters, eValueInt, kNoTable, 52, -1, eStoredInBoth, 52, -1},
        {InterfaceActive, eInterfaces, eValueBool, kNoTable, 99, 114, eStoredInBoth, 100, 114},
        {ButtonAction, eButtons, eValueInt, kNoTable, -1, 100, eStoredInDataFiles, -1, -1},
        {FontLetters, eFonts, eValueRectList, kNoTable, 1, -1, eStoredInDataFiles, -1, -1},
        {SceneSavegameFont, eScenes, eValueLink, eFonts, 25, -1, eStoredInDataFiles, -1, -1},
        {SceneBrightness, eScenes, eValueInt, kNoTable, -1, -1, eStoredInSaveGames, 100, -1},
        {AnimationStandingSprite, eAnimations, eValueSprite, kNoTable, 27, 111, eStoredInDataFiles,
         -1, -1},
        {CursorHotspot, eCursors, eValuePoint, kNoTable, 18, 100, eStoredInDataFiles, -1, -1},
        {OutfitCameraDistance, eOutfits, eValueFloat, kNoTable, 140, 142, eStoredInDataFiles, -1,
         -1},
        {OutfitModelTextures, eOutfits, eValuePathList, kNoTable, 143, -1, eStoredInDataFiles, -1,
         -1},
        {OutfitAmbientLightColor, eOutfits, eValueInt, kNoTable, 144, -1, eStoredInBoth, 144, -1},
        {ValueCurrent, eValues, eValueInt, kNoTable, -1, -1, eStoredInSaveGames, 37, 43},
        {ParticleBlendTilesCurve, eParticles, eValueFloatList, kNoTable, 41, -1, eStoredInDataFiles,
         -1, -1},
        {TextSpeaker, eActiveTexts, eValueLink, kNoTable, -1, -1, eStoredInSaveGames, -1, 124},
        {AreaActionCharacter, eAreaActions, eValueLink, eCharacters, 120, -1, eStoredInDataFiles,
         -1, -1},
        {ClipboardObjects, kClipboardTableIndex, eValueLinkList, kNoTable, 1, -1,
         eStoredInDataFiles, -1, -1},
    };
    for (const auto& c : cases) {
        // Adds the field id to any failure message, since the rows have no name of their own.
        SCOPED_TRACE(c.id);
        TFoundField found = FindField(c.id);
        // Ends the whole test when the id is not found, because the lines below read through the
        // pointer.
        ASSERT_NE(found.field, nullptr);
        EXPECT_EQ(found.tableIndex, c.table);
        EXPECT_EQ(found.field->kind, c.kind);
        EXPECT_EQ(found.field->linkedTable, c.linkedTable);
        EXPECT_EQ(found.field->dataVersions.since, c.dataSince);
        EXPECT_EQ(found.field->dataVersions.until, c.dataUntil);
        EXPECT_EQ(found.field->storage, c.storage);
        EXPECT_EQ(found.field->savegameVersions.since, c.savegameSince);
        EXPECT_EQ(found.field->savegameVersions.until, c.savegameUntil);
    }
}

// At the program's own version the fields whose data range has ended are not defined: the
// ones the upgrade reads from older files, and the ones no readable file has.
TEST(GameSchemaTest, FieldsDefinedAtTheCurrentVersion) {
    // The until of these 17 fields is not above the current version. OutfitCameraDistance, for
    // example, has an until of 142, so 141 is its last version.
    const std::set<int> endedBefore145 = {
        GameModelLinks,
        InterfaceActive,
        ButtonAction,
        ButtonUseOnOwnCharacter,
        AnimationOppositeDirection,
        AnimationRandomOrder,
        AnimationStandingSprite,
        AnimationResetPosition,
        DialogPartConditionValue,
        CursorHotspot,
        OutfitCameraDistance,
        CharacterTexts,
        InterfaceTextOnScreen,
        ObjectSprites,
        CursorSpritesActive,
        CursorSpritesInActive,
        CommentSetElements,
    };
    int defined = 0;
    for (const auto& [index, fields] : AllFieldLists()) {
        // Without the clipboard the total can be compared with the 476 fields of the game and its
        // tables.
        if (!IsTableOrGame(index))
            continue;
        for (const TSchemaField& field : fields) {
            // Only the data range is looked at. A field kept only in savegames, such as
            // GameSceneBrightness, has an open data range and counts as defined, although its
            // savegame range has ended.
            const bool exists = field.dataVersions.Contains(kGameDataVersion);
            EXPECT_EQ(exists, !endedBefore145.count(field.id)) << field.id;
            defined += exists;
        }
    }
    EXPECT_EQ(defined, 476 - 17);

    // A savegame of version 145 stores a character's position and visibility, not its alpha.
    EXPECT_TRUE(FindField(CharacterPosition).field->savegameVersions.Contains(145));
    EXPECT_TRUE(FindField(CharacterVisibility).field->savegameVersions.Contains(145));
    // The savegame range of CharacterAlpha has an until of 100, so 99 is the last version that
    // stores it.
    EXPECT_FALSE(FindField(CharacterAlpha).field->savegameVersions.Contains(145));
}

// The position in the list is the creation order and is independent of the id, so the tests that
// need a certain table search by id instead of indexing.
TEST(GameSchemaTest, TablesInCreationOrderWithTheirNames) {
    std::span<const TSchemaTable> tables = GetSchemaTables();
    ASSERT_EQ(tables.size(), 36u);
    EXPECT_EQ(tables.front().id, eLoadings);
    EXPECT_EQ(tables[1].id, eCharacters);
    EXPECT_EQ(tables[22].id, eParticles);
    EXPECT_EQ(tables.back().id, eModels);

    std::set<int> ids;
    std::set<int> early;
    for (const TSchemaTable& table : tables) {
        SCOPED_TRACE(table.plural);
        EXPECT_TRUE(ids.insert(table.id).second);
        EXPECT_EQ(table.constant, "e" + std::string(table.plural));
        // The active tables are told apart by a range of ids, so this relies on their ids being
        // neighbours. Their XML names differ from their plural and singular names, and they have a
        // saved object field; the next test checks both.
        const bool active = table.id >= eActiveTexts && table.id <= eActiveAnimations;
        if (!active) {
            EXPECT_EQ(GetSchemaXMLName(table.tagId), table.plural);
            EXPECT_EQ(GetSchemaXMLName(table.elementId), table.singular);
            EXPECT_EQ(table.savedObjectField, kNoSavedObjectField);
        }
        if (table.early)
            early.insert(table.id);
    }
    // 36 different ids with a lowest of 0 and a highest of 35 fill the range without a gap.
    EXPECT_EQ(*ids.begin(), 0);
    EXPECT_EQ(*ids.rbegin(), 35);
    EXPECT_EQ(early, (std::set<int>{eLoadings, eLanguages}));

    const TSchemaTable& game = GetGameObjectSchema();
    EXPECT_EQ(game.id, eGame);
    EXPECT_EQ(game.plural, "Game");
    EXPECT_EQ(game.constant, "eGame");
    EXPECT_EQ(game.elementId, kGameElementNameId);
    EXPECT_EQ(game.keptIn, eStoredInBoth);
}

// Objects of these tables exist only in savegames and point to the object of the data file they
// stand for. The table names the link field, and the field list must contain it.
TEST(GameSchemaTest, ActiveTablesNameTheirDataObjectsThroughASavegameLink) {
    const struct {
        int table;
        const char* tag;
        const char* element;
        int savedObjectField;
    } cases[] = {
        {eActiveTexts, "TextsSave", "TextSave", TextSavedObject},
        {eActiveActions, "ActionsSave", "ActionSave", ActionSavedObject},
        {eActiveAnimations, "AnimationsSave", "AnimationSave", AnimationSavedObject},
    };
    for (const auto& c : cases) {
        const TSchemaTable& table = *FindTable(c.table);
        EXPECT_EQ(GetSchemaXMLName(table.tagId), c.tag);
        EXPECT_EQ(GetSchemaXMLName(table.elementId), c.element);
        EXPECT_EQ(table.keptIn, eStoredInSaveGames);
        EXPECT_EQ(table.savedObjectField, c.savedObjectField);
        TFoundField link = FindField(c.savedObjectField);
        EXPECT_EQ(link.tableIndex, c.table);
        EXPECT_EQ(link.field->kind, eValueLink);
        // Compares addresses, not contents: the link has to be the very first definition of its
        // table, so a new field may not be put before it.
        EXPECT_EQ(&GetSchemaFields(c.table)[0], link.field);
    }
}

// Data files and savegames have separate ranges for the same table. At version 144 the models are
// gone from data files, whose last version with them is 142, but are still present in savegames.
TEST(GameSchemaTest, TablePresenceByFileKindAndVersion) {
    auto table = [](int id) { return *FindTable(id); };
    const TSchemaTable models = table(eModels);
    EXPECT_FALSE(models.dataVersions.Contains(139));
    EXPECT_TRUE(models.dataVersions.Contains(140));
    EXPECT_TRUE(models.dataVersions.Contains(142));
    EXPECT_FALSE(models.dataVersions.Contains(143));
    EXPECT_TRUE(models.savegameVersions.Contains(144));
    EXPECT_FALSE(models.savegameVersions.Contains(145));
    EXPECT_FALSE(table(eScriptVariables).savegameVersions.Contains(132));
    EXPECT_TRUE(table(eScriptVariables).savegameVersions.Contains(133));
    // The table enters savegames at version 100, the same version at which the savegame range of
    // its field InterfaceActive begins.
    EXPECT_FALSE(table(eInterfaces).savegameVersions.Contains(99));
    EXPECT_TRUE(table(eInterfaces).savegameVersions.Contains(100));
    EXPECT_EQ(table(eButtons).keptIn, eStoredInDataFiles);
    EXPECT_EQ(table(eScenes).savegameVersions.since, 43);
}
