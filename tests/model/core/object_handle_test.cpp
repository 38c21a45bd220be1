/*
 * Checks that handles to a model object stay attached to it through its life: they read its
 * current values, compare by the object they stand for, and turn null together when it is deleted.
 * The fixture gives each test its own database with one room, and further objects come from that
 * database. Changes go through one handle, while results are read through other handles or from
 * the database's counts and link index.
 */
#include "model/core/quorvellan_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/core/quorvellan_object_list.h"
#include "support/log_capture.h"
#include "support/model_invariants.h"
#include "support/recording_listener.h"
#include "support/test_schema.h"

using namespace TestSchema;

namespace {

class ObjectHandleTest : public ::testing::Test {
protected:
    // The database must stay declared before the handle: the initialiser of m_room uses m_db, and
    // as members are destroyed in reverse order, the handle goes before the database.
    TTestDatabase m_db;
    TQuorvellanObject m_room = m_db.Create(eRooms);
};

}  // namespace

TEST_F(ObjectHandleTest, HandlesTurnNullWhenTheirObjectIsDeleted) {
    m_room.SetInt(eRoomNumber, 4, eWriteQuiet);
    TQuorvellanObject copy(m_room);
    TQuorvellanObject fromPointer(&copy);
    auto onHeap = std::make_unique<TQuorvellanObject>(m_room);
    std::vector<TQuorvellanObject> moved;
    for (int i = 0; i < 20; ++i) moved.push_back(m_room);  // the vector moves its handles
    TQuorvellanObjectList list;
    list.Add(m_room);
    // One registration for each live handle: m_room, copy, fromPointer and onHeap make 4, the
    // vector holds 20 and the list 1, so 25. A move that left the old handle registered, or failed
    // to register the new one, would change this number.
    EXPECT_EQ(m_room.GetHandleCount(), 25u);
    EXPECT_EQ(fromPointer.GetInt(eRoomNumber), 4);

    m_room.Delete();
    for (const TQuorvellanObject* handle :
         {&m_room, &copy, &fromPointer, onHeap.get(), &list[0], &moved[7]}) {
        EXPECT_TRUE(handle->IsEmpty());
        EXPECT_EQ(handle->GetInt(eRoomNumber), -1);
        EXPECT_EQ(handle->GetId(), TObjectId{});
        EXPECT_EQ(handle->GetModel(), nullptr);
    }
    // These handles are destroyed after their object is gone, so their destructors must cope with
    // being attached to nothing.
    onHeap.reset();
    moved.clear();
}

TEST_F(ObjectHandleTest, AttachingAgainKeepsOneRegistration) {
    TQuorvellanObject handle(m_room);
    // Assigning the same object again, from another handle or from the handle itself, must neither
    // add a registration nor drop the existing one. That leaves 3: m_room, handle and other.
    handle = m_room;
    handle = handle;
    TQuorvellanObject other(m_room);
    handle = other;
    EXPECT_EQ(m_room.GetHandleCount(), 3u);
    handle = TQuorvellanObject();
    EXPECT_EQ(m_room.GetHandleCount(), 2u);
    TQuorvellanObject any = TQuorvellanObject::ConstructAny(true);
    any = TQuorvellanObject();
    EXPECT_FALSE(any.IsAnyObject());
    any = TQuorvellanObject::ConstructAny(true);
    any = m_room;
    EXPECT_FALSE(any.IsAnyObject());
    EXPECT_TRUE(any == m_room);
}

TEST_F(ObjectHandleTest, LaterChangesOfTheObjectAreSeen) {
    TQuorvellanObject handle(m_room);
    TQuorvellanObject parent = m_db.Create(eRooms);
    m_room.SetOrder(42);
    TQuorvellanObject thing = m_db.Create(eThings);
    TQuorvellanObject thingHandle(thing);
    thing.SetParent(parent, eRoomThings);
    EXPECT_EQ(handle.GetOrder(), 42);
    EXPECT_TRUE(thingHandle.GetParent() == parent);
    EXPECT_EQ(thingHandle.GetParentField(), eRoomThings);
    EXPECT_TRUE(CheckModelInvariants(m_db));
}

TEST_F(ObjectHandleTest, Equality) {
    TQuorvellanObject other = m_db.Create(eRooms);
    TQuorvellanObject any = TQuorvellanObject::ConstructAny(true);
    TQuorvellanObject null;
    // The temporaries in the table live as long as the array, because initialising an aggregate
    // with braces extends the life of a temporary bound to a reference member.
    struct Case {
        const TQuorvellanObject& a;
        const TQuorvellanObject& b;
        bool equal;
    } cases[] = {
        {any, TQuorvellanObject::ConstructAny(true), true},
        {any, null, false},
        {any, m_room, false},
        {null, TQuorvellanObject(), true},
        {null, m_room, false},
        {m_room, TQuorvellanObject(m_room), true},
        {m_room, other, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
    }
    // An any handle counts as empty too, yet it is unequal to a null handle, so IsEmpty alone
    // cannot tell the two apart.
    EXPECT_TRUE(any.IsAnyObject());
    EXPECT_TRUE(any.IsEmpty());
    EXPECT_FALSE(TQuorvellanObject::ConstructAny(false).IsAnyObject());
}

TEST_F(ObjectHandleTest, NullHandlesAndMissingFieldsReadDifferently) {
    TQuorvellanObject null;
    TLogCapture log;
    EXPECT_EQ(null.GetInt(eRoomNumber), -1);
    EXPECT_EQ(null.GetFloat(eRoomScale), -1.0f);
    EXPECT_FALSE(null.GetBool(eRoomFlag));
    EXPECT_EQ(null.GetString(eRoomTitle), "");
    EXPECT_EQ(null.GetName(), "");
    EXPECT_EQ(null.GetFieldType(eRoomNumber), -1);
    // On a null handle GetInts leaves the vector as it was, so the 9 survives. On a real object
    // without the field it also returns 0 but clears the vector, as the later call on thing shows.
    std::vector<int32_t> untouched{9};
    EXPECT_EQ(null.GetInts(eRoomInts, untouched), 0u);
    EXPECT_EQ(untouched, std::vector<int32_t>{9});
    EXPECT_TRUE(log.Lines().empty()) << "a null handle reads quietly";

    TQuorvellanObject thing = m_db.Create(eThings);
    EXPECT_EQ(thing.GetInt(eRoomNumber), 0);
    // The room does have this field, but as an int, so reading it as a float gives 0 and no
    // invalid-field line. The lookup warning has the same text as the one for thing and therefore
    // appears in the log as a repeat count.
    EXPECT_EQ(m_room.GetFloat(eRoomNumber), 0.0f);
    EXPECT_EQ(thing.GetInts(eRoomInts, untouched), 0u);
    EXPECT_TRUE(untouched.empty());
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "Warning: Tried to access invalid field. Field RoomNumber (id: 109) does not "
                  "exist in table Thing (id: 105).",
                  "Warning: TDataGroup::GetValue: Cannot find field in object: RoomNumber",
                  "value for int is NULL",
                  "Warning: Repeated 1 more time: TDataGroup::GetValue: Cannot find field in "
                  "object: RoomNumber",
                  "value for float is NULL",
                  "Warning: Tried to access invalid field. Field RoomInts (id: 117) does not exist "
                  "in table Thing (id: 105).",
                  "Warning: TDataGroup::GetValue: Cannot find field in object: RoomInts",
                  "value for list is NULL",
              }));
}

TEST_F(ObjectHandleTest, NullHandlesAreHarmless) {
    TQuorvellanObject null;
    TRecordingListener listener;
    TQuorvellanObjectList list;
    list.Add(m_room);
    null.AddListener(&listener, eEventFieldChanged);
    null.RemoveListener(&listener);
    null.Delete();
    null.SetExcludedFromSave(true);
    EXPECT_FALSE(null.IsExcludedFromSave());
    EXPECT_FALSE(null.SetLink(eRoomExit, m_room, true));
    EXPECT_FALSE(null.SetLinks(eRoomVisitors, list, true));
    // A null handle returns false and keeps its hands off the output list, whereas a real object
    // without links returns false and empties it, as LinkQueries checks.
    EXPECT_FALSE(null.GetLinks(eRoomVisitors, 0, list));
    EXPECT_EQ(list.Count(), 1u) << "left untouched";
    EXPECT_FALSE(null.SetName("x"));
    EXPECT_EQ(null.GetMaxLinkedOrder(eRoomThings), -1);
    EXPECT_TRUE(null.GetParent().IsEmpty());
    EXPECT_EQ(m_db.GetObjectCount(eRooms), 1);
}

TEST_F(ObjectHandleTest, NamesAndNamePaths) {
    TQuorvellanObject house = m_db.Create(eRooms);
    TQuorvellanObject kitchen = m_db.Create(eThings, house, eRoomThings);
    TQuorvellanObject door = m_db.Create(eThings, kitchen, eThingParts);
    TQuorvellanObject top = m_db.Create(eRooms, m_db.GetGameObject(), eGameCurrentRoom);
    house.SetName("House");
    kitchen.SetName("Kitchen");
    door.SetName("Door");
    top.SetName("Top");
    // The mark is cleared first so that the next lines can show that setting an equal name returns
    // false and does not mark the database as modified.
    m_db.SetModified(false);
    EXPECT_FALSE(door.SetName("Door"));
    EXPECT_FALSE(m_db.IsModified());
    // The argument is the highest number of owners put before the name. The door has two, Kitchen
    // and House, so 9 gives the same path as 2.
    EXPECT_EQ(door.GetNamePath(0), "Door");
    EXPECT_EQ(door.GetNamePath(1), "Kitchen: Door");
    EXPECT_EQ(door.GetNamePath(2), "House: Kitchen: Door");
    EXPECT_EQ(door.GetNamePath(9), "House: Kitchen: Door");
    EXPECT_EQ(top.GetNamePath(3), "Top") << "the game object's name never appears";
    EXPECT_EQ(m_room.GetName(), "Unnamed");
    EXPECT_TRUE(CheckModelInvariants(m_db));
    EXPECT_TRUE(CompareObjectsByName(house, kitchen));
}

TEST_F(ObjectHandleTest, LinkQueries) {
    std::vector<TQuorvellanObject> things;
    for (int order : {30, 10, 20, 10}) {
        things.push_back(m_db.Create(eThings));
        things.back().SetOrder(order);
        m_room.SetLink(eRoomVisitors, things.back(), false);
    }
    things[1].SetName("Twin");
    things[3].SetName("Twin");
    things[2].Delete();
    TQuorvellanObjectList list;
    // With 0 the links come in the sequence in which they were made, with 1 they are sorted by
    // order. After the deletion, things 0, 1 and 3 have the orders 30, 10 and 10, so sorting gives
    // 1, 3, 0, and the two equal ones keep their link sequence.
    EXPECT_TRUE(m_room.GetLinks(eRoomVisitors, 0, list));
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_TRUE(list[0] == things[0] && list[1] == things[1] && list[2] == things[3]);
    EXPECT_TRUE(m_room.GetLinks(eRoomVisitors, 1, list));
    EXPECT_TRUE(list[0] == things[1] && list[1] == things[3] && list[2] == things[0])
        << "stable by order";
    EXPECT_TRUE(m_room.GetOrderedLinks(eRoomVisitors, list));
    EXPECT_TRUE(list[2] == things[0]);
    EXPECT_EQ(m_room.GetMaxLinkedOrder(eRoomVisitors), 30);
    EXPECT_EQ(m_room.GetListCount(eRoomVisitors), 3u);
    EXPECT_EQ(m_room.GetListCount(eRoomNumber), 0u);
    TQuorvellanObject found;
    EXPECT_TRUE(m_room.FindLinkedObjectByName("Twin", eRoomVisitors, found));
    EXPECT_TRUE(found == things[1]);
    EXPECT_FALSE(m_room.FindLinkedObjectByName("twin", eRoomVisitors, found));
    EXPECT_FALSE(m_room.GetLinks(eRoomThings, 0, list));
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(ObjectHandleTest, ChildrenAndTheirOrder) {
    TQuorvellanObject piece = m_db.Create(eThings, m_room, eRoomCentrePiece);
    TQuorvellanObject first = m_db.Create(eThings, m_room, eRoomThings);
    TQuorvellanObject second = m_db.Create(eThings, m_room, eRoomThings);
    TQuorvellanObject loose = m_db.Create(eThings);
    m_room.SetLink(eRoomVisitors, loose, false);
    EXPECT_EQ(loose.GetOrder(), loose.GetId().objectId) << "an object without parent takes its id";
    EXPECT_EQ(second.GetOrder(), 1);
    TQuorvellanObjectList children;
    // GetChildren appends, so the loose thing already in the list stays at index 0 and three
    // children follow, which makes 4. A visitor link does not make loose a child, so it is not
    // added again.
    children.Add(loose);
    m_room.GetChildren(children);
    ASSERT_EQ(children.Count(), 4u);
    EXPECT_TRUE(children[1] == first && children[2] == second && children[3] == piece)
        << "field by field in definition order";
}

TEST_F(ObjectHandleTest, DeletingAnOwnerDeletesItsTree) {
    TQuorvellanObject first = m_db.Create(eThings, m_room, eRoomThings);
    TQuorvellanObject second = m_db.Create(eThings, m_room, eRoomThings);
    TQuorvellanObject grandchild = m_db.Create(eThings, first, eThingParts);
    TQuorvellanObject other = m_db.Create(eRooms);
    // Links now lead into the tree from outside, and one joins two of its members. Each has at
    // least one deleted end, so the link index must be empty afterwards.
    other.SetLink(eRoomVisitors, grandchild, false);
    other.SetLink(eRoomExit, m_room, false);
    grandchild.SetLink(eThingFriend, second, false);
    m_room.Delete();
    EXPECT_TRUE(m_room.IsEmpty() && first.IsEmpty() && second.IsEmpty() && grandchild.IsEmpty());
    EXPECT_EQ(m_db.GetObjectCount(eThings), 0);
    EXPECT_EQ(other.GetListCount(eRoomVisitors), 0u);
    EXPECT_TRUE(m_db.GetLinkIndex().GetRecords().empty());
    EXPECT_TRUE(CheckModelInvariants(m_db));
}

TEST_F(ObjectHandleTest, DeletingAChildGoesThroughItsOwner) {
    TQuorvellanObject first = m_db.Create(eThings, m_room, eRoomThings);
    TQuorvellanObject second = m_db.Create(eThings, m_room, eRoomThings);
    first.Delete();
    EXPECT_TRUE(first.IsEmpty());
    EXPECT_EQ(m_room.GetListCount(eRoomThings), 1u);
    TQuorvellanObject game = m_db.GetGameObject();
    EXPECT_FALSE(m_db.DeleteObject(game));
    EXPECT_FALSE(game.IsEmpty());
    EXPECT_TRUE(CheckModelInvariants(m_db));
}

TEST_F(ObjectHandleTest, ObjectList) {
    TQuorvellanObjectList list, copy;
    for (int i = 0; i < 3; ++i) list.Add(m_db.Create(eThings));
    copy.Assign(list);
    copy.Assign(copy);
    EXPECT_EQ(copy.Count(), 3u);
    TObjectId last = list[2].GetId();
    list.Erase(0);
    list.Erase(7);
    EXPECT_EQ(list.Count(), 2u);
    list.RemoveLast();
    // Erase(7) was past the end and did nothing, so without its first and last entries the list
    // holds just the original second thing.
    EXPECT_EQ(list[0].GetId(), copy[1].GetId());
    list.Clear();
    list.RemoveLast();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(copy[2].GetId(), last);
}

TEST_F(ObjectHandleTest, AnOwnershipCycleIsDeletedWhole) {
    // Files can hold such cycles; deleting one of its objects must end and free both.
    TQuorvellanObject first = m_db.Create(eThings);
    TQuorvellanObject second = m_db.Create(eThings, first, eThingParts);
    // Now each of the two owns the other, so a deletion that merely walked from owner to child
    // would come back to where it began.
    first.SetParent(second, eThingParts);
    TQuorvellanObject third = m_db.Create(eThings);
    TQuorvellanObject fourth = m_db.Create(eThings, third, eThingParts);
    third.SetParent(fourth, eThingParts);
    first.Delete();
    EXPECT_TRUE(first.IsEmpty() && second.IsEmpty());
    // Clearing the parts of third deletes fourth, which in turn owns third, so the object whose
    // field is being cleared goes as well.
    third.GetDataGroup()->ClearLinks(eThingParts);
    EXPECT_TRUE(third.IsEmpty() && fourth.IsEmpty());
    EXPECT_EQ(m_db.GetObjectCount(eThings), 0);
}
