/*
 * Drives a TXMLFileWriter through its calls and compares the text it gathers in memory, byte for
 * byte, with literals. Elements and attributes mostly reach the writer as ids and come out as
 * names, so the fixture refills the shared name registry before each test. The long test writes
 * one nested document and checks it against kGolden. The short ones show that opening again starts
 * over and that building the text is separate from putting it on disk.
 */
#include "model/xml/xml_file_writer.h"

#include <gtest/gtest.h>

#include "model/xml/xml_names.h"
#include "model/xml_test_sprite.h"
#include "support/temp_directory.h"

namespace {

// Schema-like names above the core ones, for the elements a database document would have.
constexpr int32_t kRoot = 100;
constexpr int32_t kObject = 101;
// Registered as "Values", which is the tag that wraps the sprites and lists in kGolden.
constexpr int32_t kField = 102;

class XMLFileWriterTest : public ::testing::Test {
protected:
    // The registry outlives a single test, so it is emptied before being filled. Ids have to
    // arrive in order, the core names first and then 100, 101 and 102, because AddXMLName aborts
    // on a gap or a taken id.
    void SetUp() override {
        FreeXMLNames();
        RegisterCoreXMLNames();
        AddXMLName("Root", kRoot);
        AddXMLName("Object", kObject);
        AddXMLName("Values", kField);
        // No test saves under this name: the first one only reads GetText, and the others open the
        // writer again with a path of their own.
        m_writer.OpenForWrite("zrm_savedata1.xml");
    }
    void TearDown() override { FreeXMLNames(); }

    TXMLFileWriter m_writer;
};

// Fixes the pause, path and position, so the sprites in kGolden differ only by name, mode and
// colour.
TSprite Sprite(const std::string& name, int32_t mode, int32_t color) {
    return MakeXMLSprite(name, 120, "v:gfx/a b.png", mode, color, {3, -4});
}

// Written out by hand from the file format, tabs and CR LF included.
constexpr const char* kGolden =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Root version=\"145\">\r\n"
    "\t<Object name=\"Say &quot;hi&quot; &amp; &apos;go&apos;\" id=\"7\" flag=\"T\">\r\n"
    "\t\t<Links>\r\n"
    "\t\t\t<Link parentLink=\"F\" id=\"3\" tableId=\"2\"/>\r\n"
    "\t\t</Links>\r\n"
    "\t\t<rect top=\"10\" left=\"20\" bottom=\"19\" right=\"29\"/>\r\n"
    "\t\t<cutting top=\"5\" left=\"5\" bottom=\"4\" right=\"4\"/>\r\n"
    "\t\t<Values name=\"key\" pause=\"120\" path=\"v:gfx/a b.png\" Transparency=\"1\" "
    "TranspColor=\"65280\">\r\n"
    "\t\t\t<position x=\"3\" y=\"-4\"/>\r\n"
    "\t\t</Values>\r\n"
    "\t\t<Values name=\"alpha\" pause=\"120\" path=\"v:gfx/a b.png\" Transparency=\"2\">\r\n"
    "\t\t\t<position x=\"3\" y=\"-4\"/>\r\n"
    "\t\t</Values>\r\n"
    "\t\t<Values>\r\n"
    "\t\t\t<int int=\"1\"/>\r\n"
    "\t\t\t<int int=\"-2\"/>\r\n"
    "\t\t</Values>\r\n"
    "\t\t<Values>\r\n"
    "\t\t\t<float float=\"0.250000\"/>\r\n"
    "\t\t</Values>\r\n"
    "\t\t<Values>\r\n"
    "\t\t\t<string text=\"a &quot;b&quot;\"/>\r\n"
    "\t\t\t<string text=\"\"/>\r\n"
    "\t\t</Values>\r\n"
    "\t\t<Values>\r\n"
    "\t\t\t<path path=\"C:/x.png\"/>\r\n"
    "\t\t</Values>\r\n"
    "\t\t<Values>\r\n"
    "\t\t\t<point x=\"1\" y=\"2\"/>\r\n"
    "\t\t</Values>\r\n"
    "\t\t<Values>\r\n"
    "\t\t\t<rect top=\"0\" left=\"0\" bottom=\"0\" right=\"0\"/>\r\n"
    "\t\t</Values>\r\n"
    "\t\t<Values>\r\n"
    "\t\t\t<sprite name=\"\" pause=\"120\" path=\"v:gfx/a b.png\" Transparency=\"0\">\r\n"
    "\t\t\t\t<position x=\"3\" y=\"-4\"/>\r\n"
    "\t\t\t</sprite>\r\n"
    "\t\t</Values>\r\n"
    "\t\t<Values>\r\n"
    "\t\t</Values>\r\n"
    "\t</Object>\r\n"
    "</Root>\r\n";

TEST_F(XMLFileWriterTest, WritesEveryFormByteForByte) {
    // 103 is the next free id after kField; this is the only test that writes the attribute.
    AddXMLName("flag", 103);
    m_writer.WriteDeclaration();
    m_writer.BeginElementById(kRoot);
    m_writer.WriteAttribute(eXMLNameVersion, TXMLValue(145));
    // With true the tag ends in ">" and the element waits for children and an end call. With
    // false, as for Link below, it ends in "/>" and no end call follows.
    m_writer.CloseStartTag(true);
    m_writer.BeginElementById(kObject);
    m_writer.WriteAttribute(eXMLNameName, TXMLValue("Say \"hi\" & 'go'"));
    m_writer.WriteAttribute(eXMLNameId, TXMLValue(7));
    m_writer.WriteAttribute(103, TXMLValue(true));
    m_writer.CloseStartTag(true);
    m_writer.OpenElementById(eXMLNameLinks);
    m_writer.BeginElement("Link");
    m_writer.WriteAttribute(eXMLNameParentLink, TXMLValue(false));
    m_writer.WriteAttribute(eXMLNameId, TXMLValue(3));
    m_writer.WriteAttribute(eXMLNameTableId, TXMLValue(2));
    m_writer.CloseStartTag(false);
    m_writer.EndElement("Links");
    // The four numbers are x, y, width and height, while the file holds inclusive edges: right is
    // 20 + 10 - 1 = 29 and bottom is 10 + 10 - 1 = 19.
    m_writer.WriteRect(eXMLNameRect, {20, 10, 10, 10});
    // An empty rect ends one before it starts: 5 + 0 - 1 = 4 for both right and bottom.
    m_writer.WriteRect(eXMLNameCutting, {5, 5, 0, 0});
    // Mode 1 writes the colour in decimal, 0x00FF00 as 65280. The next sprite has the same colour
    // but mode 2, and its TranspColor is left out.
    m_writer.WriteSprite(kField, Sprite("key", 1, 0x00FF00));
    m_writer.WriteSprite(kField, Sprite("alpha", 2, 0x00FF00));
    m_writer.WriteIntList(kField, {1, -2});
    m_writer.WriteFloatList(kField, {0.25f});
    m_writer.WriteStringList(kField, {"a \"b\"", ""});
    m_writer.WritePathList(kField, {"C:/x.png"});
    m_writer.WritePointList(kField, {{1, 2}});
    m_writer.WriteRectList(kField, {{0, 0, 1, 1}});
    m_writer.WriteSpriteList(kField, {Sprite("", 0, 0x123456)});
    // An empty list still gives an opening and a closing tag on two lines, not a "/>" form.
    m_writer.WriteIntList(kField, {});
    m_writer.EndElementById(kObject);
    m_writer.EndElementById(kRoot);
    EXPECT_EQ(m_writer.GetText(), kGolden);
}

TEST_F(XMLFileWriterTest, OpeningAgainStartsAFreshText) {
    // Two elements stay open on purpose. The point written after reopening has no leading tab, so
    // the nesting depth must start again at zero along with the text.
    m_writer.OpenElementById(kRoot);
    m_writer.OpenElementById(kObject);
    ASSERT_FALSE(m_writer.GetText().empty());
    EXPECT_TRUE(m_writer.OpenForWrite("other.xml"));
    EXPECT_EQ(m_writer.GetRequestedPath(), "other.xml");
    m_writer.WritePoint(eXMLNamePoint, {0, 0});
    EXPECT_EQ(m_writer.GetText(), "<point x=\"0\" y=\"0\"/>\r\n");
}

TEST_F(XMLFileWriterTest, SavingWithoutWriteLeavesTheTextInMemory) {
    TTempDirectory directory;
    m_writer.OpenForWrite(directory.File("save.xml"));
    m_writer.OpenElementById(kRoot);
    m_writer.EndElementById(kRoot);
    // Counts as success although no file appears. The text is kept, so the call with true can
    // still write it.
    EXPECT_TRUE(m_writer.SaveToFile(false));
    EXPECT_FALSE(directory.Exists("save.xml"));
    EXPECT_TRUE(m_writer.SaveToFile(true));
    EXPECT_EQ(directory.Read("save.xml"), "<Root>\r\n</Root>\r\n");
}

}  // namespace
