/*
 * Exercises writes to the fields of one room and the notifications they send: when a value is
 * stored, when a write is refused, and which listeners are called in which order. The fixture
 * holds a test database, a room created in it and a listener that records its calls; a test writes
 * through the room, then compares the recorded calls, the stored value and the database's modified
 * flag. Listener actions run inside the write that triggers them, so some tests change the
 * listener list, delete the room or write again during a notification.
 */
#include "model/core/data_group.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "model/core/quorvellan_object.h"
#include "support/log_capture.h"
#include "support/recording_listener.h"
#include "support/test_schema.h"

using namespace TestSchema;

namespace {

using TCall = TRecordingListener::TCall;

class DataGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_room.AddListener(&m_listener, eEventFieldChanged);
        // Creating the room is not part of a test, so the flag is cleared here; if it is set
        // later, the test's own writes set it.
        m_db.SetModified(false);
    }

    // Members are constructed in declaration order, so the database must stay above the room that
    // is created from it.
    TTestDatabase m_db;
    TQuorvellanObject m_room = m_db.Create(eRooms);
    TRecordingListener m_listener;
};

TCall Changed(int field) { return TCall{eEventFieldChanged, field, false, {}}; }

}  // namespace

// A forced write notifies even when 5 is written over 5, eWriteSet notifies on a real change such
// as 5 to 6, and a quiet write stays silent in both cases.
TEST_F(DataGroupTest, WriteModes) {
    struct Case {
        int mode;
        int32_t value;  // the field holds 5 before the write
        int32_t stored;
        bool notified;
    } cases[] = {
        {eWriteForced, 5, 5, true}, {eWriteForced, 6, 6, true}, {eWriteSet, 5, 5, false},
        {eWriteSet, 6, 6, true},    {eWriteQuiet, 5, 5, false}, {eWriteQuiet, 6, 6, false},
    };
    for (const Case& c : cases) {
        // The quiet write puts 5 back without a call but still marks the database modified, so the
        // flag has to be cleared after it and before the write under test.
        m_room.SetInt(eRoomNumber, 5, eWriteQuiet);
        m_db.SetModified(false);
        m_listener.calls.clear();
        EXPECT_TRUE(m_room.SetInt(eRoomNumber, c.value, c.mode));
        EXPECT_EQ(m_room.GetInt(eRoomNumber), c.stored);
        EXPECT_EQ(m_listener.calls,
                  c.notified ? std::vector{Changed(eRoomNumber)} : std::vector<TCall>{})
            << c.mode << " " << c.value;
        EXPECT_TRUE(m_db.IsModified()) << "every accepted write marks the database modified";
    }
}

// The first eWriteSet changes the initial value and notifies; the second writes the same value and
// must stay silent. Two calls would mean that the comparison for that kind misses equal values.
TEST_F(DataGroupTest, EqualValuesAreDetectedForEveryKind) {
    // The arguments are built afresh on each run, so lists and sprites must be recognised as equal
    // by content.
    std::vector<std::function<bool(int mode)>> writes = {
        [&](int m) { return m_room.SetBool(eRoomFlag, true, m); },
        [&](int m) { return m_room.SetString(eRoomTitle, "Hall", m); },
        [&](int m) { return m_room.SetPath(eRoomPicture, "a\\b.png", m); },
        [&](int m) { return m_room.SetFloat(eRoomScale, 0.25f, m); },
        [&](int m) {
            return m_room.SetRects(eRoomAreas, {{1, 2, 3, 4}}, m);
        },
        [&](int m) { return m_room.SetSprites(eRoomSprites, {TSprite()}, m); },
        [&](int m) {
            return m_room.SetPoints(eRoomPoints, {{1, 2}}, m);
        },
        [&](int m) { return m_room.SetInts(eRoomInts, {1}, m); },
        [&](int m) { return m_room.SetFloats(eRoomFloats, {1.5f}, m); },
        [&](int m) {
            return m_room.SetPoint(eRoomPosition, {3, 4}, m);
        },
        [&](int m) {
            return m_room.SetRect(eRoomBounds, {1, 1, 1, 1}, m);
        },
        [&](int m) {
            TSprite sprite;
            sprite.SetPath("s.png");
            return m_room.SetSprite(eRoomSprite, sprite, m);
        },
    };
    for (size_t i = 0; i < writes.size(); ++i) {
        m_listener.calls.clear();
        EXPECT_TRUE(writes[i](eWriteSet));
        EXPECT_TRUE(writes[i](eWriteSet));
        EXPECT_EQ(m_listener.calls.size(), 1u) << "write " << i;
    }
}

TEST_F(DataGroupTest, RefusedWrites) {
    TLogCapture log(eLogWarning);
    int32_t value = 3;
    EXPECT_FALSE(m_room.SetValue(eRoomNumber, &value, eValueFloat, eWriteForced));
    EXPECT_TRUE(log.Lines().empty()) << "a wrong kind is refused without a message";
    // The kind matches the field here, yet SetValue refuses links; they are stored through
    // SetLink.
    EXPECT_FALSE(m_room.SetValue(eRoomExit, &value, eValueLink, eWriteForced));
    EXPECT_FALSE(m_room.SetInt(eThingWeight, 3, eWriteForced));
    EXPECT_FALSE(TQuorvellanObject().SetInt(eRoomNumber, 3, eWriteForced));
    // The three refusals since the last check log one message between them.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(m_listener.calls.empty());
    EXPECT_FALSE(m_db.IsModified());
}

TEST_F(DataGroupTest, ListenersAreCalledInOrderForTheirKind) {
    TRecordingListener second, otherKind;
    std::vector<int> order;
    m_listener.action = [&] { order.push_back(1); };
    second.action = [&] { order.push_back(2); };
    m_room.AddListener(&second, eEventFieldChanged);
    m_room.AddListener(&otherKind, 7);
    // SetUp registered this listener first. Adding it again does not duplicate it, so the order
    // becomes second, then m_listener, and each is called once.
    m_room.AddListener(&m_listener, eEventFieldChanged);  // registered again: moves to the end
    m_room.SetInt(eRoomNumber, 1, eWriteForced);
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    EXPECT_TRUE(otherKind.calls.empty());
    m_room.RemoveListener(&second);
    m_room.SetInt(eRoomNumber, 2, eWriteForced);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 1}));
}

TEST_F(DataGroupTest, ListenersMayChangeTheListDuringANotification) {
    TRecordingListener removesItself, removed, added;
    removesItself.action = [&] {
        // These changes happen while the room is walking its listeners, so the walk has to cope
        // with entries vanishing before and after its current position.
        m_room.RemoveListener(&removesItself);
        m_room.RemoveListener(&removed);
        m_room.AddListener(&added, eEventFieldChanged);
    };
    // SetUp put m_listener at the front; taking it out and adding it last gives the order
    // removesItself, removed, m_listener.
    m_room.RemoveListener(&m_listener);
    m_room.AddListener(&removesItself, eEventFieldChanged);
    m_room.AddListener(&removed, eEventFieldChanged);
    m_room.AddListener(&m_listener, eEventFieldChanged);
    m_room.SetInt(eRoomNumber, 1, eWriteForced);
    EXPECT_EQ(removesItself.calls.size(), 1u);
    EXPECT_TRUE(removed.calls.empty()) << "removed before its turn";
    EXPECT_EQ(m_listener.calls.size(), 1u) << "not skipped by the removals";
    EXPECT_TRUE(added.calls.empty()) << "added during the walk";
    // removesItself is gone, so its action does not run again, and the listener added during the
    // first walk now gets its first call.
    m_room.SetInt(eRoomNumber, 2, eWriteForced);
    EXPECT_EQ(removesItself.calls.size(), 1u);
    EXPECT_EQ(added.calls.size(), 1u);
    EXPECT_EQ(m_listener.calls.size(), 2u);
}

TEST_F(DataGroupTest, AListenerMayDeleteTheObjectItWatches) {
    TRecordingListener later;
    m_listener.action = [&] { m_room.Delete(); };
    m_room.AddListener(&later, eEventFieldChanged);
    // The write runs first in either case; its result is left open because the room disappears
    // while it is in progress.
    EXPECT_TRUE(m_room.SetInt(eRoomNumber, 1, eWriteForced) || m_room.IsEmpty());
    EXPECT_TRUE(m_room.IsEmpty());
    EXPECT_TRUE(later.calls.empty());
    EXPECT_EQ(m_db.GetObjectCount(eRooms), 0);
}

TEST_F(DataGroupTest, NestedWritesNotifyBeforeTheOuterWriteReturns) {
    std::vector<int> fields;
    m_listener.action = [&] {
        fields.push_back(m_listener.calls.back().fieldId);
        // The condition ends the recursion: the nested write reports eRoomNewValue, which triggers
        // no further write.
        if (m_listener.calls.back().fieldId == eRoomNumber)
            m_room.SetInt(eRoomNewValue, 9, eWriteForced);
    };
    m_room.SetInt(eRoomNumber, 1, eWriteForced);
    EXPECT_EQ(fields, (std::vector<int>{eRoomNumber, eRoomNewValue}));
}

TEST_F(DataGroupTest, ResetRemovesListenersAndResetsSelectedFields) {
    m_room.SetInt(eRoomNumber, 4, eWriteQuiet);
    m_room.SetInt(eRoomVisits, 4, eWriteQuiet);
    m_room.SetName("Hall");
    // Reset touches the fields selected here, so eRoomNumber returns to -1 while eRoomVisits keeps
    // its 4.
    Structures().rooms.SelectFields(false, false, false, -1);
    m_room.GetDataGroup()->Reset();
    EXPECT_EQ(m_room.GetName(), "Unnamed");
    EXPECT_EQ(m_room.GetInt(eRoomNumber), -1);
    EXPECT_EQ(m_room.GetInt(eRoomVisits), 4) << "stored only in savegames";
    // A forced write would reach a remaining listener, so the empty call list proves that Reset
    // removed it.
    m_room.SetInt(eRoomNumber, 5, eWriteForced);
    EXPECT_TRUE(m_listener.calls.empty());
}

TEST(DataGroupLegacyTest, LegacyFieldsLiveWhileTheBlockExists) {
    TTestDatabase db;
    db.DefineFields(110, kProgramVersion);
    TQuorvellanObject room = db.Create(eRooms);
    EXPECT_EQ(room.GetInt(eRoomOldValue), -1) << "initial value in the legacy block";
    EXPECT_TRUE(room.SetInt(eRoomOldValue, 12, eWriteQuiet));
    EXPECT_EQ(room.GetInt(eRoomOldValue), 12);
    room.FreeLegacyBlock();
    {
        TLogCapture log;
        // Without the block the read falls back to 0 and logs two lines; the refused write after
        // it adds none.
        EXPECT_EQ(room.GetInt(eRoomOldValue), 0);
        EXPECT_FALSE(room.SetInt(eRoomOldValue, 1, eWriteForced));
        EXPECT_EQ(log.Lines(),
                  (std::vector<std::string>{"Warning: TDataGroup::GetValue: empty field",
                                            "value for int is NULL"}));
    }
    // A new block starts from the initial value, so the 12 stored earlier does not come back.
    room.CreateLegacyBlock();
    EXPECT_EQ(room.GetInt(eRoomOldValue), -1);
    room.FreeLegacyBlock();
    db.DefineFields(kProgramVersion, kProgramVersion);
    TLogCapture log(eLogWarning);
    EXPECT_EQ(room.GetInt(eRoomOldValue), 0);
    EXPECT_EQ(log.Lines().size(), 2u);
}
