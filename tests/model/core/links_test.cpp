/*
 * Checks how links between objects are set, replaced, copied and removed, and what happens to the
 * objects at their ends. A plain link merely refers to its target, while a parent link owns it, so
 * dropping a parent link can delete a whole tree. Most tests pass a list of steps to Run, which
 * checks each result and then the consistency of the entire database; afterwards they look at the
 * remaining links and at the recorded calls. The listener watches the hall alone, so changes to
 * other objects leave no trace in its calls.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/core/data_group.h"
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "support/model_invariants.h"
#include "support/recording_listener.h"
#include "support/test_schema.h"

using namespace TestSchema;

namespace {

using TCall = TRecordingListener::TCall;

// The call expected when a single link field changes; previous is the target it held before, or an
// empty id.
TCall LinkChanged(int field, const TObjectId& previous) {
    return TCall{eEventFieldChanged, field, true, previous};
}

// Rooms and things for link sequences; the invariant checker runs after every step.
class LinksTest : public ::testing::Test {
protected:
    // One action with the result it must return; what names it in failure messages. Actions
    // without a result of their own are wrapped in a lambda that returns one.
    struct TStep {
        const char* what;
        std::function<bool()> run;
        bool result;
    };

    void SetUp() override {
        m_hall.SetName("Hall");
        m_cellar.SetName("Cellar");
        m_lamp.SetName("Lamp");
        m_key.SetName("Key");
        m_hall.AddListener(&m_listener, eEventFieldChanged);
    }

    // A wrong result is reported and the sequence goes on, but a broken invariant ends it, since
    // later steps would work on a damaged model. That ends Run alone: the checks after it in the
    // test still execute.
    void Run(const std::vector<TStep>& steps) {
        for (const TStep& step : steps) {
            EXPECT_EQ(step.run(), step.result) << step.what;
            ASSERT_TRUE(CheckModelInvariants(m_db)) << "after: " << step.what;
        }
    }

    // The index holds one record per stored link with a real target, so repeated targets count
    // separately.
    size_t RecordCount() const { return m_db.GetLinkIndex().GetRecords().size(); }
    size_t Count(const TQuorvellanObject& object, int field) const {
        return object.GetListCount(field);
    }

    TTestDatabase m_db;
    TQuorvellanObject m_hall = m_db.Create(eRooms);
    TQuorvellanObject m_cellar = m_db.Create(eRooms);
    TQuorvellanObject m_attic = m_db.Create(eRooms);
    TQuorvellanObject m_lamp = m_db.Create(eThings);
    TQuorvellanObject m_key = m_db.Create(eThings);
    TRecordingListener m_listener;
};

}  // namespace

TEST_F(LinksTest, PlainLinkField) {
    TObjectId cellar = m_cellar.GetId();
    Run({
        {"link", [&] { return m_hall.SetLink(eRoomExit, m_cellar, true); }, true},
        {"same link again", [&] { return m_hall.SetLink(eRoomExit, m_cellar, true); }, true},
        {"replace", [&] { return m_hall.SetLink(eRoomExit, m_attic, true); }, true},
        {"any object", [&] { return m_hall.SetLinkAny(eRoomExit, true); }, true},
        {"back to a target", [&] { return m_hall.SetLink(eRoomExit, m_cellar, false); }, true},
        {"remove another target",
         [&] { return m_hall.RemoveLink(eRoomExit, m_attic.GetId(), true); }, false},
        {"remove", [&] { return m_hall.RemoveLink(eRoomExit, cellar, true); }, true},
        {"any on a list", [&] { return m_hall.SetLinkAny(eRoomVisitors, true); }, false},
        {"link into an int", [&] { return m_hall.SetLink(eRoomNumber, m_cellar, true); }, false},
    });
    // Setting the same link again succeeds silently. Replacing the cellar by the attic reports the
    // cellar, but switching to any object reports an empty id, not the attic. The step back to the
    // cellar passes false and makes no call, so the final removal reports the cellar.
    EXPECT_EQ(m_listener.calls,
              (std::vector<TCall>{LinkChanged(eRoomExit, {}), LinkChanged(eRoomExit, cellar),
                                  LinkChanged(eRoomExit, {}), LinkChanged(eRoomExit, cellar)}));
    EXPECT_TRUE(m_hall.GetLink(eRoomExit).IsEmpty());
}

TEST_F(LinksTest, AnyObjectLinkReadsAsTheAnyHandle) {
    m_hall.SetLinkAny(eRoomExit, false);
    TQuorvellanObject any = m_hall.GetLink(eRoomExit);
    EXPECT_TRUE(any.IsAnyObject());
    EXPECT_TRUE(any == TQuorvellanObject::ConstructAny(true));
    // A link to any object names no target, so the index has nothing to record for it.
    EXPECT_EQ(RecordCount(), 0u);
}

TEST_F(LinksTest, ATargetStoredTwiceHasTwoRecords) {
    Run({
        {"first", [&] { return m_hall.SetLink(eRoomVisitors, m_lamp, true); }, true},
        {"second", [&] { return m_hall.SetLink(eRoomVisitors, m_lamp, true); }, true},
        {"another", [&] { return m_hall.SetLink(eRoomVisitors, m_key, true); }, true},
        {"null target", [&] { return m_hall.SetLink(eRoomVisitors, TQuorvellanObject(), true); },
         false},
        {"remove one", [&] { return m_hall.RemoveLink(eRoomVisitors, m_lamp.GetId(), true); },
         true},
    });
    // Lamp, lamp and key were stored and the null target was refused; removing the lamp once takes
    // out a single entry, which leaves two links and two records.
    EXPECT_EQ(Count(m_hall, eRoomVisitors), 2u);
    EXPECT_EQ(RecordCount(), 2u);
    EXPECT_TRUE(m_listener.calls.empty()) << "link lists do not notify";
    m_lamp.Delete();
    EXPECT_EQ(Count(m_hall, eRoomVisitors), 1u) << "the remaining link to the lamp went with it";
    EXPECT_TRUE(CheckModelInvariants(m_db));
}

// The index has to lead from the deleted cellar to each field that refers to it, including the
// cellar's own exit and the field of the game object. The hall's listener is not told, although
// the hall's exit changes.
TEST_F(LinksTest, DeletedTargetsLeaveEveryLinkWithoutNotification) {
    Run({
        {"exit", [&] { return m_hall.SetLink(eRoomExit, m_cellar, false); }, true},
        {"cellar's exit to itself", [&] { return m_cellar.SetLink(eRoomExit, m_cellar, false); },
         true},
        {"attic's exit", [&] { return m_attic.SetLink(eRoomExit, m_cellar, false); }, true},
        {"game's room",
         [&] { return m_db.GetGameObject().SetLink(eGameCurrentRoom, m_cellar, false); }, true},
        {"delete",
         [&] {
             // Delete has no result to compare, so the step reports whether the handle became
             // empty.
             m_cellar.Delete();
             return m_cellar.IsEmpty();
         },
         true},
    });
    EXPECT_TRUE(m_hall.GetLink(eRoomExit).IsEmpty());
    EXPECT_TRUE(m_attic.GetLink(eRoomExit).IsEmpty());
    EXPECT_TRUE(m_db.GetGameObject().GetLink(eGameCurrentRoom).IsEmpty());
    EXPECT_EQ(RecordCount(), 0u);
    EXPECT_TRUE(m_listener.calls.empty());
}

// Treating this as a normal replacement would delete the owned piece and leave the new link
// pointing at nothing. Instead the parent link stays, the piece remains the hall's one child, and
// no call is made.
TEST_F(LinksTest, APlainLinkOverTheParentLinkToTheSameObjectKeepsIt) {
    TQuorvellanObject piece = m_db.Create(eThings, m_hall, eRoomCentrePiece);
    Run({
        {"plain over parent", [&] { return m_hall.SetLink(eRoomCentrePiece, piece, true); }, true},
    });
    EXPECT_FALSE(piece.IsEmpty());
    EXPECT_TRUE(m_hall.GetLink(eRoomCentrePiece) == piece);
    TQuorvellanObjectList children;
    m_hall.GetChildren(children);
    EXPECT_EQ(children.Count(), 1u);
    EXPECT_TRUE(m_listener.calls.empty());
}

TEST_F(LinksTest, ReplacingAParentLinkDeletesTheOwnedObjectAndNotifiesTwice) {
    TQuorvellanObject piece = m_db.Create(eThings, m_hall, eRoomCentrePiece);
    TQuorvellanObject part = m_db.Create(eThings, piece, eThingParts);
    TObjectId pieceId = piece.GetId();
    TRecordingListener pieceListener;
    bool pieceAliveDuringFirstCall = false;
    // Looks at the piece during the first call only; the second comes after the deletion and would
    // overwrite the answer.
    m_listener.action = [&] {
        if (m_listener.calls.size() == 1) pieceAliveDuringFirstCall = !piece.IsEmpty();
    };
    Run({
        {"replace", [&] { return m_hall.SetLink(eRoomCentrePiece, m_lamp, true); }, true},
    });
    EXPECT_TRUE(piece.IsEmpty());
    EXPECT_TRUE(part.IsEmpty());
    EXPECT_TRUE(pieceAliveDuringFirstCall) << "the owned object is deleted after the notification";
    // The first call carries the id of the old piece, the second an empty id, because by then the
    // field no longer held a target.
    EXPECT_EQ(m_listener.calls, (std::vector<TCall>{LinkChanged(eRoomCentrePiece, pieceId),
                                                    LinkChanged(eRoomCentrePiece, {})}));
}

// The hall owns first and second, and first owns the grandchild. The key holds plain links into
// that tree, and these must disappear along with the deleted objects.
TEST_F(LinksTest, ClearingAnOwningListDeletesTheWholeTree) {
    TQuorvellanObject first = m_db.Create(eThings, m_hall, eRoomThings);
    TQuorvellanObject second = m_db.Create(eThings, m_hall, eRoomThings);
    TQuorvellanObject grandchild = m_db.Create(eThings, first, eThingParts);
    m_key.SetLink(eThingFriend, grandchild, false);
    m_key.SetLink(eThingNeighbours, second, false);
    // The order is the position in the owning list, counted from 0.
    EXPECT_EQ(first.GetOrder(), 0);
    EXPECT_EQ(second.GetOrder(), 1);
    Run({
        {"clear",
         [&] {
             m_hall.GetDataGroup()->ClearLinks(eRoomThings);
             return true;
         },
         true},
    });
    EXPECT_TRUE(first.IsEmpty() && second.IsEmpty() && grandchild.IsEmpty());
    // The lamp and the key are left; the three objects of the tree are gone.
    EXPECT_EQ(m_db.GetObjectCount(eThings), 2);
    EXPECT_EQ(Count(m_hall, eRoomThings), 0u);
    EXPECT_EQ(Count(m_key, eThingNeighbours), 0u);
    EXPECT_TRUE(m_key.GetLink(eThingFriend).IsEmpty());
}

// Replacing an owning list deletes the objects it owned. If one of them is also in the new list,
// it would be linked after its deletion, so the call is refused and the list stays as it was.
TEST_F(LinksTest, SetLinksRefusesToDeleteTheObjectsItIsGiven) {
    TQuorvellanObject child = m_db.Create(eThings, m_hall, eRoomThings);
    TQuorvellanObjectList owned, plain, none;
    owned.Add(child);
    owned.Add(m_key);
    plain.Add(m_lamp);
    plain.Add(m_key);
    plain.Add(m_lamp);
    Run({
        {"owned child given", [&] { return m_hall.SetLinks(eRoomThings, owned, true); }, false},
        {"plain list", [&] { return m_hall.SetLinks(eRoomVisitors, plain, true); }, true},
        {"replace plain list", [&] { return m_hall.SetLinks(eRoomVisitors, owned, false); }, true},
        {"not a list", [&] { return m_hall.SetLinks(eRoomExit, plain, true); }, false},
    });
    EXPECT_FALSE(child.IsEmpty());
    EXPECT_EQ(Count(m_hall, eRoomThings), 1u);
    // The visitors went from lamp, key, lamp to child and key; the second list replaces the first
    // instead of extending it.
    EXPECT_EQ(Count(m_hall, eRoomVisitors), 2u);
    // SetLinks reports the whole list with one call, without the link flag or a previous target.
    // The replacement passed false and was silent.
    EXPECT_EQ(m_listener.calls,
              (std::vector<TCall>{TCall{eEventFieldChanged, eRoomVisitors, false, {}}}));
    // An empty list cannot contain an owned object, so it is accepted.
    Run({
        {"empty list on the owning list", [&] { return m_hall.SetLinks(eRoomThings, none, false); },
         true},
    });
    EXPECT_TRUE(child.IsEmpty()) << "an empty list deletes the owned objects";
}

TEST_F(LinksTest, CopyValuesDeletesWhatOverwrittenFieldsOwned) {
    TQuorvellanObject piece = m_db.Create(eThings, m_hall, eRoomCentrePiece);
    TQuorvellanObject child = m_db.Create(eThings, m_hall, eRoomThings);
    m_cellar.SetLink(eRoomCentrePiece, m_lamp, false);
    m_cellar.SetLink(eRoomVisitors, m_key, false);
    m_cellar.SetLink(eRoomVisitors, m_key, false);
    m_cellar.SetInt(eRoomNumber, 8, eWriteQuiet);
    // This visitor has to be replaced by the cellar's two links to the key; if it were kept, the
    // count below would be 3.
    m_hall.SetLink(eRoomVisitors, m_lamp, false);
    Run({
        {"copy",
         [&] {
             // With false the hall keeps its own name, and a null field list does not restrict the
             // copy. The cellar's list of things is empty, so copying it empties the hall's list
             // and deletes the child.
             m_hall.CopyValuesFrom(m_cellar, false, nullptr);
             return true;
         },
         true},
    });
    EXPECT_TRUE(piece.IsEmpty()) << "owned through a field that was overwritten";
    EXPECT_TRUE(child.IsEmpty()) << "owned through a list that was overwritten";
    EXPECT_TRUE(m_hall.GetLink(eRoomCentrePiece) == m_lamp);
    EXPECT_EQ(Count(m_hall, eRoomVisitors), 2u);
    EXPECT_EQ(m_hall.GetInt(eRoomNumber), 8);
    EXPECT_EQ(m_hall.GetName(), "Hall");
}

// Copying a parent link would give an object two owners, so such fields are skipped: the hall
// keeps its own thing, and its centre piece stays empty.
TEST_F(LinksTest, CopyValuesKeepsOwnedObjectsWhenTheSourceOwnsToo) {
    TQuorvellanObject mine = m_db.Create(eThings, m_hall, eRoomThings);
    TQuorvellanObject theirs = m_db.Create(eThings, m_cellar, eRoomThings);
    TQuorvellanObject piece = m_db.Create(eThings, m_cellar, eRoomCentrePiece);
    Run({
        {"copy",
         [&] {
             // Passing true copies the name as well.
             m_hall.CopyValuesFrom(m_cellar, true, nullptr);
             return true;
         },
         true},
    });
    EXPECT_FALSE(mine.IsEmpty()) << "parent links are not taken over";
    EXPECT_TRUE(m_hall.GetLink(eRoomCentrePiece).IsEmpty());
    EXPECT_EQ(m_hall.GetName(), "Cellar");
}

TEST_F(LinksTest, CopyValuesOfListedFieldsOnly) {
    m_cellar.SetInt(eRoomNumber, 3, eWriteQuiet);
    m_cellar.SetString(eRoomTitle, "Down", eWriteQuiet);
    std::vector<int> fields{eRoomTitle};
    // With a field list the copy stops at the listed fields, so the number keeps its initial -1.
    m_hall.CopyValuesFrom(m_cellar, false, &fields);
    EXPECT_EQ(m_hall.GetInt(eRoomNumber), -1);
    EXPECT_EQ(m_hall.GetString(eRoomTitle), "Down");
}

TEST_F(LinksTest, RandomSequencesKeepTheInvariants) {
    std::vector<TQuorvellanObject> objects{m_hall, m_cellar, m_attic, m_lamp, m_key};
    // A fixed start value makes each run take the same steps, so a failing step number can be
    // reproduced. Adding or removing a call of next changes everything after it.
    uint32_t state = 12345;
    auto next = [&state](uint32_t n) {
        // Unsigned arithmetic wraps around by definition. The result comes from the upper half
        // because the low bits of such a generator repeat after short periods; n must not be 0.
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    const int roomLinks[] = {eRoomExit, eRoomCentrePiece};
    const int roomLists[] = {eRoomThings, eRoomVisitors};  // owning, plain
    for (int step = 0; step < 400; ++step) {
        // Both are references into the vector, so assigning to a replaces its slot. They may be
        // the same object, and b may be empty, which also tries self links and null targets.
        TQuorvellanObject& a = objects[next(objects.size())];
        TQuorvellanObject& b = objects[next(objects.size())];
        // Deletions, including those through an owner, leave empty handles behind. Filling the
        // slot again keeps the sequence from running out of objects; this step skips the check
        // below.
        if (a.IsEmpty()) {
            a = m_db.Create(next(2) ? eRooms : eThings);
            continue;
        }
        bool room = a.GetId().tableId == eRooms;
        // Fields belong to a table, so the choice depends on whether a is a room or a thing.
        int link = room ? roomLinks[next(2)] : eThingFriend;
        int list = room ? roomLists[next(2)] : (next(2) ? eThingParts : eThingNeighbours);
        switch (next(7)) {
            case 0:
                a.SetLink(link, b, next(2));
                break;
            case 1:
                a.SetLink(room ? eRoomVisitors : eThingNeighbours, b, false);
                break;
            case 2:
                a.RemoveLink(list, b.GetId(), false);
                break;
            case 3:
                // The new object is owned by the old a and then takes its slot, so later steps can
                // build deeper trees.
                a = m_db.Create(eThings, a,
                                room ? (next(2) ? eRoomThings : eRoomCentrePiece) : eThingParts);
                break;
            case 4:
                // This may delete a as well, directly or through an owner, so the code after the
                // switch does not use it.
                b.Delete();
                break;
            case 5:
                a.GetDataGroup()->ClearLinks(list);
                break;
            case 6:
                a.SetLinkAny(link, false);
                break;
        }
        ASSERT_TRUE(CheckModelInvariants(m_db)) << "step " << step;
    }
}
