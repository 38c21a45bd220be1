/*
 * Drives a cursor control through selection by command or cursor id, switches between the active
 * and inactive form, and the dragging of an item, and reads back which cursor and animation
 * result. The fixture builds two cursors with two animations apiece in a test database and
 * registers them before their commands. The tests share no state, but within a test the order of
 * calls matters, since selection, form and dragged item carry over from one call to the next.
 */
#include <gtest/gtest.h>

#include "app/cursor_control/cursor_control.h"
#include "model/core/sprite.h"
#include "model/core/value_kind.h"
#include "scene/animations/g_animation.h"
#include "scene/animations/running_animations.h"
#include "scene/interaction/object_event.h"
#include "model/schema/game_schema_names.h"
#include "support/game_test_database.h"

namespace {

// Two cursors: "Arrow" selected by command 5, "Hand" by commands 5 and 6 (the first cursor
// in entry order wins for 5).
class CursorControlTest : public ::testing::Test {
protected:
    CursorControlTest() {
        for (const char* name : {"Arrow", "Hand"}) {
            TQuorvellanObject cursor = m_db.Create(eCursors, TQuorvellanObject(), -1);
            cursor.SetName(name);
            for (int field : {CursorActiveAnimation, CursorInactiveAnimation}) {
                TQuorvellanObject animation = m_db.Create(eAnimations, cursor, field);
                // Starts at 3 so that the 0 read later can only come from AddCursor.
                animation.SetInt(AnimationNumberOfLoops, 3, eWriteForced);
                // One frame, so that showing the form runs the animation.
                animation.SetSprites(AnimationSprites, {TSprite()}, eWriteQuiet);
            }
            m_cursors.push_back(cursor);
            m_control.AddCursor(cursor);
        }
        m_control.AddCursorCommand(Id(0), 5);
        m_control.AddCursorCommand(Id(1), 5);
        m_control.AddCursorCommand(Id(1), 6);
    }

    // The body runs before the members are destroyed, so the running animations go while the
    // database and the control still exist.
    ~CursorControlTest() override { DeleteRunningAnimations(); }

    int32_t Id(int cursor) const { return m_cursors[cursor].GetId().objectId; }
    // With no animation running it gives an empty object, so a comparison with a cursor's link
    // fails instead of reading through a null pointer.
    TQuorvellanObject ShownAnimation() const {
        const TGAnimation* animation = m_control.GetCurrentAnimation();
        if (!animation) return TQuorvellanObject();
        return animation->GetDataAnimation();
    }

    TGameTestDatabase m_db;
    std::vector<TQuorvellanObject> m_cursors;
    // Declared before the control, whose constructor takes it.
    TObjectEvent m_event;
    TCursorControl m_control{m_event};
};

TEST_F(CursorControlTest, AddingACursorMakesItsAnimationsEndlessAndNamesThem) {
    TQuorvellanObject active = m_cursors[1].GetLink(CursorActiveAnimation);
    TQuorvellanObject inactive = m_cursors[1].GetLink(CursorInactiveAnimation);
    EXPECT_EQ(active.GetInt(AnimationNumberOfLoops), 0);
    EXPECT_EQ(active.GetName(), "Hand (active)");
    EXPECT_EQ(inactive.GetName(), "Hand (inactive)");
    // Adding a cursor a second time must leave its command intact: 6 still finds Hand.
    m_control.AddCursor(m_cursors[1]);
    m_control.SelectCursor(true, 6, false);
    EXPECT_EQ(m_control.GetCurrentCursorId(), Id(1));
}

TEST_F(CursorControlTest, SelectionByCommandOrCursorIdAndUnknownIdsSelectNone) {
    struct TCase {
        int32_t id;
        bool byCursorId;
        int32_t expected;
    };
    // The rows run on one control, so 7 comes while Hand is selected and shows that an unknown id
    // clears the selection rather than keeping the last cursor. The active form is asked for in
    // every row, yet without a cursor it is not reported.
    const std::vector<TCase> cases = {
        {5, false, Id(0)}, {6, false, Id(1)}, {Id(1), true, Id(1)}, {7, false, -1},
        {99, true, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.id << " " << c.byCursorId);
        m_control.SelectCursor(true, c.id, c.byCursorId);
        EXPECT_EQ(m_control.GetCurrentCursorId(), c.expected);
        EXPECT_EQ(m_control.IsShowingActive(), c.expected != -1);
    }
}

TEST_F(CursorControlTest, FormFollowsTheCallsExceptWhileAnItemIsDragged) {
    m_control.SelectCursor(false, 5, false);
    EXPECT_FALSE(m_control.IsShowingActive());
    m_control.ShowActive();
    EXPECT_TRUE(m_control.IsShowingActive());
    // Goes from Arrow to Hand without naming a form, so the active one set just before has to
    // survive.
    m_control.SelectCursorKeepState(6, false);
    EXPECT_TRUE(m_control.IsShowingActive());

    TQuorvellanObject item = m_db.Create(eObjects, TQuorvellanObject(), -1);
    m_control.SetDraggedItem(item);
    ASSERT_TRUE(m_control.HasDraggedItem());
    // Has no effect while the item hangs on the pointer.
    m_control.ShowInactive();
    EXPECT_TRUE(m_control.IsShowingActive());
    // Dropping shows the form the current object calls for: with none, the inactive one.
    m_control.DropDraggedItem();
    EXPECT_FALSE(m_control.HasDraggedItem());
    EXPECT_FALSE(m_control.IsShowingActive());
    // An empty object counts as no item.
    m_control.SetDraggedItem(TQuorvellanObject());
    EXPECT_FALSE(m_control.HasDraggedItem());
}

// A cursor chosen while an item hangs on the pointer gets its animation when the item is
// dropped, not only once the pointer passes an active object.
TEST_F(CursorControlTest, ACursorChosenWhileAnItemHangsShowsItsAnimationWhenTheItemDrops) {
    m_control.SelectCursor(false, 5, false);
    ASSERT_EQ(ShownAnimation(), m_cursors[0].GetLink(CursorInactiveAnimation));
    m_control.SetDraggedItem(m_db.Create(eObjects, TQuorvellanObject(), -1));
    m_control.SelectCursor(false, 6, false);
    m_control.DropDraggedItem();
    // The form is inactive before and after, so only the change from Arrow to Hand can make the
    // difference here.
    EXPECT_EQ(ShownAnimation(), m_cursors[1].GetLink(CursorInactiveAnimation));
}

}  // namespace
