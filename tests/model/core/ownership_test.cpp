/*
 * Checks the rules of ownership between objects: what goes when an owner is deleted, what a copied
 * tree contains, and how children get their owners from pending records. An owner's field holds a
 * link to its child and the child names that owner as its parent, while plain links tie objects
 * together without owning them. The first test deletes in two stages, the fixture builds a tree
 * for its tests to copy, and the last test feeds SetupParents with conflicting claims.
 * CheckModelInvariants is asked along the way whether both sides still agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/core/data_group.h"
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/database/quorvellan.h"
#include "support/log_capture.h"
#include "support/model_invariants.h"
#include "support/test_schema.h"

using namespace TestSchema;

namespace {

// Works on ids and not on handles, since the handles of deleted objects have turned null by the
// time the records are searched. Either end of a link counts.
bool InvolvesAny(const TLinkRecord& record, const std::vector<TObjectId>& ids) {
    for (const TObjectId& id : ids) {
        if (record.source == id || record.target == id)
            return true;
    }
    return false;
}

// Gives the orders in the sequence of the links and not sorted, because GetLinks gets 0 and not 1.
// A field without links gives an empty vector.
std::vector<int32_t> Orders(const TQuorvellanObject& owner, int field) {
    TQuorvellanObjectList list;
    owner.GetLinks(field, 0, list);
    std::vector<int32_t> orders;
    for (size_t i = 0; i < list.Count(); ++i) orders.push_back(list[i].GetOrder());
    return orders;
}

}  // namespace

// A room owns two things, one of which owns a third; other objects link to all of them, in
// link fields and link lists, and they link to each other.
TEST(OwnershipTest, DeletingAnOwnerDeletesItsTreeAndEveryLinkToIt) {
    TTestDatabase db;
    TQuorvellanObject room = db.Create(eRooms);
    TQuorvellanObject first = db.Create(eThings, room, eRoomThings);
    TQuorvellanObject second = db.Create(eThings, room, eRoomThings);
    TQuorvellanObject grandchild = db.Create(eThings, first, eThingParts);
    TQuorvellanObject otherRoom = db.Create(eRooms);
    TQuorvellanObject stranger = db.Create(eThings);
    TQuorvellanObject kept = db.Create(eThings, otherRoom, eRoomCentrePiece);
    otherRoom.SetLink(eRoomExit, room, false);
    for (const TQuorvellanObject& target : {first, grandchild, second, kept})
        otherRoom.SetLink(eRoomVisitors, target, false);
    stranger.SetLink(eThingFriend, grandchild, false);
    // The neighbours are second, first and second again, as a link list may hold the same target
    // twice. Deleting first leaves 2 entries, and deleting second must remove both.
    stranger.SetLink(eThingNeighbours, second, false);
    stranger.SetLink(eThingNeighbours, first, false);
    stranger.SetLink(eThingNeighbours, second, false);
    second.SetLink(eThingFriend, grandchild, false);
    grandchild.SetLink(eThingNeighbours, stranger, false);
    room.SetLink(eRoomExit, otherRoom, false);
    ASSERT_TRUE(CheckModelInvariants(db));
    // The ids are taken now because a handle gives only an empty id once its object is deleted.
    const std::vector<TObjectId> gone = {room.GetId(), first.GetId(), second.GetId(),
                                         grandchild.GetId()};

    // A child goes with its own children and leaves its owner's list.
    TQuorvellanObject firstAgain(first);
    EXPECT_TRUE(db.DeleteObject(firstAgain));
    EXPECT_TRUE(first.IsEmpty() && grandchild.IsEmpty());
    EXPECT_EQ(room.GetListCount(eRoomThings), 1u);
    EXPECT_TRUE(stranger.GetLink(eThingFriend).IsEmpty());
    EXPECT_EQ(stranger.GetListCount(eThingNeighbours), 2u);
    ASSERT_TRUE(CheckModelInvariants(db));

    // A new grandchild under second gives the next deletion a tree of three levels again, with
    // outside links to its lowest object.
    grandchild = db.Create(eThings, second, eThingParts);
    stranger.SetLink(eThingFriend, grandchild, false);
    otherRoom.SetLink(eRoomVisitors, grandchild, false);
    const std::vector<TObjectId> alsoGone = {grandchild.GetId()};
    room.Delete();
    EXPECT_TRUE(room.IsEmpty() && second.IsEmpty() && grandchild.IsEmpty());
    EXPECT_EQ(db.GetObjectCount(eRooms), 1);
    EXPECT_EQ(db.GetObjectCount(eThings), 2) << "the stranger and the other room's piece";
    EXPECT_TRUE(otherRoom.GetLink(eRoomExit).IsEmpty());
    TQuorvellanObjectList visitors;
    otherRoom.GetLinks(eRoomVisitors, 0, visitors);
    ASSERT_EQ(visitors.Count(), 1u);
    EXPECT_TRUE(visitors[0] == kept);
    EXPECT_TRUE(otherRoom.GetLink(eRoomCentrePiece) == kept);
    EXPECT_TRUE(stranger.GetLink(eThingFriend).IsEmpty());
    EXPECT_EQ(stranger.GetListCount(eThingNeighbours), 0u);
    for (const TLinkRecord& record : db.GetLinkIndex().GetRecords()) {
        EXPECT_FALSE(InvolvesAny(record, gone) || InvolvesAny(record, alsoGone));
    }
    EXPECT_TRUE(CheckModelInvariants(db));

    TQuorvellanObject game = db.GetGameObject();
    TQuorvellanObject null;
    EXPECT_FALSE(db.DeleteObject(game));
    EXPECT_FALSE(db.DeleteObject(null));
}

// A room with eight children of the orders 0 to 7; the one of order 5 owns two parts of the
// orders 3 and 7 and links plainly to a friend.
class CopyTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Children are numbered from 0 as they are added, so m_children[5] has the order 5.
        for (int i = 0; i < 8; ++i) m_children.push_back(m_db.Create(eThings, m_room, eRoomThings));
        m_source = m_children[5];
        m_source.SetName("Source");
        m_source.SetInt(eThingWeight, 12, eWriteQuiet);
        m_source.SetLink(eThingFriend, m_friend, false);
        for (int32_t order : {3, 7}) {
            TQuorvellanObject part = m_db.Create(eThings, m_source, eThingParts);
            // Left alone, the parts would have the orders 0 and 1. With 3 and 7, a copy that
            // numbered its parts afresh would be noticed.
            part.SetOrder(order);
            part.SetName("Part " + std::to_string(order));
            part.SetLink(eThingNeighbours, m_friend, false);
        }
        TQuorvellanObject found;
        ASSERT_TRUE(m_db.FindObjectByName("Source", eThings, found));
    }

    // The copy has the source's values, name and links, and copies of its parts in their
    // orders, owned by the copy; the source keeps its own.
    void ExpectCopyOfSource(const TQuorvellanObject& copy) {
        EXPECT_FALSE(copy == m_source);
        EXPECT_EQ(copy.GetName(), "Source");
        EXPECT_EQ(copy.GetInt(eThingWeight), 12);
        EXPECT_TRUE(copy.GetLink(eThingFriend) == m_friend);
        TQuorvellanObjectList parts;
        // Sorted by order, so that index 0 is Part 3. A wrong count ends this helper through the
        // ASSERT before the loop, but the calling test goes on.
        copy.GetLinks(eThingParts, 1, parts);
        ASSERT_EQ(parts.Count(), 2u);
        for (size_t i = 0; i < parts.Count(); ++i) {
            EXPECT_TRUE(parts[i].GetParent() == copy);
            EXPECT_EQ(parts[i].GetName(), i == 0 ? "Part 3" : "Part 7");
            EXPECT_EQ(parts[i].GetListCount(eThingNeighbours), 1u);
        }
        EXPECT_EQ(Orders(copy, eThingParts), (std::vector<int32_t>{3, 7}));
        EXPECT_EQ(Orders(m_source, eThingParts), (std::vector<int32_t>{3, 7}));
        TQuorvellanObject found;
        EXPECT_TRUE(m_db.FindObjectByName("Part 7", eThings, found));
        EXPECT_TRUE(CheckModelInvariants(m_db));
    }

    TTestDatabase m_db;
    TQuorvellanObject m_room = m_db.Create(eRooms);
    // The friend exists before SetUp runs and takes the id 0 among the things, so the children get
    // 1 to 8 and m_source has the id 6 that the expected warning names.
    TQuorvellanObject m_friend = m_db.Create(eThings);
    std::vector<TQuorvellanObject> m_children;
    TQuorvellanObject m_source;
};

TEST_F(CopyTreeTest, ADuplicateComesAfterItsSiblings) {
    TQuorvellanObject copy;
    m_db.DuplicateObject(copy, m_source, m_room, eRoomThings);
    // The highest order among the siblings is 7, so the copy gets 8.
    EXPECT_EQ(copy.GetOrder(), 8);
    EXPECT_TRUE(copy.GetParent() == m_room);
    EXPECT_EQ(m_room.GetListCount(eRoomThings), 9u);
    ExpectCopyOfSource(copy);
}

TEST_F(CopyTreeTest, ACopyMayKeepTheOrderOrGoElsewhere) {
    TQuorvellanObject copy;
    // With true the copy keeps the order 5, although the source in the same room has it too; with
    // false it is numbered after the children of its new owner.
    m_db.CopyObjectTree(copy, m_source, m_room, eRoomThings, true);
    EXPECT_EQ(copy.GetOrder(), 5);
    ExpectCopyOfSource(copy);

    TQuorvellanObject otherRoom = m_db.Create(eRooms);
    m_db.CopyObjectTree(copy, m_source, otherRoom, eRoomThings, false);
    EXPECT_EQ(copy.GetOrder(), 0) << "the first child of the other room";
    ExpectCopyOfSource(copy);

    // The output may be the handle of the source.
    TQuorvellanObject same = m_source;
    // Source and output are one handle, which must end up on the copy; m_source still names the
    // original for the comparison.
    m_db.DuplicateObject(same, same, m_room, eRoomThings);
    ExpectCopyOfSource(same);
}

TEST_F(CopyTreeTest, NothingIsCopiedIntoItselfOrFromNowhere) {
    TLogCapture log(eLogWarning);
    TQuorvellanObjectList parts;
    m_source.GetLinks(eThingParts, 0, parts);
    // The output starts on a real object, so that an empty handle afterwards proves that the
    // refused copy has reset it.
    TQuorvellanObject copy = m_room;
    m_db.CopyObjectTree(copy, m_source, parts[0], eThingParts, false);
    EXPECT_TRUE(copy.IsEmpty());
    m_db.CopyObjectTree(copy, m_source, m_source, eThingParts, false);
    EXPECT_TRUE(copy.IsEmpty());
    // A null source and the game object are refused as well, but without a warning.
    m_db.CopyObjectTree(copy, TQuorvellanObject(), m_room, eRoomThings, false);
    EXPECT_TRUE(copy.IsEmpty());
    m_db.CopyObjectTree(copy, m_db.GetGameObject(), m_room, eRoomThings, false);
    EXPECT_TRUE(copy.IsEmpty());
    // The second warning is counted, for a line before the next other message.
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "Warning: TQuorvellan::CopyObjectTree: Source (id: 6) cannot be copied into "
                  "itself"}));
    // One friend, eight children and two parts make 11, so the refused calls have left nothing
    // behind.
    EXPECT_EQ(m_db.GetObjectCount(eThings), 11);
}

// Parent links as a file holds them: the owners' fields hold the links, the pending records
// name the owners, and SetupParents gives each child its owner.
TEST(SetupParentsTest, ChildrenGetOneOwnerAndNoOwnerChainRunsInACircle) {
    TTestDatabase db;
    TQuorvellanObject hall = db.Create(eRooms);
    TQuorvellanObject cellar = db.Create(eRooms);
    TQuorvellanObject lamp = db.Create(eThings);
    TQuorvellanObject box = db.Create(eThings);
    TQuorvellanObject lid = db.Create(eThings);
    TQuorvellanObject loop = db.Create(eThings);
    hall.SetName("Hall");
    cellar.SetName("Cellar");
    lamp.SetName("Lamp");
    box.SetName("Box");
    lid.SetName("Lid");
    loop.SetName("Loop");
    // Stores the link on the owner's side and queues a record that names this owner. Of two claims
    // to one child, the one queued earlier wins.
    auto own = [&db](const TQuorvellanObject& owner, int field, const TQuorvellanObject& child) {
        owner.GetDataGroup()->SetParentLink(field, child.GetId(), false);
        db.AddPendingParent(owner.GetId(), child.GetId(), field);
    };
    own(hall, eRoomThings, lamp);
    own(cellar, eRoomThings, lamp);
    // Once box owns lid, the claim of lid on box would close a circle and is dropped. Loop
    // claiming itself is the shortest such circle.
    own(box, eThingParts, lid);
    own(lid, eThingParts, box);
    own(loop, eThingParts, loop);
    // No thing has the id 42, and the record is passed over without a warning.
    db.AddPendingParent(hall.GetId(), {42, eThings}, eRoomThings);

    TLogCapture log(eLogWarning);
    db.SetupParents();
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "Warning: Lamp 0 (table Things) already has an owner: the parent link of "
                  "Cellar 1 (table Rooms) is dropped",
                  "Warning: Box 1 (table Things) would own one of its owners: the parent link of "
                  "Lid 2 (table Things) is dropped",
                  "Warning: Loop 3 (table Things) would own one of its owners: the parent link "
                  "of Loop 3 (table Things) is dropped"}));
    EXPECT_TRUE(lamp.GetParent() == hall);
    EXPECT_TRUE(box.GetParent().IsEmpty());
    EXPECT_TRUE(lid.GetParent() == box);
    EXPECT_TRUE(loop.GetParent().IsEmpty());
    // A dropped claim also disappears from the field of the owner that made it, so no one-sided
    // link remains.
    EXPECT_EQ(cellar.GetListCount(eRoomThings), 0u);
    EXPECT_EQ(lid.GetListCount(eThingParts), 0u);
    EXPECT_EQ(loop.GetListCount(eThingParts), 0u);
    EXPECT_TRUE(CheckModelInvariants(db));

    // A savegame repeats the owners the game file gave; the list of records is empty again.
    db.AddPendingParent(hall.GetId(), lamp.GetId(), eRoomThings);
    log.Clear();
    db.SetupParents();
    db.SetupParents();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(lamp.GetParent() == hall);

    // An object whose former owner no longer holds it may take a new one.
    hall.GetDataGroup()->DropParentLink(eRoomThings, lamp.GetId());
    own(cellar, eRoomThings, lamp);
    db.SetupParents();
    EXPECT_TRUE(lamp.GetParent() == cellar);
    EXPECT_TRUE(CheckModelInvariants(db));

    box.Delete();
    EXPECT_TRUE(box.IsEmpty() && lid.IsEmpty());
    // The lamp now belongs to cellar, so deleting its former owner must leave it alone.
    hall.Delete();
    EXPECT_FALSE(lamp.IsEmpty());
    EXPECT_TRUE(CheckModelInvariants(db));
}
