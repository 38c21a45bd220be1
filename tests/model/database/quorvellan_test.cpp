/*
 * Tests the link index on its own, with records built by hand, and then the database that keeps
 * such an index: creating and finding objects, emptying the tables, the names of tables and the
 * legacy blocks. Objects are reached through handles; a handle turns empty when its object or the
 * whole database goes, and a failed lookup empties the handle it was given. The game object is
 * outside the tables and lives as long as the database.
 */
#include "model/database/quorvellan.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/core/quorvellan_object.h"
#include "model/database/link_index.h"
#include "model/database/table.h"
#include "support/log_capture.h"
#include "support/model_invariants.h"
#include "support/recording_listener.h"
#include "support/test_schema.h"

using namespace TestSchema;

namespace {

// Fixes the tables of both ends, so records made here differ only in object ids and field.
TLinkRecord Record(int source, int target, int field) {
    return TLinkRecord{{source, eRooms}, {target, eThings}, field};
}

}  // namespace

TEST(LinkIndexTest, OneRecordPerLink) {
    TLinkIndex index;
    // With true a record goes to its sorted place. Equal records are kept side by side, one for
    // each link, so two removals succeed and the third finds nothing.
    index.Add(Record(1, 5, 10), true);
    index.Add(Record(0, 5, 10), true);
    index.Add(Record(1, 5, 10), true);
    index.Add(Record(2, 3, 10), true);
    EXPECT_EQ(index.GetRecords(), (std::vector<TLinkRecord>{Record(2, 3, 10), Record(0, 5, 10),
                                                            Record(1, 5, 10), Record(1, 5, 10)}));
    EXPECT_TRUE(index.Remove(Record(1, 5, 10)));
    EXPECT_EQ(index.GetRecords().size(), 3u);
    EXPECT_TRUE(index.Remove(Record(1, 5, 10)));
    EXPECT_FALSE(index.Remove(Record(1, 5, 10)));
    std::vector<TLinkRecord> referrers;
    index.GetReferrers({5, eThings}, referrers);
    EXPECT_EQ(referrers, (std::vector<TLinkRecord>{Record(0, 5, 10)}));
    referrers.clear();
    index.GetReferrers({4, eThings}, referrers);
    EXPECT_TRUE(referrers.empty());
}

TEST(LinkIndexTest, RecordsAppendedWhileReadingAreFoundUntilSorted) {
    TLinkIndex index;
    index.Add(Record(0, 5, 10), true);
    // With false a record goes to the end. Target 1 behind target 9 breaks the order, so lookups
    // and removals have to cover the unsorted records as well until Sort is called.
    index.Add(Record(3, 9, 10), false);
    index.Add(Record(1, 1, 10), false);
    index.Add(Record(2, 5, 10), false);
    EXPECT_FALSE(index.IsSorted());
    std::vector<TLinkRecord> referrers;
    index.GetReferrers({5, eThings}, referrers);
    EXPECT_EQ(referrers, (std::vector<TLinkRecord>{Record(0, 5, 10), Record(2, 5, 10)}));
    EXPECT_TRUE(index.Remove(Record(1, 1, 10)));
    index.Add(Record(4, 0, 10), true);
    index.Sort();
    EXPECT_TRUE(index.IsSorted());
    EXPECT_EQ(index.GetRecords(), (std::vector<TLinkRecord>{Record(4, 0, 10), Record(0, 5, 10),
                                                            Record(2, 5, 10), Record(3, 9, 10)}));
}

TEST(LinkIndexTest, OrderIsTargetThenSourceThenField) {
    // The first part that differs decides. a is before b by the table of its source, 0 against 1,
    // although its object id 9 and field 300 are higher; c is before d by the target, although d's
    // source and field are lower.
    TLinkRecord a{{9, 0}, {1, 1}, 300};
    TLinkRecord b{{0, 1}, {1, 1}, 100};
    TLinkRecord c{{0, 1}, {1, 1}, 200};
    TLinkRecord d{{0, 0}, {2, 1}, 100};
    EXPECT_LT(TLinkRecord::Compare(a, b), 0);
    EXPECT_LT(TLinkRecord::Compare(b, c), 0);
    EXPECT_LT(TLinkRecord::Compare(c, d), 0);
    EXPECT_EQ(TLinkRecord::Compare(c, c), 0);
}

TEST(QuorvellanTest, ObjectsGetAscendingIdsPerTable) {
    TTestDatabase db;
    TQuorvellanObject a = db.Create(eThings);
    TQuorvellanObject b = db.Create(eThings);
    TQuorvellanObject room = db.Create(eRooms);
    EXPECT_EQ(a.GetId(), (TObjectId{0, eThings}));
    EXPECT_EQ(b.GetId(), (TObjectId{1, eThings}));
    EXPECT_EQ(room.GetId(), (TObjectId{0, eRooms}));
    EXPECT_TRUE(db.IsModified());
    TQuorvellanObject unknown = db.Create(7);
    EXPECT_TRUE(unknown.IsEmpty());
    EXPECT_EQ(db.GetObjectCount(7), -1);
    // Ids 0 and 1 are used up by now. The id of a deleted object is not given out again, so the
    // next one is 2.
    a.Delete();
    TQuorvellanObject c = db.Create(eThings);
    EXPECT_EQ(c.GetId().objectId, 2);
    TQuorvellanObject found;
    EXPECT_TRUE(db.GetObject(c.GetId(), found, true));
    EXPECT_TRUE(found == c);
}

TEST(QuorvellanTest, LookupsWarnOnlyWhenAsked) {
    TTestDatabase db;
    TLogCapture log(eLogWarning);
    TQuorvellanObject output = db.Create(eRooms);
    // output holds a room at this point; the failed lookup has to empty it.
    EXPECT_FALSE(db.GetObject({5, eRooms}, output, false));
    EXPECT_TRUE(output.IsEmpty());
    EXPECT_FALSE(db.GetObject({5, eRooms}, output, true));
    // An unknown table fails without a line in the log, even when warnings are asked for.
    EXPECT_FALSE(db.GetObject({0, 12}, output, true));
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"Warning: Error: can't find object 5 in table Rooms"}));
    EXPECT_TRUE(db.GetObject(kGameObjectId, output, true));
    EXPECT_TRUE(output == db.GetGameObject());
}

TEST(QuorvellanTest, ATableIsAddedOnce) {
    TTestDatabase db;
    TLogCapture log;
    EXPECT_FALSE(db.AddTable(eRoomsElement, eRooms, "eRooms", "Room", "Rooms", Structures().rooms,
                             -1, false));
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "Error: TQuorvellan::AddTable: table 'eRooms' (id: 0) already exists"}));
}

TEST(QuorvellanTest, ClearResetsTheGameObjectAndEmptiesTheTables) {
    TTestDatabase db;
    TQuorvellanObject game = db.GetGameObject();
    TQuorvellanObject room = db.Create(eRooms);
    TQuorvellanObject thing = db.Create(eThings, room, eRoomThings);
    room.SetLink(eRoomVisitors, thing, false);
    game.SetLink(eGameCurrentRoom, room, false);
    game.SetInt(eGameScore, 12, eWriteQuiet);
    game.SetInt(eGameSaveOnly, 3, eWriteQuiet);
    game.SetPoint(eGamePoint, {4, 5}, eWriteQuiet);
    game.SetRect(eGameRect, {1, 2, 3, 4}, eWriteQuiet);
    game.SetName("My game");
    TRecordingListener listener;
    // The listener is added after the writes above, so its empty list at the end means that
    // neither Reset nor the forced write after it was reported.
    game.AddListener(&listener, eEventFieldChanged);

    db.Reset();
    EXPECT_FALSE(db.IsModified());
    EXPECT_TRUE(room.IsEmpty() && thing.IsEmpty());
    EXPECT_FALSE(game.IsEmpty());
    EXPECT_EQ(game.GetName(), "Unnamed");
    EXPECT_EQ(game.GetInt(eGameScore), -1);
    EXPECT_EQ(game.GetInt(eGameSaveOnly), 3) << "stored only in savegames";
    EXPECT_EQ(game.GetPoint(eGamePoint), (TPoint{-1, -1}));
    EXPECT_EQ(game.GetRect(eGameRect), (TRect{-1, -1, -1, -1}));
    EXPECT_TRUE(game.GetLink(eGameCurrentRoom).IsEmpty());
    EXPECT_TRUE(db.GetLinkIndex().GetRecords().empty());
    game.SetInt(eGameScore, 1, eWriteForced);
    EXPECT_TRUE(listener.calls.empty());
    // Emptied tables count their ids from 0 again.
    EXPECT_EQ(db.Create(eRooms).GetId().objectId, 0);
    EXPECT_TRUE(CheckModelInvariants(db));
}

TEST(QuorvellanTest, DestroyingTheDatabaseTurnsHandlesNull) {
    TQuorvellanObject room;
    TQuorvellanObject game;
    {
        TTestDatabase db;
        room = db.Create(eRooms);
        game = db.GetGameObject();
        // The room even links to itself, and the handle outside the block still has to turn empty.
        room.SetLink(eRoomExit, room, false);
    }
    EXPECT_TRUE(room.IsEmpty());
    EXPECT_TRUE(game.IsEmpty());
}

TEST(QuorvellanTest, TableNamesAndIds) {
    TTestDatabase db;
    // The tables take the ids 0 to 2, so the two further slots reserved here, 3 and 4, stay empty.
    db.ReserveTables(eTableCount + 2);
    TLogCapture log(eLogWarning);
    const struct {
        int32_t tableId;
        const char* enumName;
        const char* singular;
        const char* plural;
    } cases[] = {
        {-1, "eGame", "Game", "Game"},
        {eThings, "eThings", "Thing", "Things"},
        {eActives, "eActives", "Active", "Actives"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(db.GetTableEnumName(c.tableId, true), c.enumName);
        EXPECT_EQ(db.GetTableSingularName(c.tableId, true), c.singular);
        EXPECT_EQ(db.GetTableName(c.tableId, true), c.plural);
        EXPECT_EQ(db.GetTableIdByName(c.plural, true), c.tableId);
    }
    EXPECT_TRUE(log.Lines().empty());

    // An empty slot is no table.
    TTable* table = nullptr;
    EXPECT_FALSE(db.GetTable(eTableCount, table));
    EXPECT_EQ(table, nullptr);
    EXPECT_EQ(db.GetObjectCount(eTableCount), -1);
    EXPECT_TRUE(db.Create(eTableCount).IsEmpty());
    EXPECT_EQ(db.GetTableName(eTableCount, false), "<invalid>");
    // Only the plural counts as a table's name in this lookup, and only in its exact case. Failure
    // gives -2, since -1 is the id of the game object.
    EXPECT_EQ(db.GetTableIdByName("Thing", false), -2);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(db.GetTableEnumName(eTableCount + 1, true), "<invalid>");
    EXPECT_EQ(db.GetTableSingularName(-2, true), "<invalid>");
    EXPECT_EQ(db.GetTableIdByName("Thing", true), -2);
    EXPECT_EQ(db.GetTableIdByName("things", true), -2);
    // GetTable, GetObjectCount and Create on an empty slot add no line, and neither do the lookups
    // made with false.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Warning: Invalid identifier: 4", "Warning: Invalid identifier: -2",
                               "Warning: Invalid table name (plural): Thing",
                               "Warning: Invalid table name (plural): things"}));
    std::vector<int32_t> order;
    for (const TTable* t : db.GetTablesInOrder()) order.push_back(t->GetTableId());
    EXPECT_EQ(order, (std::vector<int32_t>{eRooms, eThings, eActives}));
}

// Legacy blocks come and go for the game object and every object of every table.
TEST(QuorvellanTest, LegacyBlocksOfTheWholeDatabase) {
    TTestDatabase db;
    // At file version 110 eRoomOldValue still exists, as a legacy field. The fields are defined
    // before the room is created, so that the room can hold a value for it.
    db.DefineFields(110, kProgramVersion);
    db.Reset();
    TQuorvellanObject room = db.Create(eRooms);
    ASSERT_TRUE(room.SetInt(eRoomOldValue, 4, eWriteQuiet));
    // Freeing removes the values, not the definitions: the field is still known, but reading it
    // gives 0 and a warning. The 4 is lost, and creating the blocks again does not bring it back.
    db.FreeLegacyBlocks();
    {
        TLogCapture log(eLogWarning);
        EXPECT_EQ(room.GetInt(eRoomOldValue), 0);
        EXPECT_EQ(log.Lines(),
                  (std::vector<std::string>{"Warning: TDataGroup::GetValue: empty field"}));
    }
    db.CreateLegacyBlocks();
    EXPECT_EQ(room.GetInt(eRoomOldValue), -1) << "a new block holds initial values";
    // The blocks belong to the layout of file version 110, so they go before the fields are
    // defined anew.
    db.FreeLegacyBlocks();
    db.DefineFields(kProgramVersion, kProgramVersion);
}
