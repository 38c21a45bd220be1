/*
 * Checks the helpers that work on raw field values: slot sizes, text forms, comparison, the guards
 * against null pointers, and the equality of links. Most tests fill a room through its setters,
 * fetch a pointer to the stored value by field and kind, and hand it to ValueToString or
 * CompareValue. The pointer carries no type, so the same kind has to be used for fetching the
 * value and for interpreting it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "model/core/quorvellan_object.h"
#include "model/core/value_guards.h"
#include "model/core/value_kind.h"
#include "support/log_capture.h"
#include "support/test_schema.h"

using namespace TestSchema;

namespace {

class FieldValueTest : public ::testing::Test {
protected:
    // Formats the value where it is stored. The database goes along because links are shown by the
    // name of their target.
    std::string Text(int field, int kind) {
        return ValueToString(kind, m_room.GetValuePointer(field, kind), &m_db);
    }
    // Fixes the transparency and leaves the colour and pause alone, which is why the expected
    // sprite texts end in transpcolor=0 and pause=-1.
    TSprite Sprite(const char* path, int x, int y) {
        TSprite sprite;
        sprite.SetPath(path);
        sprite.SetPosition({x, y}, 0);
        sprite.SetTransparency(eTransparencyAlpha, 0);
        return sprite;
    }

    TTestDatabase m_db;
    TQuorvellanObject m_room = m_db.Create(eRooms);
};

}  // namespace

// Strings, links and link lists take one pointer in their slot, whatever their length, while
// points and rectangles lie in it directly with 8 and 16 bytes. The unused kind and numbers
// outside the range, here -1 and 18, give 0.
TEST_F(FieldValueTest, SlotSizes) {
    struct Case {
        int kind;
        int size;
    } cases[] = {{eValueBool, 1},
                 {eValueInt, 4},
                 {eValueFloat, 4},
                 {eValuePoint, 8},
                 {eValueRect, 16},
                 {eValueString, sizeof(void*)},
                 {eValueLink, sizeof(void*)},
                 {eValueLinkList, sizeof(void*)},
                 {eValueUnused, 0},
                 {-1, 0},
                 {18, 0}};
    for (const Case& c : cases) EXPECT_EQ(GetValueSize(c.kind), c.size) << c.kind;
}

TEST_F(FieldValueTest, TextForms) {
    TQuorvellanObject other = m_db.Create(eRooms);
    other.SetName("Cellar");
    m_room.SetBool(eRoomFlag, true, eWriteForced);
    m_room.SetInt(eRoomNumber, -42, eWriteForced);
    m_room.SetString(eRoomTitle, "Hall", eWriteForced);
    m_room.SetPath(eRoomPicture, "pictures/hall.png", eWriteForced);
    m_room.SetFloat(eRoomScale, 0.5f, eWriteForced);
    // Rectangles are given as left, top, width and height but printed with inclusive corners:
    // 10+5-1 is 14 and 20+2-1 is 21, and a 1 by 1 rectangle at the origin prints the same corner
    // twice.
    m_room.SetRects(eRoomAreas, {{10, 20, 5, 2}, {0, 0, 1, 1}}, eWriteForced);
    m_room.SetSprites(eRoomSprites, {Sprite("a.png", 1, 2), Sprite("b.png", 3, 4)}, eWriteForced);
    m_room.SetPoints(eRoomPoints, {{1, 2}, {-3, 4}}, eWriteForced);
    std::vector<std::string> texts{"one", "two"};
    // String and path lists go through the general SetValue, which takes a pointer to the vector
    // and the matching kind.
    m_room.SetValue(eRoomTexts, &texts, eValueStringList, eWriteForced);
    m_room.SetInts(eRoomInts, {1, 2}, eWriteForced);
    std::vector<std::string> paths{"a/b.png", "c.png"};
    m_room.SetValue(eRoomPaths, &paths, eValuePathList, eWriteForced);
    m_room.SetFloats(eRoomFloats, {0.5f}, eWriteForced);
    m_room.SetPoint(eRoomPosition, {7, -8}, eWriteForced);
    m_room.SetRect(eRoomBounds, {10, 20, 5, 2}, eWriteForced);
    m_room.SetSprite(eRoomSprite, Sprite("c.png", 5, 6), eWriteForced);
    m_room.SetLink(eRoomExit, other, false);

    // Single values and list elements are formatted differently: a lone point has no brackets, and
    // 0.5 prints as 0.500000 alone but as 0.50 in a list. The centre piece and the visitors were
    // left unset above to show the empty link and the empty list.
    struct Case {
        int field;
        int kind;
        const char* text;
    } cases[] = {
        {eRoomFlag, eValueBool, "true"},
        {eRoomNumber, eValueInt, "-42"},
        {eRoomTitle, eValueString, "Hall"},
        {eRoomPicture, eValuePath, "pictures/hall.png"},
        {eRoomScale, eValueFloat, "0.500000"},
        {eRoomAreas, eValueRectList, "(10,20)-(14,21), (0,0)-(0,0)"},
        {eRoomSprites, eValueSpriteList,
         "{path='a.png',position={x=1,y=2},transparency=eTransparencyAlpha,transpcolor=0,pause=-1},"
         " "
         "{path='b.png',position={x=3,y=4},transparency=eTransparencyAlpha,transpcolor=0,pause=-"
         "1}"},
        {eRoomPoints, eValuePointList, "(1,2), (-3,4)"},
        {eRoomTexts, eValueStringList, "one, two"},
        {eRoomInts, eValueIntList, "1, 2"},
        {eRoomPaths, eValuePathList, "a/b.png, c.png"},
        {eRoomFloats, eValueFloatList, "0.50"},
        {eRoomPosition, eValuePoint, "7,-8"},
        {eRoomBounds, eValueRect, "10,20-14,21"},
        {eRoomSprite, eValueSprite,
         "{path='c.png',position={x=5,y=6},transparency=eTransparencyAlpha,transpcolor=0,pause=-"
         "1}"},
        {eRoomExit, eValueLink, "Cellar"},
        {eRoomCentrePiece, eValueLink, "[empty]"},
        {eRoomVisitors, eValueLinkList, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.field, c.kind), c.text) << c.field;
    // The unused kind has no value to read, so a null pointer is accepted and gives an empty text.
    EXPECT_EQ(ValueToString(eValueUnused, nullptr, &m_db), "");
}

TEST_F(FieldValueTest, LinkTextForms) {
    TQuorvellanObject a = m_db.Create(eThings);
    TQuorvellanObject b = m_db.Create(eThings);
    a.SetName("Lamp");
    b.SetName("Key");
    m_room.SetLink(eRoomVisitors, a, false);
    m_room.SetLink(eRoomVisitors, b, false);
    m_room.SetLink(eRoomVisitors, a, false);
    // The list keeps insertion order and repeated targets, with one name per line.
    EXPECT_EQ(Text(eRoomVisitors, eValueLinkList), "Lamp\nKey\nLamp");
    m_room.SetLinkAny(eRoomCentrePiece, false);
    EXPECT_EQ(Text(eRoomCentrePiece, eValueLink), "[any]");
    // Deleting the key takes its entry out of the list, and both entries for the lamp stay.
    b.Delete();
    EXPECT_EQ(Text(eRoomVisitors, eValueLinkList), "Lamp\nLamp");
}

// A new room and a reset room differ for points and rectangles: zeros at first, -1 in each
// component after a reset. With inclusive corners a zero rectangle ends at 0+0-1 = -1, and one
// made of -1 ends at -1-1-1 = -3.
TEST_F(FieldValueTest, InitialAndResetValues) {
    struct Case {
        int field;
        int kind;
        const char* initial;
        const char* reset;
    } cases[] = {
        {eRoomFlag, eValueBool, "false", "false"},
        {eRoomNumber, eValueInt, "-1", "-1"},
        {eRoomTitle, eValueString, "", ""},
        {eRoomScale, eValueFloat, "-1.000000", "-1.000000"},
        {eRoomInts, eValueIntList, "", ""},
        {eRoomPosition, eValuePoint, "0,0", "-1,-1"},
        {eRoomBounds, eValueRect, "0,0--1,-1", "-1,-1--3,-3"},
        {eRoomSprite, eValueSprite,
         "{path='',position={x=0,y=0},transparency=eTransparencyUndefined,transpcolor=0,pause=-1}",
         "{path='',position={x=0,y=0},transparency=eTransparencyUndefined,transpcolor=0,pause=-1}"},
        {eRoomExit, eValueLink, "[empty]", "[empty]"},
    };
    // This has to run before the writes below, while the room still holds its initial values.
    for (const Case& c : cases) EXPECT_EQ(Text(c.field, c.kind), c.initial) << c.field;

    // Gives three fields other values, so that the check after the reset cannot pass merely
    // because nothing changed. The position and the bounds need no write, since their reset values
    // differ from the initial ones.
    m_room.SetInts(eRoomInts, {3}, eWriteForced);
    m_room.SetInt(eRoomNumber, 5, eWriteForced);
    m_room.SetSprite(eRoomSprite, Sprite("x.png", 1, 1), eWriteForced);
    Structures().rooms.SelectFields(false, false, false, -1);
    m_room.GetDataGroup()->Reset();
    for (const Case& c : cases) EXPECT_EQ(Text(c.field, c.kind), c.reset) << c.field;
    EXPECT_EQ(m_room.GetName(), "Unnamed");
}

TEST_F(FieldValueTest, Comparison) {
    TQuorvellanObject a = m_db.Create(eThings);
    TQuorvellanObject b = m_db.Create(eThings);
    TLink linkA = TLink::Set(a.GetId(), eRoomVisitors, false);
    TLink linkB = TLink::Set(b.GetId(), eRoomVisitors, false);
    struct Case {
        const char* what;
        int field;
        int kind;
        // Prepares a new room; value then supplies the other operand as an untyped pointer, so one
        // table can hold different kinds.
        std::function<void(TQuorvellanObject&)> set;
        std::function<const void*()> value;
        bool equal;
    };
    // Static variables can be used in the lambdas below without a capture, and their addresses
    // stay valid after the lambdas return.
    static float minusOne = -1.0f;
    // Path comparison has to see through the different case and the "./" step and treat this as
    // pictures/hall.png.
    static std::string spelled = "PICTURES/./hall.png";
    static std::vector<int32_t> reversed{2, 1};
    static std::vector<TLink> aa, ab, ba;
    // Assigned rather than initialised, because a static initialiser runs once while the links are
    // built anew whenever the test runs.
    aa = {linkA, linkA};
    ab = {linkA, linkB};
    ba = {linkB, linkA};
    Case cases[] = {
        {"initial float -1", eRoomScale, eValueFloat, [](auto&) {}, [] { return &minusOne; }, true},
        {"same file", eRoomPicture, eValuePath,
         [](auto& o) { o.SetPath(eRoomPicture, "pictures/hall.png", eWriteForced); },
         [] { return &spelled; }, true},
        {"list order", eRoomInts, eValueIntList,
         [](auto& o) {
             o.SetInts(eRoomInts, {1, 2}, eWriteForced);
         },
         [] { return &reversed; }, false},
        {"[A, A] against [A, B]", eRoomVisitors, eValueLinkList,
         [&](auto& o) {
             // The stored list is [A, A]. Both entries occur in [A, B], so the lists count as
             // equal although B has no partner.
             o.SetLink(eRoomVisitors, a, false);
             o.SetLink(eRoomVisitors, a, false);
         },
         [] { return &ab; }, true},
        {"[A, B] against [A, A]", eRoomVisitors, eValueLinkList,
         [&](auto& o) {
             // With the sides exchanged the stored B is not found in [A, A], so the result depends
             // on which list is the stored one.
             o.SetLink(eRoomVisitors, a, false);
             o.SetLink(eRoomVisitors, b, false);
         },
         [] { return &aa; }, false},
        {"[A, B] against [B, A]", eRoomVisitors, eValueLinkList,
         [&](auto& o) {
             // Position does not matter for links, unlike the int lists above, where [1, 2]
             // differs from [2, 1].
             o.SetLink(eRoomVisitors, a, false);
             o.SetLink(eRoomVisitors, b, false);
         },
         [] { return &ba; }, true},
    };
    for (const Case& c : cases) {
        // A new room for each case keeps visitors added by one row out of the next.
        TQuorvellanObject room = m_db.Create(eRooms);
        c.set(room);
        EXPECT_EQ(CompareValue(c.kind, room.GetValuePointer(c.field, c.kind), c.value()) == 0,
                  c.equal)
            << c.what;
    }
    // Values of the unused kind never count as equal, not even two null pointers.
    EXPECT_NE(CompareValue(eValueUnused, nullptr, nullptr), 0);
}

// U+1F600 begins with the unit D83D in UTF-16, which is below FF21, so it sorts first. Comparing
// the UTF-8 bytes would give the opposite result, since F0 is above EF.
TEST_F(FieldValueTest, StringsCompareInUtf16Order) {
    std::string bmp = "\xEF\xBC\xA1";                // U+FF21, above the surrogates in UTF-16
    std::string supplementary = "\xF0\x9F\x98\x80";  // U+1F600, a surrogate pair
    m_room.SetString(eRoomTitle, supplementary, eWriteForced);
    EXPECT_LT(CompareValue(eValueString, m_room.GetValuePointer(eRoomTitle, eValueString), &bmp),
              0);
    std::string low = "A";
    EXPECT_GT(CompareValue(eValueString, m_room.GetValuePointer(eRoomTitle, eValueString), &low),
              0);
}

TEST_F(FieldValueTest, GuardsLogAndYieldAFreshFallback) {
    TLogCapture log;
    EXPECT_EQ(DerefInt(nullptr), 0);
    EXPECT_EQ(DerefFloat(nullptr), 0.0f);
    EXPECT_FALSE(DerefBool(nullptr));
    EXPECT_EQ(DerefPoint(nullptr), (TPoint{}));
    EXPECT_TRUE(DerefLink(nullptr) == TLink());
    // Writes into the fallback on purpose: the next call must return an empty string again, so one
    // caller's change cannot leak into another's result.
    const_cast<std::string&>(DerefString(nullptr)) = "scribbled";
    EXPECT_EQ(DerefString(nullptr), "");
    const_cast<std::vector<int32_t>&>(DerefList<TIntListKind>(nullptr)).push_back(3);
    EXPECT_TRUE(DerefList<TIntListKind>(nullptr).empty());
    // The second null string shows up as a repeat count once the list message follows it. The
    // second null list has no later message, so its repeat is not in the log yet.
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "value for int is NULL", "value for float is NULL", "value for bool is NULL",
                  "value for point is NULL", "value for TLink is NULL", "value for string is NULL",
                  "Repeated 1 more time: value for string is NULL", "value for list is NULL"}))
        << "a repeat is counted before the next other message";
}

// Besides the target, the field and the parent flag count in a comparison. A link to any object
// ignores its field, and ConstructAny(false) gives the same as an empty link.
TEST_F(FieldValueTest, LinkEquality) {
    TLink parent = TLink::Set({3, 1}, eRoomThings, true);
    TLink plain = TLink::Set({3, 1}, eRoomThings, false);
    TLink any = TLink::ConstructAny(true);
    TLink anyElsewhere = any;
    anyElsewhere.field = 9;
    EXPECT_FALSE(parent == plain);
    EXPECT_TRUE(plain == TLink::Set({3, 1}, eRoomThings, false));
    EXPECT_FALSE(plain == TLink::Set({3, 1}, eRoomExit, false));
    EXPECT_TRUE(any == anyElsewhere);
    EXPECT_FALSE(any == TLink());
    EXPECT_TRUE(TLink::ConstructAny(false) == TLink());
}
