// Writer to reader round trips over every value kind of the database files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "base/log.h"
#include "model/xml/xml_file_reader.h"
#include "model/xml/xml_file_writer.h"
#include "model/xml/xml_names.h"
#include "model/xml_test_lists.h"
#include "model/xml_test_sprite.h"

namespace {

using ::testing::ElementsAreArray;

// These must keep the order of the names array in SetUp, which numbers its entries from kRoot
// upwards: kSpriteField, 109, is the tenth entry, "SpriteField".
constexpr int32_t kRoot = 100;
constexpr int32_t kObject = 101;
constexpr int32_t kIntField = 102;
constexpr int32_t kStringField = 103;
constexpr int32_t kBoolField = 104;
constexpr int32_t kFloatField = 105;
constexpr int32_t kPathField = 106;
constexpr int32_t kPointField = 107;
constexpr int32_t kRectField = 108;
constexpr int32_t kSpriteField = 109;
constexpr int32_t kListField = 110;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Texts that only survive when every escape and character reference is right.
const std::vector<std::string> kTexts = {
    "",
    "plain",
    "& &amp; < > \" ' ]]>",
    "tab\there\nnew line\r\nwindows line",
    "  leading and trailing blanks  ",
    "Grüße, 日本, \xF0\x9F\x98\x80",
    "C:\\back\\slashes",
};

// Floats that "%f" with six decimals represents exactly.
const std::vector<float> kFloats = {0.0f, -1.0f,   0.5f,      -0.25f,      1.125f,
                                    3.0f, 100.75f, 0.015625f, 16777216.0f, -123456.5f};

// The last point puts both int32_t limits into one element.
const std::vector<TPoint> kPoints = {{0, 0}, {-1, -1}, {12, -34}, {kMax, kMin}};

// Files hold inclusive edges, so sizes of 0 and -1 give edges before the start: {0, 0, -1, -1} has
// right = 0 - 1 - 1 = -2. For the rect made of kMax the right edge would be 4294967293, beyond
// int32_t, and it must still read back equal.
const std::vector<TRect> kRects = {{20, 10, 10, 10},         {5, 6, 0, 0},
                                   {-3, -4, 1, 2},           {0, 0, -1, -1},
                                   {kMax, kMax, kMax, kMax}, {kMin, kMin, kMax, 1}};

// Gives one sprite per transparency mode, -1 included. Mode -1 yields the name sprite "-1" & co, a
// pause of -40 and the position (-1, 1), so quotes, an ampersand and negative numbers all pass
// through the file.
std::vector<TSprite> Sprites() {
    std::vector<TSprite> sprites;
    int32_t modes[] = {-1, 0, 1, 2};
    for (int32_t mode : modes) {
        sprites.push_back(MakeXMLSprite("sprite \"" + std::to_string(mode) + "\" & co", 40 * mode,
                                        "v:gfx/frame " + std::to_string(mode) + ".png", mode,
                                        0xFF00FF, {mode, -mode}));
    }
    return sprites;
}

class XMLRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override {
        TLog::Reset();
        FreeXMLNames();
        RegisterCoreXMLNames();
        const char* names[] = {"Root",      "Object",      "IntField",  "StringField",
                               "BoolField", "FloatField",  "PathField", "PointField",
                               "RectField", "SpriteField", "ListField"};
        int32_t id = kRoot;
        // The running id has to match the constants above; an entry added in the middle shifts all
        // later ones.
        for (const char* name : names) AddXMLName(name, id++);
        m_writer.OpenForWrite("round.xml");
        m_writer.WriteDeclaration();
        // The root stays open here. Tests add their elements inside it and ReadBack closes it.
        m_writer.OpenElementById(kRoot);
    }
    void TearDown() override { FreeXMLNames(); }

    // Ends the document, reads it back and puts the cursor on the root's first child.
    void ReadBack() {
        // Elements opened by the test must already be closed, and at least one must exist, since
        // GoFirstChild is asserted below.
        m_writer.EndElementById(kRoot);
        ASSERT_TRUE(m_reader.LoadFromText(m_writer.GetText(), "round.xml"));
        ASSERT_TRUE(m_reader.IsElement(kRoot));
        ASSERT_TRUE(m_reader.GoFirstChild());
    }

    TXMLFileWriter m_writer;
    TXMLFileReader m_reader;
};

TEST_F(XMLRoundTripTest, AttributeValuesOfEveryKind) {
    std::vector<int32_t> ints = {0, 1, -1, 145, kMax, kMin};
    // The longest list sets the number of elements, here the ten floats, and the shorter ones wrap
    // around. Element 7 gets ints[1], kTexts[0] and kFloats[7].
    for (size_t i = 0; i < std::max({ints.size(), kTexts.size(), kFloats.size()}); ++i) {
        m_writer.BeginElementById(kObject);
        m_writer.WriteAttribute(kIntField, TXMLValue(ints[i % ints.size()]));
        m_writer.WriteAttribute(kStringField, TXMLValue(kTexts[i % kTexts.size()]));
        m_writer.WriteAttribute(kBoolField, TXMLValue(i % 2 == 0));
        m_writer.WriteAttribute(kFloatField, TXMLValue(kFloats[i % kFloats.size()]));
        m_writer.WriteAttribute(kPathField, TXMLValue::Path(kTexts[i % kTexts.size()]));
        m_writer.CloseStartTag(false);
    }
    ReadBack();
    for (size_t i = 0; i < std::max({ints.size(), kTexts.size(), kFloats.size()}); ++i) {
        ASSERT_TRUE(m_reader.IsElement(kObject)) << i;
        // The default -7 is in neither number list, so an attribute that got lost cannot pass for
        // a correct one.
        EXPECT_EQ(m_reader.GetAttribute(kIntField, TXMLValue(-7)).GetInt(), ints[i % ints.size()]);
        // An empty string attribute cannot be told from a missing one: both read as the default.
        // That is why the empty entry of kTexts is expected as "default".
        EXPECT_EQ(m_reader.GetAttribute(kStringField, TXMLValue("default")).GetString(),
                  kTexts[i % kTexts.size()].empty() ? "default" : kTexts[i % kTexts.size()]);
        // The default is the opposite of the written value, so only a real read of the attribute
        // gives the right answer.
        EXPECT_EQ(m_reader.GetAttribute(kBoolField, TXMLValue(i % 2 != 0)).GetBool(), i % 2 == 0);
        EXPECT_EQ(m_reader.GetAttribute(kFloatField, TXMLValue(-7.0f)).GetFloat(),
                  kFloats[i % kFloats.size()]);
        // Paths read back with "/" separators.
        std::string path = kTexts[i % kTexts.size()];
        std::replace(path.begin(), path.end(), '\\', '/');
        // Unlike a string, an empty path stays empty and does not turn into the default "x".
        EXPECT_EQ(m_reader.GetAttribute(kPathField, TXMLValue::Path("x")).GetPath(), path);
        // The result is not checked because the last element has no next sibling.
        m_reader.GoNextSibling();
    }
}

TEST_F(XMLRoundTripTest, PointsRectsAndSprites) {
    std::vector<TSprite> sprites = Sprites();
    // All points, rects and sprites become siblings under one object, and the reading loops must
    // follow the same order.
    m_writer.OpenElementById(kObject);
    for (const TPoint& point : kPoints) m_writer.WritePoint(kPointField, point);
    for (const TRect& rect : kRects) m_writer.WriteRect(kRectField, rect);
    for (const TSprite& sprite : sprites) m_writer.WriteSprite(kSpriteField, sprite);
    m_writer.EndElementById(kObject);
    ReadBack();
    ASSERT_TRUE(m_reader.GoFirstChild());
    for (const TPoint& point : kPoints) {
        TPoint read;
        // The loops never move the cursor themselves, so each successful read has to step on to
        // the next sibling.
        EXPECT_TRUE(m_reader.ReadOptionalPoint(kPointField, read));
        EXPECT_EQ(read, point);
    }
    for (const TRect& rect : kRects) {
        TRect read;
        EXPECT_TRUE(m_reader.ReadOptionalRect(kRectField, read));
        EXPECT_EQ(read, rect);
    }
    for (const TSprite& sprite : sprites) {
        TSprite read;
        EXPECT_TRUE(m_reader.ReadOptionalSprite(kSpriteField, read));
        EXPECT_EQ(read, sprite);
    }
    // After the last sprite there is no sibling left, yet the cursor must still find its way back
    // to the object.
    ASSERT_TRUE(m_reader.GoParent());
    EXPECT_TRUE(m_reader.IsElement(kObject));
}

TEST_F(XMLRoundTripTest, ListsOfEveryKindIncludingEmptyOnes) {
    std::vector<int32_t> ints = {3, -1, kMin, kMax, 0};
    // No entry holds a backslash, so the paths compare without the separator change seen for
    // attributes. The empty third entry must keep its place in the list.
    std::vector<std::string> paths = {"a/b.png", "v:gfx/c d.png", "", "x&y'z.ogg"};
    const TXMLTestLists written{ints, kFloats, kTexts, paths, kPoints, kRects, Sprites()};
    m_writer.OpenElementById(kObject);
    // All the lists share one element id, so only their order tells them apart. ReadEveryList has
    // to ask for them in the order in which WriteEveryList put them down.
    WriteEveryList(m_writer, kListField, written);
    WriteEveryList(m_writer, kListField, TXMLTestLists());
    m_writer.EndElementById(kObject);
    ReadBack();
    ASSERT_TRUE(m_reader.GoFirstChild());
    // The first pass reads the filled lists and the second the empty ones. Nothing moves the
    // cursor in between, so the first must end exactly where the second begins.
    for (int pass = 0; pass < 2; ++pass) {
        const TXMLTestLists expected = pass == 0 ? written : TXMLTestLists();
        // Lists read into vectors holding something, so that emptying them is seen.
        TXMLTestLists read{{99}, {9.0f}, {"old"}, {"old"}, {{9, 9}}, {{9, 9, 9, 9}}, {TSprite()}};
        ASSERT_TRUE(ReadEveryList(m_reader, kListField, read));
        EXPECT_THAT(read.ints, ElementsAreArray(expected.ints));
        EXPECT_THAT(read.floats, ElementsAreArray(expected.floats));
        EXPECT_THAT(read.strings, ElementsAreArray(expected.strings));
        EXPECT_THAT(read.paths, ElementsAreArray(expected.paths));
        EXPECT_THAT(read.points, ElementsAreArray(expected.points));
        EXPECT_THAT(read.rects, ElementsAreArray(expected.rects));
        EXPECT_THAT(read.sprites, ElementsAreArray(expected.sprites));
    }
}

}  // namespace
