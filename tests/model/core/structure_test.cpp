/*
 * Builds structures field by field for a pair of file version and program version and checks what
 * becomes of a field: kept in the current block, kept in the legacy block or dropped, then picked
 * or not by SelectFields for a kind of file. Some tests define their own structure under a free
 * table index. The others use the shared structures of the test schema, which DefineFields builds
 * anew for a version, so a test that changes them has to put them back.
 */
#include "model/core/structure.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "model/core/value_kind.h"
#include "support/log_capture.h"
#include "support/test_schema.h"

using namespace TestSchema;

namespace {

// A structure of its own table index, so that it shares no field with the test schema.
constexpr int kTable = 60;

// A structure of both file kinds starting a definition pass.
struct TPassStructure : TStructure {
    // The steps keep this order: names, cleared marks, Init with the versions, and only then
    // AddField, which judges a field by those versions. The marks are cleared each time because
    // the cases define the same table and field ids again and again.
    TPassStructure(int fileVersion, int currentVersion)
        : TStructure(eRoomElement, kTable, eStoredInBoth, -1, -1, -1, -1) {
        RegisterNames();
        ClearFieldRegistryMarks();
        Init(fileVersion, currentVersion);
    }
};

std::vector<int> SelectedIds(const TStructure& structure) {
    std::vector<int> ids;
    for (const TFieldDefinition* field : structure.GetSelectedFields()) ids.push_back(field->id);
    return ids;
}

}  // namespace

TEST(StructureTest, VersionRangesDecideWhereAFieldLives) {
    enum TPlace { eDropped, eCurrent, eLegacy };
    struct Case {
        // A range ends before until, and -1 leaves it open. 99-120 covers file version 110 but not
        // program version 145, so the field is legacy; 99-110 ends at the file version itself and
        // is dropped; 99-146 still covers 145 and stays current. A field from 130 on is current
        // but has no value in a file of version 110.
        int since, until, file, current;
        TPlace place;
        bool presentInFile;
    } cases[] = {
        {99, 120, 110, 145, eLegacy, true},   {99, 120, 145, 145, eDropped, false},
        {130, -1, 110, 145, eCurrent, false}, {99, -1, 110, 145, eCurrent, true},
        {99, 110, 110, 145, eDropped, false}, {99, 145, 110, 145, eLegacy, true},
        {99, 146, 110, 145, eCurrent, true},  {120, -1, 145, 145, eCurrent, true},
        {146, -1, 145, 145, eDropped, false},
    };
    for (const Case& c : cases) {
        TPassStructure structure(c.file, c.current);
        structure.AddField(TFieldDefinition(eRoomNumber, eValueInt, c.since, c.until));
        SCOPED_TRACE(testing::Message()
                     << c.since << "-" << c.until << " for " << c.file << "/" << c.current);
        if (c.place == eDropped) {
            // The capture starts after AddField, so the one expected line is for the lookup of the
            // missing field, not for dropping it.
            TLogCapture log(eLogWarning);
            EXPECT_TRUE(structure.GetFields().empty());
            EXPECT_EQ(structure.GetFieldKind(eRoomNumber), -1);
            EXPECT_EQ(log.Lines().size(), 1u);
            continue;
        }
        const TFieldDefinition& field = structure.GetField(eRoomNumber);
        EXPECT_EQ(field.legacy, c.place == eLegacy);
        EXPECT_EQ(field.presentInFile, c.presentInFile);
        EXPECT_EQ(structure.GetDataBlockSize(), c.place == eCurrent ? 4 : 0);
        EXPECT_EQ(structure.GetLegacyBlockSize(), c.place == eLegacy ? 4 : 0);
    }
}

TEST(StructureTest, SelectionAppliesFileKindsDataAndSavegameRanges) {
    enum : int { kDataOnly = eRoomFlag, kSaveOnly, kSavedFrom120To140, kLegacy, kLink, kOwnedList };
    TPassStructure structure(110, 145);
    structure.AddField(TFieldDefinition(kDataOnly, eValueInt, 99, -1));
    structure.AddField(
        TFieldDefinition::ConstructSaved(kSaveOnly, eValueInt, eStoredInSaveGames, 99, -1, -1, -1));
    structure.AddField(TFieldDefinition::ConstructSaved(kSavedFrom120To140, eValueInt,
                                                        eStoredInBoth, 99, -1, 120, 140));
    structure.AddField(
        TFieldDefinition::ConstructSaved(kLegacy, eValueInt, eStoredInBoth, 99, 120, -1, -1));
    structure.AddField(
        TFieldDefinition::ConstructSaved(kLink, eValueLink, eStoredInBoth, 99, -1, -1, -1));
    structure.AddField(TFieldDefinition::ConstructSaved(kOwnedList, eValueLinkList, eStoredInBoth,
                                                        130, -1, -1, -1));
    // The pass reads version 110, so kOwnedList, which begins at 130, is in none of the
    // selections. The savegame range 120-140 counts only for savegames: version 120 is inside, 119
    // and 145 are outside, and a data file takes the field whatever that range says.
    struct Case {
        bool saveGame, linksOnly, excludeLegacy;
        int saveVersion;
        std::vector<int> selected;
    } cases[] = {
        {false, false, false, -1, {kDataOnly, kSavedFrom120To140, kLegacy, kLink}},
        {false, false, true, -1, {kDataOnly, kSavedFrom120To140, kLink}},
        {false, true, false, -1, {kLink}},
        {true, false, false, 145, {kSaveOnly, kLegacy, kLink}},
        {true, false, false, 130, {kSaveOnly, kSavedFrom120To140, kLegacy, kLink}},
        {true, false, true, 120, {kSaveOnly, kSavedFrom120To140, kLink}},
        {true, false, false, 119, {kSaveOnly, kLegacy, kLink}},
        {true, true, false, 130, {kLink}},
    };
    for (const Case& c : cases) {
        // One structure serves all cases, so each call has to replace the earlier selection
        // instead of adding to it.
        structure.SelectFields(c.saveGame, c.linksOnly, c.excludeLegacy, c.saveVersion);
        EXPECT_EQ(SelectedIds(structure), c.selected)
            << c.saveGame << c.linksOnly << c.excludeLegacy << " " << c.saveVersion;
    }
}

TEST(StructureTest, StructuresNotStoredInAFileKindSelectNothing) {
    struct Case {
        int mode;
        bool saveGame;
        int version;
        // stored depends on the file kind alone, present on the version as well. Data files count
        // from 110 on, so version 100 is stored but not present; savegames count from 120 up to
        // 139, so 139 is present and 140 is not.
        bool stored, present;
    } cases[] = {
        {eStoredInSaveGames, false, 145, false, false}, {eStoredInSaveGames, true, 130, true, true},
        {eStoredInDataFiles, true, 145, false, false},  {eStoredInBoth, false, 100, true, false},
        {eStoredInBoth, false, 120, true, true},        {eStoredInBoth, true, 139, true, true},
        {eStoredInBoth, true, 140, true, false},
    };
    for (const Case& c : cases) {
        RegisterNames();
        ClearFieldRegistryMarks();
        TStructure structure(eRoomElement, kTable, c.mode, 110, -1, 120, 140);
        structure.Init(145, 145);
        structure.AddField(TFieldDefinition::ConstructSaved(eRoomNumber, eValueInt, eStoredInBoth,
                                                            99, -1, -1, -1));
        structure.SelectFields(c.saveGame, false, false, 145);
        EXPECT_EQ(structure.IsStoredIn(c.saveGame), c.stored) << c.mode << c.saveGame;
        EXPECT_EQ(structure.IsPresentInFile(c.saveGame, c.version), c.present)
            << c.mode << c.version;
        // The selection follows the file kind alone: the version passed above, 145, is past the
        // structure's savegame range, and the field is selected all the same.
        EXPECT_EQ(structure.GetSelectedFields().size(), c.stored ? 1u : 0u);
    }
}

TEST(StructureTest, UnknownFieldsTakeTheWarningPath) {
    TTestDatabase db;
    TLogCapture log(eLogWarning);
    const TStructure& rooms = Structures().rooms;
    for (int id : {int(eThingWeight), int(eRoomOldValue), -1, 730, 100000}) {
        EXPECT_EQ(rooms.GetField(id).id, -1) << id;
        EXPECT_EQ(rooms.GetFieldKind(id), -1) << id;
    }
    // Each id warns twice: the second is counted, in a line before the next id's warning
    // (the last one's count is still to come).
    std::vector<std::string> lines = log.Lines();
    // Five ids warn twice each. Five first warnings and four counts of repeats make nine lines, so
    // the first warning of the n-th id is at index 2 * (n - 1).
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_TRUE(lines[1].starts_with("Warning: Repeated 1 more time: Tried to access invalid"))
        << lines[1];
    EXPECT_EQ(lines[0],
              "Warning: Tried to access invalid field. Field ThingWeight (id: 130) does not exist "
              "in table Room (id: 103).");
    EXPECT_EQ(lines[2],
              "Warning: Tried to access invalid field. Field RoomOldValue (id: 126) does not exist "
              "in table Room (id: 103).");
    // This id has no name, which leaves two spaces after "Field".
    EXPECT_EQ(lines[8],
              "Warning: Tried to access invalid field. Field  (id: 100000) does not exist in table "
              "Room (id: 103).");
}

TEST(StructureTest, SlotsAreAlignedAndDoNotOverlap) {
    TPassStructure structure(145, 145);
    const int kinds[] = {eValueBool,   eValueBool, eValueInt,  eValueBool,  eValuePoint,
                         eValueString, eValueBool, eValueRect, eValueFloat, eValueLink};
    int id = eRoomFlag;
    for (int kind : kinds) structure.AddField(TFieldDefinition(id++, kind, 99, -1));
    int end = 0;
    // Padding between slots is allowed, overlap is not. The check relies on the fields coming in
    // the order of their offsets.
    for (const TFieldDefinition& field : structure.GetFields()) {
        EXPECT_EQ(field.offset % GetValueAlignment(field.kind), 0) << field.id;
        EXPECT_GE(field.offset, end) << field.id;
        end = field.offset + GetValueSize(field.kind);
    }
    EXPECT_EQ(structure.GetField(eRoomFlag + 2).offset, 4);
    EXPECT_EQ(structure.GetDataBlockSize(), end);
}

TEST(StructureTest, CurrentLayoutIsTheSameForEveryFileVersion) {
    RegisterNames();
    auto layout = [](const TStructure& structure) {
        std::vector<std::pair<int, int>> fields;
        for (const TFieldDefinition& field : structure.GetFields()) {
            // Legacy fields come and go with the file version, so they are left out; the others
            // must keep their offsets whether or not legacy fields were defined among them.
            if (!field.legacy) fields.emplace_back(field.id, field.offset);
        }
        return std::make_pair(fields, structure.GetDataBlockSize());
    };
    DefineFields(kProgramVersion, kProgramVersion);
    auto own = layout(Structures().rooms);
    for (int version = 99; version <= kProgramVersion; ++version) {
        DefineFields(version, kProgramVersion);
        EXPECT_EQ(layout(Structures().rooms), own) << version;
    }
    DefineFields(kProgramVersion, kProgramVersion);
}

TEST(StructureTest, CallbacksAreCalledWhenSet) {
    TTestDatabase db;
    static int calls = 0;
    TStructure& things = Structures().things;
    things.SetNewObjectCallback([](TQuorvellanObject& object) {
        ++calls;
        object.SetInt(eThingWeight, 7, eWriteQuiet);
    });
    TQuorvellanObject thing = db.Create(eThings);
    // The structures are shared, so the callback is taken off again. No after-read callback was
    // set, and calling it does nothing: calls stays at 1.
    things.SetNewObjectCallback(nullptr);
    things.CallAfterReadCallback(thing);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(thing.GetInt(eThingWeight), 7);
}
