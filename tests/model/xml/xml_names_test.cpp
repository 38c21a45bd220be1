/*
 * Checks the registry that maps ids to XML names and back, which is global state shared by its
 * free functions. Ids are handed out strictly in order: the core names fill 1 to 99 and schema
 * names go on from 100. Each test therefore starts from an emptied registry holding just the core
 * names, and empties it again afterwards.
 */
#include "model/xml/xml_names.h"

#include <gtest/gtest.h>

#include "model/schema/game_schema_names.h"
#include "model/schema/schema_name_registration.h"

namespace {

class XMLNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreeXMLNames();
        RegisterCoreXMLNames();
    }
    void TearDown() override { FreeXMLNames(); }
};

TEST_F(XMLNamesTest, CoreNamesHaveTheirFixedIds) {
    struct Case {
        int32_t id;
        const char* name;
    } cases[] = {{1, "x"},
                 {3, "top"},
                 {10, "transparent"},
                 {12, "name"},
                 {15, "Link"},
                 {20, "field"},
                 {26, "text"},
                 {29, "sprite"},
                 {33, "SaveGame"},
                 {36, "LinkAny"},
                 {43, "Field"},
                 {46, "tablecount"},
                 {50, "Transparency"},
                 {51, "TranspColor"},
                 {55, "lastModified"},
                 {57, "ClipboardParentField"},
                 {58, "DSunused"},
                 {99, "DSunused"}};
    // Both text forms of the lookup must agree for each id, and the id is printed when one does
    // not.
    for (const Case& c : cases) {
        EXPECT_EQ(GetXMLName(c.id), c.name) << c.id;
        EXPECT_STREQ(GetXMLNameUtf8(c.id), c.name) << c.id;
    }
    // Names are case-sensitive and a name registered several times yields its lowest id.
    EXPECT_EQ(GetXMLNameId("field"), 20);
    EXPECT_EQ(GetXMLNameId("Field"), 43);
    EXPECT_EQ(GetXMLNameId("DSunused"), 58);
    EXPECT_EQ(GetXMLNameId("FIELD"), -1);
    EXPECT_EQ(GetXMLNameId(""), -1);
}

TEST_F(XMLNamesTest, UnregisteredIdsGiveEmptyTexts) {
    // These lie just outside the registered range: 0 and -1 below the first id, 100 right after
    // the last core id.
    for (int32_t id : {0, -1, 100}) {
        EXPECT_EQ(GetXMLName(id), "") << id;
        EXPECT_STREQ(GetXMLNameUtf8(id), "") << id;
    }
}

TEST_F(XMLNamesTest, SchemaNamesFollowTheCoreNamesInOrder) {
    RegisterCoreXMLNames();  // a second call adds nothing
    EXPECT_TRUE(AddXMLName("QuorvellanAdventure", eXMLNameFirstSchema));
    EXPECT_TRUE(AddXMLName("Game", 101));
    EXPECT_EQ(GetXMLName(100), "QuorvellanAdventure");
    EXPECT_EQ(GetXMLNameId("Game"), 101);
    EXPECT_EQ(GetXMLName(102), "");
}

TEST_F(XMLNamesTest, RegisteringOutOfOrderIsFatal) {
    // EXPECT_DEATH runs its statement in a child process, so the registry here stays as SetUp left
    // it. 101 fails because 100 is still free, and 99 because it is already taken.
    EXPECT_DEATH(AddXMLName("Game", 101), "AddXMLName failed: Game");
    EXPECT_DEATH(AddXMLName("again", 99), "AddXMLName failed: again");
}

TEST_F(XMLNamesTest, FreedRegistryCanBeFilledAgain) {
    FreeXMLNames();
    EXPECT_EQ(GetXMLName(1), "");
    EXPECT_EQ(GetXMLNameId("x"), -1);
    RegisterCoreXMLNames();
    EXPECT_EQ(GetXMLName(1), "x");
}

TEST_F(XMLNamesTest, SchemaRegistrationFillsIds100To730Once) {
    // Emptied so that the schema call has to bring the core names as well, which the lookup of
    // ClipboardParentField confirms. The second call must change nothing.
    FreeXMLNames();
    RegisterSchemaXMLNames();
    RegisterSchemaXMLNames();
    EXPECT_EQ(GetXMLName(eXMLNameClipboardParentField), "ClipboardParentField");
    EXPECT_EQ(GetXMLName(kRootElementNameId), "QuorvellanAdventure");
    EXPECT_EQ(GetXMLName(kEndNameId), "QuorvellanAdventureMax");
    // Nothing may follow the end name, so the repeated call has not appended a second set.
    EXPECT_EQ(GetXMLName(kEndNameId + 1), "");
    // The one name with two ids is found under the lower one.
    EXPECT_EQ(GetXMLNameId("SceneBrightness"), 556);
    EXPECT_EQ(GetXMLName(594), "SceneBrightness");
}

}  // namespace
