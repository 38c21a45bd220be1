/*
 * Drives the database and its tables through names, orders among siblings, savegame objects, ids
 * read from files and deletions, and compares the results with a slow walk over the objects or
 * with tables of worked cases. A table's list in id order, its name index with the names still
 * pending, and its next id have to keep in step through all of this. The name index is built by a
 * search; objects created later wait as pending until the next one. CheckModelInvariants looks at
 * the database as a whole once the changes are made.
 */
#include "model/database/table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "support/log_capture.h"
#include "support/model_invariants.h"
#include "support/test_schema.h"

using namespace TestSchema;

namespace {

TTable& Table(TTestDatabase& db, int tableId) {
    TTable* table = nullptr;
    EXPECT_TRUE(db.GetTable(tableId, table));
    return *table;
}

// The objects of a table that carry the name, found the slow way.
std::vector<TObjectId> Named(const TTestDatabase& db, int tableId, const std::string& name) {
    TQuorvellanObjectList list;
    db.GetObjects(tableId, list, false);
    std::vector<TObjectId> ids;
    for (size_t i = 0; i < list.Count(); ++i) {
        if (list[i].GetName() == name)
            ids.push_back(list[i].GetId());
    }
    return ids;
}

}  // namespace

// Creations, renames (directly and through copying), deletions and searches in a seeded
// random order, each search checked against a walk over the table: objects created after a
// search wait as pending names, renamed ones move in the index, deleted ones leave it.
TEST(TableNameTest, SearchesAgreeWithAWalkOverTheTable) {
    TTestDatabase db;
    const std::vector<std::string> names = {
        "Lamp", "lamp", "Key", "", "Äpfel", "\xF0\x9D\x84\x9E", "\xEF\xBC\xA1", "Zed", "Unnamed"};
    // A fixed seed repeats the same steps on each run, so the step number in a failure can be
    // reached again.
    std::mt19937 random(12345);
    auto pick = [&random](size_t count) {
        // count must not be 0, since count - 1 would wrap round to the largest size_t. The first
        // branch below creates an object when the list is empty, so the other actions never ask
        // for that.
        return std::uniform_int_distribution<size_t>(0, count - 1)(random);
    };
    std::vector<TQuorvellanObject> things;
    for (int step = 0; step < 3000; ++step) {
        // Of the ten values, 0 to 2 create, 3 and 4 rename, 5 copies, 6 deletes and 7 to 9 search.
        // Creating about three times as often as deleting makes the table grow over the 3000
        // steps.
        size_t action = pick(10);
        if (action < 3 || things.empty()) {
            things.push_back(db.Create(eThings));
            if (pick(2))
                things.back().SetName(names[pick(names.size())]);
        } else if (action < 5) {
            things[pick(things.size())].SetName(names[pick(names.size())]);
        } else if (action == 5) {
            things[pick(things.size())].CopyValuesFrom(things[pick(things.size())], true, nullptr);
        } else if (action == 6) {
            size_t at = pick(things.size());
            ASSERT_TRUE(db.DeleteObject(things[at]));
            things.erase(things.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
            const std::string& name = names[pick(names.size())];
            // The walk uses no index and comes before the search, so the two answers do not depend
            // on each other. Several objects may share the name and the search may return any of
            // them, which is why the found id is looked for among the expected ones.
            std::vector<TObjectId> expected = Named(db, eThings, name);
            TQuorvellanObject found;
            ASSERT_EQ(db.FindObjectByName(name, eThings, found), !expected.empty()) << step;
            if (!expected.empty()) {
                EXPECT_EQ(found.GetName(), name);
                EXPECT_NE(std::find(expected.begin(), expected.end(), found.GetId()),
                          expected.end());
            }
        }
        // Checking every 50 steps narrows a broken invariant down to the steps since the last
        // check without slowing down each step.
        if (step % 50 == 0) {
            ASSERT_TRUE(CheckModelInvariants(db)) << step;
        }
    }
    EXPECT_TRUE(CheckModelInvariants(db));
}

TEST(TableNameTest, PendingObjectsAreFoundUnderTheirLatestNames) {
    TTestDatabase db;
    TQuorvellanObject lamp = db.Create(eThings);
    lamp.SetName("Lamp");
    TQuorvellanObject found;
    // This search builds the index, so objects created from here on are pending until the next
    // search.
    EXPECT_TRUE(db.FindObjectByName("Lamp", eThings, found));
    TQuorvellanObject key = db.Create(eThings);
    key.SetName("Old key");
    key.SetName("Key");
    EXPECT_EQ(Table(db, eThings).GetPendingNames().size(), 1u) << "renamed while pending";
    // The search takes the pending object in under its latest name and empties the pending list;
    // the name "Old key" never reaches the index.
    EXPECT_TRUE(db.FindObjectByName("Key", eThings, found));
    EXPECT_TRUE(found == key);
    EXPECT_FALSE(db.FindObjectByName("Old key", eThings, found));
    EXPECT_TRUE(found.IsEmpty());
    EXPECT_TRUE(Table(db, eThings).GetPendingNames().empty());

    // lamp is in the index already, so its entry has to move from the old name to the new one.
    lamp.SetName("Torch");
    EXPECT_FALSE(db.FindObjectByName("Lamp", eThings, found));
    EXPECT_TRUE(db.FindObjectByName("Torch", eThings, found));
    EXPECT_TRUE(found == lamp);
    EXPECT_FALSE(db.FindObjectByName("Torch", eRooms, found));
    EXPECT_FALSE(db.FindObjectByName("Torch", 9, found));

    // A pending object deleted before the next search leaves no entry behind.
    TQuorvellanObject spare = db.Create(eThings);
    spare.Delete();
    EXPECT_TRUE(CheckModelInvariants(db));
    db.Clear();
    EXPECT_FALSE(Table(db, eThings).IsNameIndexBuilt());
    TQuorvellanObject again = db.Create(eThings);
    again.SetName("Torch");
    EXPECT_TRUE(db.FindObjectByName("Torch", eThings, found));
    EXPECT_TRUE(found == again);
}

TEST(TableNameTest, OneOfTwoEqualNamesIsFound) {
    TTestDatabase db;
    TQuorvellanObject first = db.Create(eThings);
    TQuorvellanObject second = db.Create(eThings);
    first.SetName("Twin");
    second.SetName("Twin");
    TQuorvellanObject found;
    ASSERT_TRUE(db.FindObjectByName("Twin", eThings, found));
    EXPECT_TRUE(found == first || found == second);
    TQuorvellanObject other = found == first ? second : first;
    // Only the entry of the deleted object may go; the object id tells it from its twin of the
    // same name.
    found.Delete();
    ASSERT_TRUE(db.FindObjectByName("Twin", eThings, found));
    EXPECT_TRUE(found == other);
    // The one entry left is at position 0. The same name with an id that no object holds gives -1,
    // so name and id must both match.
    EXPECT_EQ(Table(db, eThings).FindNamePosition("Twin", other.GetId()), 0);
    EXPECT_EQ(Table(db, eThings).FindNamePosition("Twin", {7, eThings}), -1);
}

// Four children of a room with the orders 10, 20, 30, 40; each case moves one of them.
TEST(TableOrderTest, MovesExchangeOrdersAmongSiblings) {
    // orders gives the order of each child in the sequence of creation. Moving position 2 to the
    // front gives it 10, while the two before it go from 10 to 20 and from 20 to 30; the last
    // keeps 40. The four values themselves stay the same, they only change hands. A child already
    // at the end it is moved towards, or a mode that is none of the four moves (4, -1), changes
    // nothing.
    const struct {
        int mode;
        size_t position;
        bool moved;
        std::vector<int32_t> orders;
    } cases[] = {
        {TQuorvellan::eOrderUp, 0, false, {10, 20, 30, 40}},
        {TQuorvellan::eOrderUp, 2, true, {10, 30, 20, 40}},
        {TQuorvellan::eOrderDown, 1, true, {10, 30, 20, 40}},
        {TQuorvellan::eOrderDown, 3, false, {10, 20, 30, 40}},
        {TQuorvellan::eOrderToFront, 0, false, {10, 20, 30, 40}},
        {TQuorvellan::eOrderToFront, 2, true, {20, 30, 10, 40}},
        {TQuorvellan::eOrderToFront, 3, true, {20, 30, 40, 10}},
        {TQuorvellan::eOrderToBack, 1, true, {10, 40, 20, 30}},
        {TQuorvellan::eOrderToBack, 3, false, {10, 20, 30, 40}},
        {4, 1, false, {10, 20, 30, 40}},
        {-1, 1, false, {10, 20, 30, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " position " << c.position);
        TTestDatabase db;
        TQuorvellanObject room = db.Create(eRooms);
        std::vector<TQuorvellanObject> children;
        for (int32_t order : {10, 20, 30, 40}) {
            children.push_back(db.Create(eThings, room, eRoomThings));
            children.back().SetOrder(order);
        }
        // Creating the children has set the flag, so it is cleared here; after that only the move
        // can set it.
        db.SetModified(false);
        EXPECT_EQ(children[c.position].ChangeOrder(c.mode), c.moved);
        EXPECT_EQ(db.IsModified(), c.moved);
        std::vector<int32_t> orders;
        for (const TQuorvellanObject& child : children) orders.push_back(child.GetOrder());
        EXPECT_EQ(orders, c.orders);
    }
}

TEST(TableOrderTest, OnlyChildrenOfALinkListHaveSiblings) {
    TTestDatabase db;
    TQuorvellanObject room = db.Create(eRooms);
    TQuorvellanObject loose = db.Create(eThings);
    TQuorvellanObject alone = db.Create(eThings, room, eRoomCentrePiece);
    TQuorvellanObject child = db.Create(eThings, room, eRoomThings);
    // child needs a sibling, or moving it down would fail as well. The two have the orders 0 and
    // 1, which the move exchanges.
    db.Create(eThings, room, eRoomThings);
    EXPECT_EQ(alone.GetOrder(), 1) << "a link's child takes the next id as its order";
    EXPECT_EQ(child.GetOrder(), 0) << "the first child of a link list";
    EXPECT_EQ(loose.GetOrder(), loose.GetId().objectId);
    for (int mode = TQuorvellan::eOrderUp; mode <= TQuorvellan::eOrderToBack; ++mode) {
        EXPECT_FALSE(db.ChangeObjectOrder(loose, mode)) << mode;
        EXPECT_FALSE(db.ChangeObjectOrder(alone, mode)) << mode;
    }
    EXPECT_FALSE(db.ChangeObjectOrder(TQuorvellanObject(), TQuorvellan::eOrderDown));
    EXPECT_TRUE(db.ChangeObjectOrder(child, TQuorvellan::eOrderDown));
    EXPECT_EQ(child.GetOrder(), 1);
}

// A new child of a link list takes the order after the highest of its siblings as they are
// at that moment: after deletions, moves and orders set directly.
TEST(TableOrderTest, ANewChildComesAfterItsSiblingsAsTheyAreNow) {
    // Each case starts with the orders 0, 1, 2, and the expected order is one more than the
    // highest left. Without the last child the highest is 1, so the new one gets 2; without the
    // first it is still 2, giving 3. A move only exchanges orders and also gives 3. A child raised
    // to 10 gives 11, and one lowered from 2 to -5 leaves 1 as the highest.
    const struct {
        const char* what;
        std::function<void(std::vector<TQuorvellanObject>& children)> change;
        int32_t order;
    } cases[] = {
        {"nothing changed", [](auto&) {}, 3},
        {"the last deleted", [](auto& children) { children[2].Delete(); }, 2},
        {"all deleted",
         [](auto& children) {
             for (TQuorvellanObject& child : children) child.Delete();
         },
         0},
        {"the first deleted", [](auto& children) { children[0].Delete(); }, 3},
        {"the last moved to the front",
         [](auto& children) { children[2].ChangeOrder(TQuorvellan::eOrderToFront); }, 3},
        {"an order raised", [](auto& children) { children[0].SetOrder(10); }, 11},
        {"the highest order lowered", [](auto& children) { children[2].SetOrder(-5); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TTestDatabase db;
        TQuorvellanObject room = db.Create(eRooms);
        std::vector<TQuorvellanObject> children;
        for (int i = 0; i < 3; ++i) children.push_back(db.Create(eThings, room, eRoomThings));
        std::vector<int32_t> orders;
        for (const TQuorvellanObject& child : children) orders.push_back(child.GetOrder());
        EXPECT_EQ(orders, std::vector<int32_t>({0, 1, 2}));
        c.change(children);
        TQuorvellanObject added = db.Create(eThings, room, eRoomThings);
        EXPECT_EQ(added.GetOrder(), c.order);
        EXPECT_EQ(db.Create(eThings, room, eRoomThings).GetOrder(), c.order + 1);
    }
}

TEST(TableSaveGameTest, ActiveObjectsNameTheirDataObjects) {
    TTestDatabase db;
    TLogCapture log(eLogWarning);
    TQuorvellanObject hall = db.Create(eRooms);
    TQuorvellanObject cellar = db.Create(eRooms);
    TQuorvellanObject active;
    // Creates an object in the savegame table and links it to its data object; GetActiveObject
    // goes the other way, from the data object to the active one.
    db.CreateSaveGameObject(active, eActives, hall);
    EXPECT_TRUE(active.GetLink(eActiveRoom) == hall);
    TQuorvellanObject found;
    EXPECT_TRUE(db.GetActiveObject(found, eActives, hall));
    EXPECT_TRUE(found == active);
    // A room without an active object is no error: the handle is emptied and nothing is logged.
    EXPECT_FALSE(db.GetActiveObject(found, eActives, cellar));
    EXPECT_TRUE(found.IsEmpty());
    EXPECT_TRUE(log.Lines().empty());

    TQuorvellanObject orphan;
    // Without a data object the new object is still made, with an empty link. This call logs the
    // first of the two warnings expected below.
    db.CreateSaveGameObject(orphan, eActives, TQuorvellanObject());
    EXPECT_FALSE(orphan.IsEmpty());
    EXPECT_TRUE(orphan.GetLink(eActiveRoom).IsEmpty());
    TQuorvellanObject plain;
    // Rooms store no active objects, so this is an ordinary creation without a warning, with the
    // next id after hall and cellar, 2. Asking for the active object of a room in this table does
    // warn.
    db.CreateSaveGameObject(plain, eRooms, hall);
    EXPECT_EQ(plain.GetId(), (TObjectId{2, eRooms}));
    EXPECT_FALSE(db.GetActiveObject(found, eRooms, hall));
    TQuorvellanObject none = hall;
    db.CreateSaveGameObject(none, 9, hall);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Warning: TTable::CreateSaveGameObject: table Actives (id: 106) "
                               "does not store savegame objects",
                               "Warning: TTable::GetActiveObject: table Rooms (id: 102) does not "
                               "store active objects"}));

    // The output may be the handle of the data object.
    TQuorvellanObject same = cellar;
    db.CreateSaveGameObject(same, eActives, same);
    EXPECT_TRUE(same.GetLink(eActiveRoom) == cellar);
    EXPECT_TRUE(CheckModelInvariants(db));
}

// A table header and object ids as a file gives them; each case reads them into the savegame
// table, then creates one object.
TEST(TableReadTest, HeadersAndObjectIdsFromFiles) {
    // nextId is the larger of the header's newId and the largest id read plus one: 40 with the ids
    // 0, 5, 41 gives 42, and 40 with 0, 5 stays 40. A missing or negative newId counts as 0, and a
    // missing versionedId as -1. Ids must rise, so in 4, 4 the second is refused and the next id
    // is 4 + 1 = 5.
    const struct {
        const char* what;
        TTableHeader header;
        std::vector<int32_t> ids;
        int32_t nextId;
        int32_t versionedId;
        std::vector<std::string> log;
    } cases[] = {
        {"the largest id beyond newId", {40, 7, eActives}, {0, 5, 41}, 42, 7, {}},
        {"newId beyond the largest id", {40, std::nullopt, eActives}, {0, 5}, 40, -1, {}},
        {"nothing given", {}, {}, 0, -1, {}},
        {"no newId", {std::nullopt, 3, std::nullopt}, {3}, 4, 3, {}},
        {"a negative newId", {-1, -1, eActives}, {}, 0, -1, {}},
        {"another table id",
         {2, -1, 9},
         {},
         2,
         -1,
         {"Warning: Table Actives (id: 2) is given the id 9 in the file; it keeps its id"}},
        {"a repeated id",
         {},
         {4, 4},
         5,
         -1,
         {"Warning: Table Actives: object id 4 does not follow the id 4",
          "Problem reading from table 2 Actives"}},
        {"a falling id",
         {},
         {4, 2},
         5,
         -1,
         {"Warning: Table Actives: object id 2 does not follow the id 4",
          "Problem reading from table 2 Actives"}},
        {"no id",
         {},
         {-1},
         0,
         -1,
         {"Warning: Table Actives: invalid object id -1", "Problem reading from table 2 Actives"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TTestDatabase db;
        TTable& table = Table(db, eActives);
        TLogCapture log;
        table.ApplyHeader(c.header);
        std::vector<int32_t> accepted;
        for (size_t i = 0; i < c.ids.size(); ++i) {
            TQuorvellanObject object;
            // The first refused id ends the reading; the ones accepted before it stay in the table
            // and are looked up below.
            if (!table.AddReadObject(c.ids[i], static_cast<int32_t>(i), object))
                break;
            EXPECT_EQ(object.GetId(), (TObjectId{c.ids[i], eActives}));
            accepted.push_back(c.ids[i]);
        }
        EXPECT_EQ(log.Lines(), c.log);
        EXPECT_EQ(table.GetNextId(), c.nextId);
        EXPECT_EQ(table.GetVersionedId(), c.versionedId);
        EXPECT_EQ(table.GetTableId(), eActives);
        for (int32_t id : accepted) {
            TQuorvellanObject found;
            EXPECT_TRUE(db.GetObject({id, eActives}, found, true)) << id;
        }
        EXPECT_EQ(db.Create(eActives).GetId(), (TObjectId{c.nextId, eActives}));
        EXPECT_TRUE(CheckModelInvariants(db));
    }
}

// A savegame header read into a table that holds objects already cannot lower the next id
// onto one of them.
TEST(TableReadTest, TheNextIdStaysAboveTheObjectsHeld) {
    TTestDatabase db;
    for (int i = 0; i < 10; ++i) db.Create(eRooms);
    TTable& rooms = Table(db, eRooms);
    // The header says 5, but the ids 0 to 9 are taken, so the next id stays 10.
    rooms.ApplyHeader({5, std::nullopt, eRooms});
    EXPECT_EQ(rooms.GetNextId(), 10);
    TQuorvellanObject found;
    // Builds the name index before the reading, so the object read next has to join an index that
    // exists already.
    EXPECT_TRUE(db.FindObjectByName("Unnamed", eRooms, found));
    TQuorvellanObject read;
    // Gaps are allowed: 12 follows 9, and the next object created then gets 13.
    EXPECT_TRUE(rooms.AddReadObject(12, 0, read));
    read.SetName("Read");
    EXPECT_TRUE(db.FindObjectByName("Read", eRooms, found)) << "read objects join the index";
    EXPECT_TRUE(found == read);
    EXPECT_EQ(db.Create(eRooms).GetId().objectId, 13);
    EXPECT_TRUE(CheckModelInvariants(db));
}

// Lookups by id after ids read from a file, one deletion and one creation, checked against a
// walk over the table for every id held and its neighbours: ids close together and ids far
// beyond the objects held are both found, and nothing else is.
TEST(TableReadTest, LookupsByIdAgreeWithTheObjectsHeld) {
    const struct {
        const char* what;
        std::vector<int32_t> ids;
    } cases[] = {
        {"ids without gaps", {0, 1, 2, 3, 4}},
        {"small gaps", {0, 3, 7, 900}},
        {"an id far beyond the others", {0, 1, 5000000, 5000001}},
        {"one far id", {2000000000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TTestDatabase db;
        TTable& rooms = Table(db, eRooms);
        for (size_t i = 0; i < c.ids.size(); ++i) {
            TQuorvellanObject object;
            ASSERT_TRUE(rooms.AddReadObject(c.ids[i], static_cast<int32_t>(i), object));
        }
        TQuorvellanObject deleted;
        ASSERT_TRUE(db.GetObject({c.ids.front(), eRooms}, deleted, true));
        db.DeleteObject(deleted);
        const int32_t created = db.Create(eRooms).GetId().objectId;

        TQuorvellanObjectList held;
        db.GetObjects(eRooms, held, false);
        // The neighbours of each id show that near misses stay misses. Repeated probes do no harm,
        // and the largest ids are far enough from the int32_t limit for id + 1 and created + 1.
        std::vector<int32_t> probes = {-1, created, created + 1};
        for (int32_t id : c.ids) probes.insert(probes.end(), {id - 1, id, id + 1});
        for (int32_t id : probes) {
            bool expected = false;
            for (size_t i = 0; i < held.Count(); ++i) expected |= held[i].GetId().objectId == id;
            TQuorvellanObject found;
            EXPECT_EQ(db.GetObject({id, eRooms}, found, true), expected) << id;
            // An empty handle has the id -1, so a failed lookup is seen here too, and the probe -1
            // itself must find nothing.
            EXPECT_EQ(found.GetId().objectId, expected ? id : -1) << id;
        }
        EXPECT_TRUE(CheckModelInvariants(db));
    }
}

// Deleting many named objects in different orders, with the name index built, then reading
// an id far beyond them (the table then halves its list): what is left is listed in id
// order and found by id and by name, and the deleted objects are found by neither.
TEST(TableTest, DeletionsLeaveTheListAndTheNameIndexWhole) {
    // Deletion runs from first in steps until it leaves the range 0 to 199 or has taken 150
    // objects. From 0 in steps of 2 it deletes 100; from 199 downwards it stops after object 50,
    // the 150th; from 0 upwards it stops after object 149; from 198 in steps of -3 it deletes 67.
    const struct {
        const char* what;
        int first;
        int step;
        bool farIdAfterwards;
    } cases[] = {
        {"every second, ascending", 0, 2, false},
        {"the last three quarters, descending", 199, -1, false},
        {"the first three quarters, ascending, then a far id", 0, 1, true},
        {"every third, descending, then a far id", 198, -3, true},
    };
    constexpr int kObjects = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TTestDatabase db;
        std::vector<TQuorvellanObject> things;
        for (int i = 0; i < kObjects; ++i) {
            things.push_back(db.Create(eThings));
            // Pairs of equal names, in an order that is not the order of ids.
            things.back().SetName("Thing " + std::to_string((i * 37) % kObjects / 2));
        }
        TQuorvellanObject found;
        ASSERT_TRUE(db.FindObjectByName("Thing 0", eThings, found));
        std::vector<bool> deleted(kObjects, false);
        for (int i = c.first, count = 0; i >= 0 && i < kObjects && count < 150;
             i += c.step, ++count) {
            ASSERT_TRUE(db.DeleteObject(things[size_t(i)]));
            deleted[size_t(i)] = true;
        }
        if (c.farIdAfterwards) {
            TQuorvellanObject read;
            ASSERT_TRUE(Table(db, eThings).AddReadObject(50000000, 0, read));
            read.SetName("Far");
            ASSERT_TRUE(db.FindObjectByName("Far", eThings, found));
            EXPECT_TRUE(found == read);
        }

        TQuorvellanObjectList held;
        db.GetObjects(eThings, held, false);
        std::vector<int32_t> ids;
        for (size_t i = 0; i < held.Count(); ++i) ids.push_back(held[i].GetId().objectId);
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
        EXPECT_EQ(db.GetObjectCount(eThings), static_cast<int32_t>(held.Count()));
        for (int i = 0; i < kObjects; ++i) {
            const std::string name = "Thing " + std::to_string((i * 37) % kObjects / 2);
            EXPECT_EQ(db.GetObject({i, eThings}, found, false), !deleted[size_t(i)]) << i;
            // The name of a deleted object may still be found through its twin: in the third case
            // object 0 is deleted, but 173 is left, so "Thing 0" is found. The handles of deleted
            // objects stay in things, but they are empty.
            const bool twinLeft =
                !deleted[size_t(i)] ||
                std::any_of(things.begin(), things.end(), [&name](const TQuorvellanObject& thing) {
                    return thing.GetName() == name;
                });
            EXPECT_EQ(db.FindObjectByName(name, eThings, found), twinLeft) << name;
        }
        EXPECT_TRUE(CheckModelInvariants(db));
    }
}

TEST(TableTest, ClearingOnlySavegameTables) {
    TTestDatabase db;
    TQuorvellanObject room = db.Create(eRooms);
    TQuorvellanObject thing = db.Create(eThings);
    TQuorvellanObject active;
    db.CreateSaveGameObject(active, eActives, room);
    TQuorvellanObject second;
    db.CreateSaveGameObject(second, eActives, room);
    // Two of these links lead into the savegame table and the last one to a room. Only the last
    // may survive the clearing, so the list count goes from 2 to 1.
    thing.SetLink(eThingFriend, active, false);
    thing.SetLink(eThingNeighbours, second, false);
    thing.SetLink(eThingNeighbours, room, false);

    db.ClearSaveGameTables();
    EXPECT_TRUE(active.IsEmpty() && second.IsEmpty());
    EXPECT_FALSE(room.IsEmpty() || thing.IsEmpty());
    EXPECT_TRUE(thing.GetLink(eThingFriend).IsEmpty()) << "links into the table are removed";
    EXPECT_EQ(thing.GetListCount(eThingNeighbours), 1u);
    EXPECT_EQ(db.GetObjectCount(eActives), 0);
    // The emptied table counts from 0 again, although 0 and 1 were given out before.
    EXPECT_EQ(db.Create(eActives).GetId().objectId, 0);
    EXPECT_TRUE(CheckModelInvariants(db));

    db.Clear();
    EXPECT_TRUE(room.IsEmpty() && thing.IsEmpty());
    EXPECT_EQ(db.GetObjectCount(eRooms) + db.GetObjectCount(eThings), 0);
    EXPECT_EQ(db.GetObjectCount(eActives), 0);
    EXPECT_TRUE(db.GetLinkIndex().GetRecords().empty());
}
