/*
 * Builds game databases in memory and compares them with the schema rows they are made from:
 * tables, fields, block layout, presence in files, animation order and the seeding of random
 * numbers. The structures from GetSchemaStructure, the field registry, the XML names and the
 * game's random generator are shared by all databases, so a test that changes one of them affects
 * whatever runs after it. A database has to be constructed before a structure or name is looked
 * up, because construction is what defines them. ObjectOf and CurrentBlock feed the field tests
 * with a live object and a comparable list of field places.
 */
#include "model/game/quorvellan_game.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/random_generator.h"
#include "model/core/field_registry.h"
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/structure.h"
#include "model/database/data_model.h"
#include "model/database/table.h"
#include "model/schema/game_schema_fields.h"
#include "model/schema/game_schema_structures.h"
#include "model/schema/game_schema_tables.h"
#include "model/schema/table_callbacks.h"
#include "model/xml/xml_names.h"
#include "support/log_capture.h"
#include "support/model_invariants.h"

namespace {

// The current block of a structure: each field's id, kind and place.
struct TSlot {
    int32_t id;
    int32_t kind;
    int32_t offset;
    // Memberwise equality lets whole vectors of slots be compared, so a field that changes its id,
    // kind or offset makes two blocks differ.
    bool operator==(const TSlot&) const = default;
};

// Keeps the order of GetFields and drops legacy fields. A comparison of two results therefore also
// fails when fields merely swap places, but not when legacy fields come or go.
std::vector<TSlot> CurrentBlock(const TStructure& structure) {
    std::vector<TSlot> slots;
    for (const TFieldDefinition& field : structure.GetFields()) {
        if (!field.legacy)
            slots.push_back({field.id, field.kind, field.offset});
    }
    return slots;
}

// An object of the structure: the game object, or a new object of the table.
TQuorvellanObject ObjectOf(TQuorvellanGame& db, int structureIndex) {
    // The game object exists as soon as the database does, so it is fetched and not created.
    // Repeated calls for eGame give that one object, while other indices add a new object to the
    // database on each call.
    if (structureIndex == eGame)
        return db.GetGameObject();
    TQuorvellanObject object;
    // An empty parent and -1 in place of a link field make an object that hangs on no other
    // object.
    db.CreateObject(object, structureIndex, TQuorvellanObject(), -1);
    return object;
}

}  // namespace

TEST(QuorvellanGameTest, EveryTableExistsWithItsIdNamesAndStructure) {
    TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
    EXPECT_EQ(db.GetProgramVersion(), 145);
    EXPECT_EQ(db.GetTableCount(), 36);
    const std::vector<TTable*>& inOrder = db.GetTablesInOrder();
    std::span<const TSchemaTable> tables = GetSchemaTables();
    // The loop uses one index for both sequences, so a difference in length has to end the test
    // before inOrder[i] could run past the end.
    ASSERT_EQ(inOrder.size(), tables.size());
    for (size_t i = 0; i < tables.size(); ++i) {
        const TSchemaTable& row = tables[i];
        SCOPED_TRACE(std::string(row.plural));
        TTable* table = nullptr;
        ASSERT_TRUE(db.GetTable(row.id, table));
        EXPECT_EQ(inOrder[i], table) << "creation order";
        EXPECT_EQ(table->GetTableId(), row.id);
        EXPECT_EQ(table->GetTagId(), row.tagId);
        EXPECT_EQ(table->GetName(), row.constant);
        EXPECT_EQ(table->GetSavedObjectField(), row.savedObjectField);
        EXPECT_EQ(table->IsFirstLoad(), row.early);
        // Only what the game object's defaults create.
        int32_t expectedCount = row.id == eInterfaceClasses                    ? 5
                                : row.id == eLoadings || row.id == eLanguages ? 1
                                                                              : 0;
        // The counts follow from the game object's defaults: 5 interface classes, 1 loading, 1
        // language and 0 elsewhere. Changing those defaults means changing these numbers too.
        EXPECT_EQ(table->GetObjectCount(), expectedCount);
        EXPECT_EQ(db.GetTableIdByName(std::string(row.plural), true), row.id);
        EXPECT_EQ(db.GetTableSingularName(row.id, true), row.singular);
        EXPECT_EQ(db.GetTableEnumName(row.id, true), row.constant);
        const TStructure& structure = table->GetStructure();
        // Compares addresses, not contents: the table works on the schema's own structure. A
        // change made through GetSchemaStructure is therefore seen by the tables of a living
        // database.
        EXPECT_EQ(&structure, GetSchemaStructure(row.id));
        EXPECT_EQ(structure.GetTableIndex(), row.id);
        EXPECT_EQ(structure.GetElementId(), row.elementId);
        EXPECT_EQ(structure.GetMode(), row.keptIn);
    }
    EXPECT_EQ(inOrder.front()->GetName(), "eLoadings");
    EXPECT_EQ(inOrder.back()->GetName(), "eModels");
    EXPECT_EQ(db.GetTableIdByName("Game", true), eGame);
    EXPECT_EQ(db.GetTableEnumName(eGame, true), "eGame");
    EXPECT_EQ(GetXMLName(kRootElementNameId), "QuorvellanAdventure");

    TQuorvellanObject game = db.GetGameObject();
    EXPECT_EQ(game.GetId(), kGameObjectId);
    EXPECT_EQ(game.GetOrder(), 1);
    EXPECT_EQ(game.GetDataGroup()->GetStructure().GetElementId(), kGameElementNameId);
}

// Every field the schema defines at data version 145 is there, with its kind, for an object
// of its table, and reads without a warning; the definition carries the row's linked table,
// data versions, savegame versions and storage.
TEST(QuorvellanGameTest, EveryFieldOfTheCurrentVersionResolves) {
    TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
    TLogCapture log(eLogWarning);
    int resolved = 0;
    for (int index : GetFieldDefinitionOrder()) {
        // The clipboard has a structure in the definition order but is not a table that an object
        // could be created in; the next test covers its fields.
        if (index == kClipboardTableIndex)
            continue;
        TQuorvellanObject object = ObjectOf(db, index);
        const TStructure& structure = *GetSchemaStructure(index);
        for (const TSchemaField& row : GetSchemaFields(index)) {
            // Rows whose data version range leaves out the current version have no field to
            // resolve. ButtonAction, looked up further down, is such a field.
            if (!row.dataVersions.Contains(kGameDataVersion))
                continue;
            SCOPED_TRACE(GetXMLName(row.id));
            EXPECT_EQ(object.GetFieldType(row.id), row.kind);
            EXPECT_NE(object.GetValuePointer(row.id, row.kind), nullptr);
            const TFieldDefinition& field = structure.GetField(row.id);
            EXPECT_EQ(field.linkedTable, row.linkedTable);
            EXPECT_EQ(field.since, row.dataVersions.since);
            EXPECT_EQ(field.until, row.dataVersions.until);
            EXPECT_EQ(field.saveSince, row.savegameVersions.since);
            EXPECT_EQ(field.saveUntil, row.savegameVersions.until);
            EXPECT_EQ(field.mode, row.storage);
            EXPECT_FALSE(field.legacy);
            ++resolved;
        }
        // CurrentBlock leaves legacy fields out, so equal sizes mean that the structure holds none
        // at the current version.
        EXPECT_EQ(structure.GetFields().size(), CurrentBlock(structure).size());
    }
    // The fixed total catches rows that silently vanish from the schema or fall out of the version
    // range, which the loop itself would just skip. Adding or retiring a field at the current
    // version changes it.
    EXPECT_EQ(resolved, 459);
    EXPECT_TRUE(log.Lines().empty());
    // By now the loop has put an object into each table it visited, so the invariants are checked
    // on a filled database and not on a fresh one.
    EXPECT_TRUE(CheckModelInvariants(db));

    // Fields of older versions only are not defined now, nor are another table's fields.
    TQuorvellanObject button = ObjectOf(db, eButtons);
    EXPECT_EQ(button.GetFieldType(ButtonAction), -1);
    EXPECT_EQ(button.GetFieldType(ObjectVisibility), -1);
    EXPECT_EQ(db.GetGameObject().GetFieldType(SceneBrightness), -1);
    // The log was still empty before these lookups, so three lines stand for the three failed
    // ones.
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST(QuorvellanGameTest, TheClipboardFieldsAreNoFieldsOfTheGameObject) {
    TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
    const TStructure& clipboard = *GetSchemaStructure(kClipboardTableIndex);
    EXPECT_EQ(clipboard.GetTableIndex(), kClipboardTableIndex);
    EXPECT_EQ(clipboard.GetElementId(), kClipboardElementId);
    EXPECT_EQ(clipboard.GetFieldKind(eXMLNameClipboardObjects), eValueLinkList);
    EXPECT_EQ(clipboard.GetFieldKind(eXMLNameClipboardParentTable), eValueInt);
    EXPECT_EQ(clipboard.GetFieldKind(eXMLNameClipboardParentField), eValueInt);
    TLogCapture log(eLogWarning);
    TQuorvellanObject game = db.GetGameObject();
    EXPECT_EQ(game.GetFieldType(eXMLNameClipboardParentTable), -1);
    // Reading a field the object lacks gives 0 and not a failure. The lookup before it has already
    // logged its warning, which is why the first log line is the one compared below.
    EXPECT_EQ(game.GetInt(eXMLNameClipboardParentTable), 0);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().front(),
              "Warning: Tried to access invalid field. Field ClipboardParentTable (id: 56) does "
              "not exist in table Game (id: 116).");
    // An index outside the known structures gives null. 36 equals the number of tables, so it is
    // the first index after the last table.
    EXPECT_EQ(GetSchemaStructure(-2), nullptr);
    EXPECT_EQ(GetSchemaStructure(36), nullptr);
}

// A file of any readable version is read with the same current block as the program's own
// version, so the objects that exist while such a file is read and converted keep their
// values in place; only the legacy block differs.
TEST(QuorvellanGameTest, TheCurrentBlockIsTheSameForEveryReadableVersion) {
    TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
    std::vector<std::vector<TSlot>> own;
    // The blocks are stored in definition order, and the loop below has to walk the same order for
    // its running index to meet the matching structure.
    for (int index : GetFieldDefinitionOrder())
        own.push_back(CurrentBlock(*GetSchemaStructure(index)));
    const auto registry = g_fieldRegistry;
    for (int version = 99; version <= 145; ++version) {
        SCOPED_TRACE(version);
        // Redefines the shared structures in place for a file of the given version; the structures
        // keep their addresses, so references taken earlier stay usable.
        db.DefineFields(version, kGameDataVersion);
        size_t at = 0;
        for (int index : GetFieldDefinitionOrder()) {
            const TStructure& structure = *GetSchemaStructure(index);
            EXPECT_EQ(CurrentBlock(structure), own[at++]) << index;
        }
    }
    const TStructure& animations = *GetSchemaStructure(eAnimations);
    db.DefineFields(110, kGameDataVersion);
    // At file version 110 this field is read from the file but has no place in the current block,
    // so it is put into the legacy block, which then has a size above 0.
    EXPECT_TRUE(animations.GetField(AnimationStandingSprite).legacy);
    EXPECT_TRUE(animations.GetField(AnimationStandingSprite).presentInFile);
    EXPECT_GT(animations.GetLegacyBlockSize(), 0);
    // Going back to the current version empties the legacy block again, and the registry
    // comparison below depends on this state.
    db.DefineFields(kGameDataVersion, kGameDataVersion);
    EXPECT_EQ(animations.GetLegacyBlockSize(), 0);
    // The registry marks the same fields at the same places again.
    for (int id = 0; id < kFieldIdLimit; ++id) {
        ASSERT_EQ(g_fieldRegistry[id].present, registry[id].present) << id;
        // For an id that marks no field, table and position carry no meaning and are not compared.
        if (!registry[id].present)
            continue;
        EXPECT_EQ(g_fieldRegistry[id].tableIndex, registry[id].tableIndex) << id;
        EXPECT_EQ(g_fieldRegistry[id].position, registry[id].position) << id;
    }
}

TEST(QuorvellanGameTest, TablesArePresentInTheFilesOfTheirKindsAndVersions) {
    TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
    // Most rows sit on the edges of a version range, with both ends included. Models are in data
    // files from 140 to 142, so 139 and 143 are absent; in savegames they are present at 144 and
    // gone at 145. The two kinds of file have separate ranges, so the flag and the version have to
    // be read together.
    const struct {
        int table;
        bool saveGame;
        int version;
        bool present;
    } cases[] = {
        {eModels, false, 139, false},
        {eModels, false, 140, true},
        {eModels, false, 142, true},
        {eModels, false, 143, false},
        {eModels, true, 144, true},
        {eModels, true, 145, false},
        {eScriptVariables, true, 132, false},
        {eScriptVariables, true, 133, true},
        {eScriptVariables, false, 145, false},
        {eInterfaces, true, 99, false},
        {eInterfaces, true, 100, true},
        {eActiveTexts, false, 145, false},
        {eActiveTexts, true, 145, true},
        {eButtons, true, 145, false},
        {eButtons, false, 99, true},
        {eLoadings, false, 145, true},
        {eCharacters, true, 99, true},
        {eScenes, true, 42, false},
    };
    for (const auto& c : cases) {
        TTable* table = nullptr;
        ASSERT_TRUE(db.GetTable(c.table, table));
        EXPECT_EQ(table->GetStructure().IsPresentInFile(c.saveGame, c.version), c.present)
            << c.table << (c.saveGame ? " savegame " : " data file ") << c.version;
    }
    // The game's structure is reached through the object's data group, since the cases above look
    // theirs up by table.
    const TStructure& game = db.GetGameObject().GetDataGroup()->GetStructure();
    EXPECT_TRUE(game.IsPresentInFile(false, 99) && game.IsPresentInFile(true, 145));
}

TEST(QuorvellanGameTest, OutfitAnimationsAreOrderedByDirection) {
    TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
    // Creates the animation inside the given list field of the outfit. The returned object refers
    // to the data in the database, so the order that sorting assigns later can be read through it.
    auto animation = [&db](const TQuorvellanObject& outfit, int field, int direction, int order) {
        TQuorvellanObject object;
        db.CreateObject(object, eAnimations, outfit, field);
        object.SetInt(AnimationDirection, direction, eWriteQuiet);
        object.SetOrder(order);
        return object;
    };
    auto orders = [](const std::vector<TQuorvellanObject>& objects) {
        std::vector<int32_t> result;
        for (const TQuorvellanObject& object : objects) result.push_back(object.GetOrder());
        return result;
    };
    TQuorvellanObject first = ObjectOf(db, eOutfits);
    TQuorvellanObject second = ObjectOf(db, eOutfits);
    // Without the walk and standing animations that new outfits get.
    for (const TQuorvellanObject& outfit : {first, second}) {
        for (int field : {OutfitWalkAnimations, OutfitStandingAnimations}) {
            TQuorvellanObjectList made;
            outfit.GetLinks(field, 0, made);
            // Left in place, these animations would be numbered along with the ones made below and
            // shift the expected orders. The links are collected first, so deleting does not
            // disturb the walk over them.
            for (size_t i = 0; i < made.Count(); ++i) db.DeleteObject(made[i]);
        }
    }
    std::vector<TQuorvellanObject> walk, talk, standing, other;
    // Directions 180, 0 and 90 sort to 0, 90, 180 and are numbered from 0, so the animations in
    // creation order end up with 2, 0 and 1.
    for (auto [direction, order] : {std::pair{180, 1}, {0, 2}, {90, 3}})
        walk.push_back(animation(first, OutfitWalkAnimations, direction, order));
    // Two animations share direction 90, and their old order decides: the one with 4 comes before
    // the one with 5. Behind direction 0 they get 1 and 2, which gives 2, 1, 0 in creation order.
    for (auto [direction, order] : {std::pair{90, 5}, {90, 4}, {0, 9}})
        talk.push_back(animation(first, OutfitTalkAnimations, direction, order));
    // These belong to the second outfit and start again at 0, which shows that numbering runs
    // separately for each list.
    for (auto [direction, order] : {std::pair{270, 0}, {90, 0}})
        standing.push_back(animation(second, OutfitStandingAnimations, direction, order));
    // Direction 270 stands before 0 here, so sorting this list would change the orders; they have
    // to stay 7 and 8.
    other.push_back(animation(second, OutfitCharacterAnimations, 270, 7));
    other.push_back(animation(second, OutfitCharacterAnimations, 0, 8));

    EXPECT_TRUE(db.SortOutfitAnimations());
    EXPECT_EQ(orders(walk), (std::vector<int32_t>{2, 0, 1}));
    EXPECT_EQ(orders(talk), (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(orders(standing), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(orders(other), (std::vector<int32_t>{7, 8})) << "not one of the three lists";
}

// The run's database seeds the game's random sequence and takes its first value as the game's
// id; a temporary one leaves the sequence where it was. Both give the game object its
// defaults.
TEST(QuorvellanGameTest, OnlyTheRunsDatabaseSeedsTheRandomGenerator) {
    // Static storage lets the callback below count without capturing anything.
    static int defaultsGiven = 0;
    // The first database builds the definitions, which set the schema's own callbacks.
    { TQuorvellanGame first(TQuorvellanGame::eKeepRandomSequence); }
    TStructure& gameStructure = *GetSchemaStructure(eGame);
    // Replaces the schema's defaults for the game object with a counter. The structure is shared,
    // so the databases constructed below call it.
    gameStructure.SetNewObjectCallback([](TQuorvellanObject& object) {
        EXPECT_EQ(object.GetId(), kGameObjectId);
        ++defaultsGiven;
    });
    TRandomGenerator& random = TRandomGenerator::Game();
    random.Seed(77);
    TRandomGenerator expected;
    expected.Seed(77);
    {
        TQuorvellanGame temporary(TQuorvellanGame::eKeepRandomSequence);
        EXPECT_EQ(temporary.GetGameObject().GetString(GameId), "");
    }
    // A second generator with the same seed gives the same sequence, so equal values prove that
    // the temporary database drew nothing from the game's generator.
    EXPECT_EQ(random.Next(), expected.Next());
    EXPECT_EQ(defaultsGiven, 1);

    TQuorvellanGame game;
    const std::string& id = game.GetGameObject().GetString(GameId);
    // Conversion of an empty string to a number would throw, so the test stops here in that case.
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
    EXPECT_LE(std::stoi(id), TRandomGenerator::kMax);
    EXPECT_EQ(defaultsGiven, 2);
    // The structure outlives this test; without putting the schema's callback back, later
    // databases would have a game object without its defaults.
    gameStructure.SetNewObjectCallback(GetNewObjectCallback(eGame));
}

// Shutting the data model down frees the names; a database made afterwards registers them
// again and finds its fields as before.
TEST(QuorvellanGameTest, ADatabaseAfterShutdownStillHasItsSchema) {
    { TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence); }
    // The database above is closed by its own scope first, so none is alive when the names are
    // freed. After that a name lookup gives an empty string until the next database is
    // constructed.
    ShutdownDataModel();
    EXPECT_EQ(GetXMLName(kRootElementNameId), "");
    TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
    EXPECT_EQ(GetXMLName(kRootElementNameId), "QuorvellanAdventure");
    TLogCapture log(eLogWarning);
    // Finding the field's kind without a warning shows that the registry was rebuilt along with
    // the names.
    EXPECT_EQ(db.GetGameObject().GetFieldType(GameWindowResolution), eValuePoint);
    EXPECT_TRUE(log.Lines().empty());
}
