/*
 * Checks how TXMLFileReader parses text held in memory and walks it with a cursor that stops on
 * elements. Tests load a small document through the shared m_reader, move with GoFirstChild,
 * GoNextSibling and GoParent, and compare what the typed reads return. Order matters, since
 * optional and list reads move the cursor on by themselves while ReadPoint, ReadRect and
 * ReadSprite leave it where it was. The later tests cover documents that must be refused and
 * readers that live side by side. The name table and the pixel lookup are shared by all readers,
 * so the fixture resets them around each test.
 */
#include "model/xml/xml_file_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "base/log.h"
#include "model/xml/xml_names.h"
#include "model/xml_test_lists.h"
#include "model/xml_test_sprite.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr int32_t kRoot = 100;
constexpr int32_t kObject = 101;
constexpr int32_t kList = 102;
constexpr int32_t kOther = 103;

class XMLFileReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        TLog::Reset();
        FreeXMLNames();
        RegisterCoreXMLNames();
        AddXMLName("Root", kRoot);
        AddXMLName("Object", kObject);
        AddXMLName("List", kList);
        AddXMLName("Other", kOther);
    }
    void TearDown() override {
        // The lookup is static and outlives the reader. One test installs a lambda that refers to
        // a local vector, so it has to be removed even when that test stops early at a failed
        // ASSERT.
        TXMLFileReader::SetPixelLookup(nullptr);
        FreeXMLNames();
    }

    // Loads the text and expects it to parse.
    void Load(const std::string& text) { ASSERT_TRUE(m_reader.LoadFromText(text, "test.xml")); }

    // Loading again replaces the document, which lets one test go through several texts with the
    // same reader.
    TXMLFileReader m_reader;
};

TEST_F(XMLFileReaderTest, RootWithOnlyTextHasNoFirstChild) {
    Load("<Root>just text<!-- and a comment --></Root>");
    EXPECT_TRUE(m_reader.IsElement(kRoot));
    // Text and comments do not count as children, and a failed move leaves the cursor on the root.
    // The same holds for the parent and sibling moves tried next.
    EXPECT_FALSE(m_reader.GoFirstChild());
    EXPECT_TRUE(m_reader.IsElement(kRoot));
    EXPECT_FALSE(m_reader.GoParent());
    EXPECT_FALSE(m_reader.GoNextSibling());
    EXPECT_TRUE(m_reader.IsElement(kRoot));
}

TEST_F(XMLFileReaderTest, CursorVisitsElementsOnly) {
    // Blanks, text, a comment, a processing instruction and CDATA stand between the elements. The
    // cursor must pass over all of them and find Object, Other, Object.
    Load(
        "<?xml version=\"1.0\"?>\n<Root>\n\t<Object id=\"1\"/>text<!-- note --><?pi x?>"
        "<![CDATA[data]]>\n<Other/>\n\t<Object id=\"2\"><point/></Object>tail text</Root>");
    ASSERT_TRUE(m_reader.GoFirstChild());
    EXPECT_TRUE(m_reader.IsElement(kObject));
    ASSERT_TRUE(m_reader.GoNextSibling());
    EXPECT_TRUE(m_reader.IsElement(kOther));
    ASSERT_TRUE(m_reader.GoNextSibling());
    EXPECT_EQ(m_reader.GetAttribute(eXMLNameId, TXMLValue(-1)).GetInt(), 2);
    ASSERT_TRUE(m_reader.GoFirstChild());
    EXPECT_TRUE(m_reader.IsElement(eXMLNamePoint));
    ASSERT_TRUE(m_reader.GoParent());
    // Past the last element the cursor rests on the trailing text, which is no element even
    // though libxml2 names text nodes "text"; its parent is still the root.
    EXPECT_FALSE(m_reader.GoNextSibling());
    EXPECT_FALSE(m_reader.IsElement(eXMLNameText));
    EXPECT_FALSE(m_reader.IsElement(kObject));
    EXPECT_FALSE(m_reader.GoFirstChild());
    // On a text node an attribute read gives the caller's default, so -5 comes back unchanged.
    EXPECT_EQ(m_reader.GetAttribute(eXMLNameId, TXMLValue(-5)).GetInt(), -5);
    ASSERT_TRUE(m_reader.GoParent());
    EXPECT_TRUE(m_reader.IsElement(kRoot));
    m_reader.GoFirstChild();
    m_reader.GoNextSibling();
    // Rewind returns to the root from wherever the cursor stands, without stepping up through the
    // parents.
    m_reader.Rewind();
    EXPECT_TRUE(m_reader.IsElement(kRoot));
}

// The type of the default decides how the attribute's text is converted, and the default itself
// comes back when there is nothing to convert.
TEST_F(XMLFileReaderTest, AttributesDecodeReferencesAndFallBackToDefaults) {
    Load(
        "<Root name=\"a &amp; &lt;b&gt; &quot;c&quot; &apos;d&apos; &#9;&#10;&#13;&#x41;\" "
        "path=\"C:\\games\\a.png\" id=\"12abc\" x=\"\" version=\"0.5\" tableId=\"T\"/>");
    EXPECT_EQ(m_reader.GetAttribute(eXMLNameName, TXMLValue("")).GetString(),
              "a & <b> \"c\" 'd' \t\n\rA");
    // A default made with TXMLValue::Path asks for a path, which turns backslashes into slashes.
    EXPECT_EQ(m_reader.GetAttribute(eXMLNamePath, TXMLValue::Path("")).GetPath(), "C:/games/a.png");
    // Digits at the start are enough: "12abc" reads as 12.
    EXPECT_EQ(m_reader.GetAttribute(eXMLNameId, TXMLValue(-1)).GetInt(), 12);
    // An empty attribute counts like a missing one, so x="" and the absent y both give -1.
    EXPECT_EQ(m_reader.GetAttribute(eXMLNameX, TXMLValue(-1)).GetInt(), -1);
    EXPECT_EQ(m_reader.GetAttribute(eXMLNameY, TXMLValue(-1)).GetInt(), -1);
    EXPECT_EQ(m_reader.GetAttribute(eXMLNameVersion, TXMLValue(-1.0f)).GetFloat(), 0.5f);
    EXPECT_TRUE(m_reader.GetAttribute(eXMLNameTableId, TXMLValue(false)).GetBool());
    // Literal tabs and line breaks in an attribute read as blanks: the reason the writer
    // uses character references for them.
    Load("<Root name=\"a\tb\nc\"/>");
    EXPECT_EQ(m_reader.GetAttribute(eXMLNameName, TXMLValue("")).GetString(), "a b c");
}

TEST_F(XMLFileReaderTest, DocumentEncodingIsConvertedToUtf8) {
    // The bytes FC and DF are ü and ß in ISO-8859-1. The literal is split before the "e" because a
    // hex escape would otherwise take that letter as a further digit.
    Load(
        std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Root name=\"Gr\xFC\xDF"
                    "e\"/>"));
    EXPECT_EQ(m_reader.GetAttribute(eXMLNameName, TXMLValue("")).GetString(), "Grüße");
}

TEST_F(XMLFileReaderTest, PointsAndRectsReadWithMissingCoordinatesAsMinusOne) {
    Load(
        "<Root><point x=\"5\"/><rect top=\"10\" left=\"20\" bottom=\"19\" right=\"29\"/>"
        "<rect top=\"3\" left=\"8\" bottom=\"2\" right=\"7\"/><rect left=\"4\" "
        "right=\"5\"/></Root>");
    ASSERT_TRUE(m_reader.GoFirstChild());
    EXPECT_EQ(m_reader.ReadPoint(), (TPoint{5, -1}));
    m_reader.GoNextSibling();
    // Right and bottom belong to the rectangle, so the width is 29 - 20 + 1 = 10 and the height 19
    // - 10 + 1 = 10. TRect holds left, top, width and height.
    EXPECT_EQ(m_reader.ReadRect(), (TRect{20, 10, 10, 10}));
    m_reader.GoNextSibling();
    // Edges that lie one before their start give an empty rectangle: 7 - 8 + 1 = 0, and the same
    // for the height.
    EXPECT_EQ(m_reader.ReadRect(), (TRect{8, 3, 0, 0}));
    m_reader.GoNextSibling();
    // Missing top and bottom both read as -1, so the height becomes -1 - (-1) + 1 = 1.
    EXPECT_EQ(m_reader.ReadRect(), (TRect{4, -1, 2, 1}));
}

TEST_F(XMLFileReaderTest, OptionalValuesConsumeOneElementEachMatchingOrNot) {
    Load(
        "<Root><Other x=\"1\" y=\"1\"/><point x=\"2\" y=\"3\"/>"
        "<rect top=\"0\" left=\"0\" bottom=\"1\" right=\"1\"/></Root>");
    ASSERT_TRUE(m_reader.GoFirstChild());
    TPoint point{9, 9};
    // The cursor is on Other, so the point keeps its 9, 9. The cursor still moves on, which is why
    // the same call succeeds the second time.
    EXPECT_FALSE(m_reader.ReadOptionalPoint(eXMLNamePoint, point));
    EXPECT_EQ(point, (TPoint{9, 9}));
    EXPECT_TRUE(m_reader.ReadOptionalPoint(eXMLNamePoint, point));
    EXPECT_EQ(point, (TPoint{2, 3}));
    TRect rect;
    EXPECT_TRUE(m_reader.ReadOptionalRect(eXMLNameRect, rect));
    EXPECT_EQ(rect, (TRect{0, 0, 2, 2}));
    TSprite sprite;
    // The rect was the last element, so there is no sprite to read and the result stays a default
    // one.
    EXPECT_FALSE(m_reader.ReadOptionalSprite(eXMLNameSprite, sprite));
    EXPECT_EQ(sprite, TSprite());
}

TEST_F(XMLFileReaderTest, ListsReadEveryChildWhateverItsName) {
    Load(
        "<Root>"
        "<List><int int=\"4\"/><any int=\"-2\"/><int/></List>"
        "<List><float float=\"3\"/><x float=\"0.25\"/><float/></List>"
        "<List><string text=\"a &quot;b&quot;\"/><string/></List>"
        "<List><path path=\"a\\b.png\"/><path/></List>"
        "<List><point x=\"1\" y=\"2\"/><p x=\"3\"/></List>"
        "<List><rect top=\"1\" left=\"2\" bottom=\"3\" right=\"4\"/></List>"
        "<List><sprite name=\"s\" Transparency=\"2\"><position x=\"1\" y=\"1\"/></sprite>"
        "<sprite/></List>"
        "</Root>");
    ASSERT_TRUE(m_reader.GoFirstChild());
    TXMLTestLists lists;
    // The old value must be gone afterwards, since a matching list replaces the contents and does
    // not add to them.
    lists.ints = {99};
    // Each read uses up one List element, so the lists in the text must stand in the order in
    // which they are read.
    ASSERT_TRUE(ReadEveryList(m_reader, kList, lists));
    // Elements without the attribute still yield an entry: -1 for numbers, an empty string for
    // texts and paths.
    EXPECT_THAT(lists.ints, ElementsAre(4, -2, -1));
    EXPECT_THAT(lists.floats, ElementsAre(3.0f, 0.25f, -1.0f));
    EXPECT_THAT(lists.strings, ElementsAre("a \"b\"", ""));
    EXPECT_THAT(lists.paths, ElementsAre("a/b.png", ""));
    EXPECT_THAT(lists.points, ElementsAre(TPoint{1, 2}, TPoint{3, -1}));
    EXPECT_THAT(lists.rects, ElementsAre(TRect{2, 1, 3, 3}));
    const std::vector<TSprite>& sprites = lists.sprites;
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0].GetName(), "s");
    EXPECT_EQ(sprites[0].GetTransparency(), 2);
    EXPECT_EQ(sprites[0].GetPosition(), (TPoint{1, 1}));
    EXPECT_EQ(sprites[1], TSprite());
    // After the last list the cursor rests on it, and nothing else is there to read.
    EXPECT_TRUE(m_reader.IsElement(kList));
    ASSERT_TRUE(m_reader.GoParent());
    EXPECT_TRUE(m_reader.IsElement(kRoot));
}

TEST_F(XMLFileReaderTest, ListOfAnotherNameIsPassedOverAndKeepsTheList) {
    Load("<Root><Other><int int=\"1\"/></Other><List></List><Object/></Root>");
    ASSERT_TRUE(m_reader.GoFirstChild());
    std::vector<int32_t> ints{7};
    // A list of another name returns false, leaves the 7 in place and moves past Other. The next
    // call finds the empty List, returns true and clears the vector.
    EXPECT_FALSE(m_reader.ReadIntList(kList, ints));
    EXPECT_THAT(ints, ElementsAre(7));
    EXPECT_TRUE(m_reader.ReadIntList(kList, ints));
    EXPECT_TRUE(ints.empty());
    EXPECT_TRUE(m_reader.IsElement(kObject));
}

TEST_F(XMLFileReaderTest, SpriteReadsItsAttributesAndPosition) {
    Load(
        "<Root><sprite name=\"door\" pause=\"80\" path=\"gfx\\door.png\" Transparency=\"1\" "
        "TranspColor=\"255\"><position x=\"10\" y=\"20\"/></sprite>"
        "<sprite Transparency=\"2\" TranspColor=\"255\"/>"
        "<sprite Transparency=\"1\"><Other/></sprite></Root>");
    ASSERT_TRUE(m_reader.GoFirstChild());
    // ReadSprite goes down to the position child and must come back up, or the GoNextSibling calls
    // between the sprites would search among the children.
    TSprite sprite = m_reader.ReadSprite();
    EXPECT_EQ(sprite.GetName(), "door");
    EXPECT_EQ(sprite.GetPause(), 80);
    EXPECT_EQ(sprite.GetPath(), "gfx/door.png");
    EXPECT_EQ(sprite.GetTransparency(), 1);
    EXPECT_EQ(sprite.GetTransparencyColor(), 255);
    EXPECT_EQ(sprite.GetPosition(), (TPoint{10, 20}));
    EXPECT_TRUE(m_reader.IsElement(eXMLNameSprite));
    // Without children the position keeps its default and the cursor stays on the sprite;
    // the colour counts only in colour-key mode.
    ASSERT_TRUE(m_reader.GoNextSibling());
    sprite = m_reader.ReadSprite();
    EXPECT_EQ(sprite.GetTransparency(), 2);
    EXPECT_EQ(sprite.GetTransparencyColor(), 0);
    EXPECT_EQ(sprite.GetPause(), -1);
    EXPECT_EQ(sprite.GetPosition(), (TPoint{0, 0}));
    EXPECT_TRUE(m_reader.IsElement(eXMLNameSprite));
    ASSERT_TRUE(m_reader.GoNextSibling());
    sprite = m_reader.ReadSprite();
    // Here the mode does use a colour, but TranspColor is missing and reads as -1. The child that
    // is no position is ignored.
    EXPECT_EQ(sprite.GetTransparencyColor(), -1);
    EXPECT_TRUE(m_reader.IsElement(eXMLNameSprite));
    EXPECT_FALSE(m_reader.GoNextSibling());
}

// In this form a "transparent" child overrides both attributes: -1, -1 gives mode 0, -2, -2 gives
// mode 2, and a point inside the picture gives mode 1 with that pixel's colour. Other points give
// mode -1 and colour 0. Without the child the attributes hold, as the last case shows with 1 and
// 7.
TEST_F(XMLFileReaderTest, OlderSpriteFormTakesTheColourKeyFromThePicture) {
    // A 4 x 4 picture "pic.png" whose pixel (x, y) has the colour 0x10 * x + y.
    std::vector<std::string> asked;
    TXMLFileReader::SetPixelLookup(
        [&asked](const std::string& path, int32_t x, int32_t y) -> std::optional<int32_t> {
            // Calls are recorded before the range check, so failed ones count too: (1, 2), (4, 0),
            // (0, 0) on missing.png and (3, 3) make four.
            asked.push_back(path);
            if (path != "gfx/pic.png" || x >= 4 || y >= 4)
                return std::nullopt;
            // For (1, 2) this is 0x10 + 2 = 0x12, and for (3, 3) it is 0x33, so a swap of x and y
            // would show in the first.
            return 0x10 * x + y;
        });
    struct Case {
        const char* children;
        const char* path;
        int32_t mode;
        int32_t color;
    } cases[] = {
        {"<position x=\"1\" y=\"1\"/><transparent x=\"-1\" y=\"-1\"/>", "pic.png", 0, 0},
        {"<position x=\"1\" y=\"1\"/><transparent x=\"-2\" y=\"-2\"/>", "pic.png", 2, 0},
        {"<position x=\"1\" y=\"1\"/><transparent x=\"1\" y=\"2\"/>", "pic.png", 1, 0x12},
        {"<position x=\"1\" y=\"1\"/><transparent x=\"5\" y=\"-3\"/>", "pic.png", -1, 0},
        {"<position x=\"1\" y=\"1\"/><transparent x=\"-1\" y=\"-2\"/>", "pic.png", -1, 0},
        {"<position x=\"1\" y=\"1\"/><transparent x=\"4\" y=\"0\"/>", "pic.png", -1, 0},
        {"<position x=\"1\" y=\"1\"/><transparent x=\"0\" y=\"0\"/>", "missing.png", -1, 0},
        {"<transparent x=\"3\" y=\"3\"/>", "pic.png", 1, 0x33},
        {"<position x=\"1\" y=\"1\"/>", "pic.png", 1, 7},
    };
    for (const Case& c : cases) {
        // The path is written with a backslash, while the lookup above compares with
        // "gfx/pic.png". The picture is therefore found only if the path is converted before the
        // lookup is asked.
        Load(std::string("<Root><sprite path=\"gfx\\") + c.path +
             "\" Transparency=\"1\" TranspColor=\"7\">" + c.children + "</sprite></Root>");
        ASSERT_TRUE(m_reader.GoFirstChild());
        TSprite sprite = m_reader.ReadSprite();
        EXPECT_EQ(sprite.GetTransparency(), c.mode) << c.children;
        EXPECT_EQ(sprite.GetTransparencyColor(), c.color) << c.children;
        EXPECT_TRUE(m_reader.IsElement(eXMLNameSprite)) << c.children;
    }
    // Only points with both coordinates not negative ask for the picture.
    EXPECT_EQ(asked.size(), 4u);
    // Without an installed lookup the picture cannot be read.
    TXMLFileReader::SetPixelLookup(nullptr);
    // The sprite is the root itself here, so it can be read without moving the cursor first.
    Load("<sprite Transparency=\"2\"><position/><transparent x=\"0\" y=\"0\"/></sprite>");
    EXPECT_EQ(m_reader.ReadSprite().GetTransparency(), -1);
}

TEST_F(XMLFileReaderTest, BadDocumentsFailWithOneClearLogLine) {
    std::string deep;
    // Well-formed but nested 300 deep, so that only the limit on depth can refuse it.
    for (int i = 0; i < 300; ++i) deep += "<Object>";
    for (int i = 0; i < 300; ++i) deep += "</Object>";
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE Root [<!ENTITY a \"aaaaaaaaaa\">";
    // Each entity repeats the one before it ten times. "a" has 10 characters, "b" 100, and "j"
    // would expand to 10 to the power of 10 from a very short text.
    for (char name = 'b'; name <= 'j'; ++name) {
        laughs += std::string("<!ENTITY ") + name + " \"";
        for (int i = 0; i < 10; ++i) laughs += std::string("&") + char(name - 1) + ";";
        laughs += "\">";
    }
    laughs += "]><Root name=\"&j;\">&j;</Root>";
    std::string crowded = "<Root";
    // The names a0 to a1999 all differ, so the element fails for the number of its attributes and
    // not for a duplicate.
    for (int i = 0; i < 2000; ++i) crowded += " a" + std::to_string(i) + "=\"1\"";
    crowded += "/>";
    // The message is the part of the log line that tells the cases apart, such as the line number
    // of the error. Among the texts are a control character that XML 1.0 forbids and a broken
    // UTF-8 sequence.
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {"", "Could not parse XML document test.xml"},
        {"not xml at all", "Start tag expected"},
        {"<Root><Object></Root>", "line 1"},
        {"<Root>\n<Object a=\"1\" a=\"2\"/></Root>", "line 2"},
        {"<Root>\x01</Root>", "Could not parse XML document test.xml"},
        {"<Root>\xC3(</Root>", "Could not parse XML document test.xml"},
        {deep, "Excessive depth"},
        {"<Root name=\"" + std::string(11000000, 'a') + "\"/>", "Could not parse XML document"},
        {laughs, "entity reference loop"},
        {"<Root><Object", "line 1"},
        {crowded, "an element has more than 1024 attributes"},
    };
    for (const Case& c : cases) {
        // Capturing anew for each case keeps the count of line ends below to the output of this
        // one load.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(m_reader.LoadFromText(c.text, "test.xml")) << c.text.substr(0, 60);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_THAT(log, HasSubstr("Error: Could not parse XML document test.xml"))
            << c.text.substr(0, 60);
        EXPECT_THAT(log, HasSubstr(c.message)) << c.text.substr(0, 60);
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        // A failed load leaves no document behind to walk.
        EXPECT_FALSE(m_reader.IsElement(kRoot));
        EXPECT_FALSE(m_reader.GoFirstChild());
        EXPECT_FALSE(m_reader.GoNextSibling());
        // With no document each coordinate falls back to -1, just as for a missing attribute.
        EXPECT_EQ(m_reader.ReadPoint(), (TPoint{-1, -1}));
    }
}

TEST_F(XMLFileReaderTest, AttributeLimitCountsOnlyAttributesOfStartTags) {
    // The 2000 equals signs would pass the limit of 1024 if they were counted in comments, quoted
    // values, CDATA, processing instructions or plain text.
    std::string many(2000, '=');
    std::string text = "<?xml version=\"1.0\"?><!-- " + many + " --><Root name=\"" + many +
                       "\" path='" + many + "'><![CDATA[" + many + "]]><?pi " + many + "?>" + many +
                       "<Object";
    // Exactly 1024 attributes are still accepted, as the limit refuses only more than that.
    for (int i = 0; i < 1024; ++i) text += " a" + std::to_string(i) + "=\"\"";
    text += "/></Root>";
    Load(text);
    EXPECT_EQ(m_reader.GetAttribute(eXMLNamePath, TXMLValue::Path("")).GetPath(), many);
}

TEST_F(XMLFileReaderTest, ReadersKeepTheirDocumentsWhileOthersComeAndGo) {
    Load("<Root><Object id=\"1\"/><Object id=\"2\"/></Root>");
    for (int i = 0; i < 3; ++i) {
        // This reader is destroyed at the end of each pass. The document in m_reader must outlive
        // it, so ending one reader may not release anything that others still use.
        TXMLFileReader other;
        ASSERT_TRUE(other.LoadFromText("<Other><Object id=\"9\"/></Other>", "other.xml"));
        ASSERT_TRUE(other.GoFirstChild());
        EXPECT_EQ(other.GetAttribute(eXMLNameId, TXMLValue(-1)).GetInt(), 9);
    }
    ASSERT_TRUE(m_reader.GoFirstChild());
    ASSERT_TRUE(m_reader.GoNextSibling());
    EXPECT_EQ(m_reader.GetAttribute(eXMLNameId, TXMLValue(-1)).GetInt(), 2);
    // Loading again replaces the document.
    Load("<Other/>");
    EXPECT_TRUE(m_reader.IsElement(kOther));
}

}  // namespace
