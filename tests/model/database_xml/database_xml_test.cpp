// The database written as one XML document and read back, on the small test schema.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/quit_request.h"
#include "base/signal_slot.h"
#include "model/core/data_group.h"
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/database/data_model.h"
#include "model/database/table.h"
#include "model/xml_test_sprite.h"
#include "support/database_text.h"
#include "support/log_capture.h"
#include "support/model_invariants.h"
#include "support/test_schema.h"

using namespace TestSchema;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Two rooms with a value of every kind (floats that "%f" represents exactly), things owned
// through a link list, a link and a thing's own list, plain links, an any link, a link list
// naming one thing twice, and values of the game object.
struct TPopulated {
    // Creation order in Populate fixes the ids the tests use as plain numbers: hall 0 and cellar 1
    // in Rooms, lamp 0, bulb 1 and chest 2 in Things. These objects belong to the database they
    // were made in; in a copy the same objects are looked up again by id.
    TQuorvellanObject hall, cellar, lamp, bulb, chest;
};

// Reordering or adding Create calls here shifts the ids, and with them the expected texts and
// lookups of nearly every test below.
TPopulated Populate(TTestDatabase& db) {
    TPopulated p;
    TQuorvellanObject game = db.GetGameObject();
    game.SetName("The Game");
    game.SetInt(eGameScore, 42, eWriteSet);
    game.SetPoint(eGamePoint, {3, -4}, eWriteSet);
    game.SetRect(eGameRect, {10, 20, 5, 2}, eWriteSet);
    // Appears in a savegame and not in a project file, so it tells the two kinds of document
    // apart.
    game.SetInt(eGameSaveOnly, 7, eWriteSet);

    p.hall = db.Create(eRooms);
    // The ampersand, quotes and angle brackets must be escaped in an XML attribute, so a name
    // written raw would break the document or come back changed.
    p.hall.SetName("Hall & \"Co\" <1>");
    p.hall.SetBool(eRoomFlag, true, eWriteSet);
    // The smallest 32-bit int. It is spelled as a subtraction because 2147483648 does not fit an
    // int, so the minus sign would be applied to a wider type.
    p.hall.SetInt(eRoomNumber, -2147483647 - 1, eWriteSet);
    p.hall.SetString(eRoomTitle, "two\nlines\tand a tab, Grüße", eWriteSet);
    p.hall.SetPath(eRoomPicture, "gfx/hall room.png", eWriteSet);
    // This is -1/64, which needs exactly the six decimals "%f" prints; a value needing more would
    // be rounded in the text and fail the exact comparison after reading.
    p.hall.SetFloat(eRoomScale, -0.015625f, eWriteSet);
    p.hall.SetRects(eRoomAreas, {{1, 2, 3, 4}, {-5, -6, 1, 1}}, eWriteSet);
    p.hall.SetSprites(eRoomSprites,
                      {MakeXMLSprite("a", 40, "gfx/a.png", eTransparencyColorKey, 0xFF00FF, {1, 2}),
                       MakeXMLSprite("b", -1, "gfx/b.png", eTransparencyAlpha, 0, {-3, 4})},
                      eWriteSet);
    p.hall.SetPoints(eRoomPoints, {{0, 0}, {-10000, -10000}, {7, 8}}, eWriteSet);
    // The empty middle entry must survive as an entry of its own; if it were dropped, the text
    // saved from the copy would differ from the original.
    std::vector<std::string> texts{"one", "", "<three & four>"};
    p.hall.SetValue(eRoomTexts, &texts, eValueStringList, eWriteSet);
    p.hall.SetInts(eRoomInts, {1, -1, 2147483647}, eWriteSet);
    std::vector<std::string> paths{"sfx/door.wav", "a b/c.ogg"};
    p.hall.SetValue(eRoomPaths, &paths, eValuePathList, eWriteSet);
    p.hall.SetFloats(eRoomFloats, {0.5f, -1.25f, 1024.0f}, eWriteSet);
    p.hall.SetPoint(eRoomPosition, {-1, 99}, eWriteSet);
    p.hall.SetRect(eRoomBounds, {0, 0, 640, 480}, eWriteSet);
    p.hall.SetSprite(eRoomSprite,
                     MakeXMLSprite("hall", 100, "gfx/hall.png", eTransparencyNone, 0, {5, 6}),
                     eWriteSet);
    p.hall.SetInt(eRoomNewValue, 11, eWriteSet);

    p.cellar = db.Create(eRooms);
    p.cellar.SetName("Cellar");
    // Passing a parent and a field makes the new thing owned through that field. Lamp hangs on the
    // hall's list, bulb one level deeper on lamp, and chest on a second field of the hall, so
    // ownership is tested through lists, nesting and another field.
    p.lamp = db.Create(eThings, p.hall, eRoomThings);
    p.lamp.SetName("Lamp");
    p.bulb = db.Create(eThings, p.lamp, eThingParts);
    p.bulb.SetName("Bulb");
    p.chest = db.Create(eThings, p.hall, eRoomCentrePiece);
    p.chest.SetName("Chest");

    // Links set with false are plain references and are written with parentLink="F", while the
    // links made by Create with a parent are written with "T".
    p.hall.SetLink(eRoomExit, p.cellar, false);
    p.cellar.SetLinkAny(eRoomExit, false);
    p.lamp.SetLink(eThingFriend, p.chest, false);
    // Lamp stands first and last, so the list has three entries for two things; a reader that
    // merged duplicates would return two.
    TQuorvellanObjectList visitors;
    visitors.Add(p.lamp);
    visitors.Add(p.chest);
    visitors.Add(p.lamp);
    p.hall.SetLinks(eRoomVisitors, visitors, false);
    game.SetLink(eGameCurrentRoom, p.cellar, false);
    return p;
}

// The arguments are table first, object second, but the id passed on holds the object first. Both
// are plain ints, so a swap would compile unnoticed.
TQuorvellanObject Object(TQuorvellan& db, int tableId, int objectId) {
    TQuorvellanObject object;
    db.GetObject({objectId, tableId}, object, false);
    return object;
}

// Everything a load may change: the project text and the savegame text.
std::string StateText(TQuorvellan& db) {
    // Neither text is enough alone: the project leaves out the Actives table and GameSaveOnly, the
    // savegame leaves out RoomExit and RoomNewValue. Joined, they show a change in either part.
    return SaveText(db, false) + SaveText(db, true);
}

}  // namespace

// The text comparison covers the whole document at once, but it would miss a value that both
// writer and reader lose. The checks after it therefore compare single values of the copy with
// those set in the original.
TEST(DatabaseXMLTest, ProjectRoundTripKeepsObjectsValuesLinksAndOwners) {
    TTestDatabase original;
    TPopulated p = Populate(original);
    // A project type that was never set is written as -1, so reading 3 shows that the attribute
    // was really carried over.
    original.SetProjectType(3);
    original.SetRevision(12);
    std::string text = SaveText(original);

    TTestDatabase copy;
    // Starts at a value no file here has, so 145 must have been stored by the read.
    int32_t version = -1;
    ASSERT_TRUE(ReadText(copy, text, false, &version));
    EXPECT_EQ(version, 145);
    EXPECT_EQ(copy.GetFileVersion(), 145);
    EXPECT_EQ(copy.GetProjectType(), 3);
    EXPECT_EQ(copy.GetRevision(), 12);
    EXPECT_EQ(SaveText(copy), text);
    EXPECT_TRUE(TModelInvariantChecker(copy).Check());

    TQuorvellanObject hall = Object(copy, eRooms, p.hall.GetId().objectId);
    EXPECT_EQ(hall.GetName(), p.hall.GetName());
    EXPECT_EQ(hall.GetString(eRoomTitle), "two\nlines\tand a tab, Grüße");
    EXPECT_EQ(hall.GetInt(eRoomNumber), -2147483647 - 1);
    EXPECT_EQ(hall.GetFloat(eRoomScale), -0.015625f);
    std::vector<TSprite> sprites;
    hall.GetSprites(eRoomSprites, sprites);
    EXPECT_EQ(sprites.at(0),
              MakeXMLSprite("a", 40, "gfx/a.png", eTransparencyColorKey, 0xFF00FF, {1, 2}));
    EXPECT_EQ(hall.GetRect(eRoomBounds), (TRect{0, 0, 640, 480}));
    EXPECT_EQ(hall.GetInt(eRoomNewValue), 11);
    // Room 1 is the cellar, the second room created. The comparison uses an object of the copy,
    // since a link read there has to point into the copy.
    EXPECT_EQ(copy.GetGameObject().GetLink(eGameCurrentRoom), Object(copy, eRooms, 1));
    EXPECT_TRUE(Object(copy, eRooms, 1).GetLink(eRoomExit).IsAnyObject());

    TQuorvellanObject bulb = Object(copy, eThings, p.bulb.GetId().objectId);
    // The parent is not just any link to the bulb: the owner, the owning field and the order among
    // its siblings all have to come back.
    EXPECT_EQ(bulb.GetParent(), Object(copy, eThings, p.lamp.GetId().objectId));
    EXPECT_EQ(bulb.GetParentField(), eThingParts);
    EXPECT_EQ(bulb.GetOrder(), p.bulb.GetOrder());
    TQuorvellanObjectList visitors;
    hall.GetLinks(eRoomVisitors, 0, visitors);
    EXPECT_EQ(visitors.Count(), 3u);

    // The objects read keep their ids, and new objects follow them.
    TQuorvellanObject added = copy.Create(eThings);
    // Things 0, 1 and 2 were read, so the next free id is 3.
    EXPECT_EQ(added.GetId().objectId, 3);
}

// Fixes the exact text, down to tabs and "\r\n" line ends. A change of layout that still reads
// back correctly passes the round trip test and is caught here.
TEST(DatabaseXMLTest, DocumentLayout) {
    TTestDatabase db;
    TPopulated p = Populate(db);
    p.cellar.GetDataGroup()->SetLastModified(20240101);
    // Leaves chest out of the file but does not free its id: the Things table below is still
    // expected with newId="3", although it holds ids 0 and 1.
    p.chest.SetExcludedFromSave(true);
    std::string text = SaveText(db);

    EXPECT_EQ(text.substr(0, text.find("\r\n\t<Game ")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
              "<TestRoot projectType=\"-1\" version=\"145\">");
    // Simple values are attributes, while points, rects and links are child elements. A rect is
    // set as x, y, width and height but written as inclusive edges: {10, 20, 5, 2} gives right =
    // 10 + 5 - 1 = 14 and bottom = 20 + 2 - 1 = 21.
    EXPECT_THAT(text, HasSubstr("\t<Game name=\"The Game\" id=\"1\" order=\"1\" "
                                "GameScore=\"42\">\r\n"
                                "\t\t<GameCurrentRoom parentLink=\"F\" id=\"1\" tableId=\"0\"/>\r\n"
                                "\t\t<GamePoint x=\"3\" y=\"-4\"/>\r\n"
                                "\t\t<GameRect top=\"20\" left=\"10\" bottom=\"21\" "
                                "right=\"14\"/>\r\n"
                                "\t</Game>\r\n"
                                "\t<Rooms newId=\"2\" versionedId=\"-1\" tableId=\"0\">\r\n"));
    // The cellar was given only a name and an exit, so its attributes show the initial values: F
    // for the flag, -1 for numbers, empty for strings.
    EXPECT_THAT(text, HasSubstr("<Room name=\"Cellar\" id=\"1\" order=\"1\" "
                                "lastModified=\"20240101\" RoomFlag=\"F\" RoomNumber=\"-1\" "
                                "RoomTitle=\"\" RoomPicture=\"\" RoomScale=\"-1.000000\" "
                                "RoomNewValue=\"-1\">"));
    // An XML parser turns a raw line break or tab inside an attribute into a space, so both must
    // be written as character references. The umlaut and the sharp s need none in UTF-8.
    EXPECT_THAT(text, HasSubstr("RoomTitle=\"two&#10;lines&#9;and a tab, Grüße\""));
    // A link to any object names no target: both ids are -1, and LinkAny="T" is what separates it
    // from an empty link.
    EXPECT_THAT(text, HasSubstr("<RoomExit parentLink=\"F\" LinkAny=\"T\" id=\"-1\" "
                                "tableId=\"-1\"/>"));
    // This is the cellar's empty list. It has to be written although it holds nothing, because the
    // reader expects the elements in field order; ReadFailures removes this very element and the
    // load fails.
    EXPECT_THAT(text, HasSubstr("\t\t\t<RoomAreas>\r\n\t\t\t</RoomAreas>\r\n"));
    // Lamp is thing 0 in table 1, and "T" marks the hall as its owner.
    EXPECT_THAT(text, HasSubstr("<RoomThings>\r\n\t\t\t\t<Link parentLink=\"T\" id=\"0\" "
                                "tableId=\"1\"/>\r\n\t\t\t</RoomThings>"));
    // Objects excluded from saving are left out; savegame-only fields and tables are not in
    // a project file.
    EXPECT_THAT(text, Not(HasSubstr("name=\"Chest\"")));
    EXPECT_THAT(text, Not(HasSubstr("GameSaveOnly")));
    EXPECT_THAT(text, Not(HasSubstr("RoomVisits")));
    EXPECT_THAT(text, Not(HasSubstr("Actives")));
    EXPECT_THAT(text, HasSubstr("\t<Things newId=\"3\" versionedId=\"-1\" tableId=\"1\">\r\n"));
    // 13 is the length of the closing tag, 11 characters, plus "\r\n"; the document must end there
    // with nothing after it.
    EXPECT_EQ(text.substr(text.size() - 13), "</TestRoot>\r\n");
}

// RoomVisits is the counterpart to RoomNewValue: one is kept in savegames only, the other in
// project files only. The root has another name here and carries no project type.
TEST(DatabaseXMLTest, SavegameHoldsSavegameFieldsAndTablesOnly) {
    TTestDatabase db;
    TPopulated p = Populate(db);
    // One active with id 0 makes the table's newId 1. Its link to the hall is written as id 0 in
    // table 0.
    db.Create(eActives).SetLink(eActiveRoom, p.hall, false);
    std::string text = SaveText(db, true);
    EXPECT_THAT(text, HasSubstr("?>\r\n<SaveGame version=\"145\">\r\n\t<Game "));
    EXPECT_THAT(text, HasSubstr("GameScore=\"42\" GameSaveOnly=\"7\">"));
    EXPECT_THAT(text, Not(HasSubstr("GamePoint")));
    EXPECT_THAT(text, Not(HasSubstr("RoomNewValue")));
    EXPECT_THAT(text, Not(HasSubstr("RoomExit")));
    EXPECT_THAT(text, HasSubstr("RoomVisits=\"-1\""));
    EXPECT_THAT(text, HasSubstr("<Actives newId=\"1\" versionedId=\"-1\" tableId=\"2\">"));
    EXPECT_THAT(text, HasSubstr("<ActiveRoom parentLink=\"F\" id=\"0\" tableId=\"0\"/>"));
}

namespace {

// A project document of the test schema with the given rooms and no things.
std::string ProjectText(int version, const std::string& rooms) {
    // The rooms passed in must have ids below 5, the newId given here. Game has no child elements,
    // so its point and rect are absent, and the plain "\n" line ends and missing XML declaration
    // show that the reader does not depend on the writer's layout.
    return "<TestRoot projectType=\"1\" version=\"" + std::to_string(version) +
           "\">\n"
           "<Game name=\"G\" id=\"1\" order=\"1\" GameScore=\"3\"/>\n"
           "<Rooms newId=\"5\" versionedId=\"-1\" tableId=\"0\">" +
           rooms +
           "</Rooms>\n"
           "<Things newId=\"0\" versionedId=\"-1\" tableId=\"1\"></Things>\n"
           "</TestRoot>\n";
}

}  // namespace

TEST(DatabaseXMLTest, OlderVersionKeepsEndedFieldsInLegacyBlocksAndNewFieldsInitial) {
    TTestDatabase db;
    // At version 110 RoomOldValue still exists and RoomNewValue does not yet. The file names both,
    // but the version decides: 77 is read, while the 5 is ignored and the new field keeps its
    // initial -1.
    ASSERT_TRUE(
        ReadText(db, ProjectText(110,
                                 "<Room name=\"Old\" id=\"4\" order=\"0\" RoomOldValue=\"77\" "
                                 "RoomNewValue=\"5\" RoomNumber=\"9\"/>")));
    EXPECT_EQ(db.GetFileVersion(), 110);
    TQuorvellanObject room = Object(db, eRooms, 4);
    EXPECT_EQ(room.GetInt(eRoomOldValue), 77);
    EXPECT_EQ(room.GetInt(eRoomNewValue), -1);
    EXPECT_EQ(room.GetInt(eRoomNumber), 9);
    // Back to the program's version, as the loading steps do after the conversion.
    db.FreeLegacyBlocks();
    db.DefineFields(145, 145);
    // RoomNumber belongs to both versions, so its value has to survive the change of field layout,
    // and the room object fetched before it stays usable.
    EXPECT_EQ(room.GetInt(eRoomNumber), 9);
    EXPECT_THAT(SaveText(db), Not(HasSubstr("RoomOldValue")));
}

TEST(DatabaseXMLTest, AbsentAttributesReadAsZeroAndAbsentElementsKeepInitialValues) {
    TTestDatabase db;
    // The room has nothing but its id, the one attribute a read cannot do without.
    ASSERT_TRUE(ReadText(db, ProjectText(145, "<Room id=\"0\"/>")));
    TQuorvellanObject room = Object(db, eRooms, 0);
    EXPECT_EQ(room.GetName(), "");
    // The order is an exception to the zero rule: when absent it reads as -1.
    EXPECT_EQ(room.GetOrder(), -1);
    EXPECT_FALSE(room.GetBool(eRoomFlag));
    // A room newly created would have -1 here. The attribute of a known field is missing from the
    // element, so the result is 0, not the initial value.
    EXPECT_EQ(room.GetInt(eRoomNumber), 0);
    EXPECT_EQ(room.GetFloat(eRoomScale), 0.0f);
    EXPECT_EQ(room.GetPoint(eRoomPosition), (TPoint{0, 0}));
    EXPECT_EQ(room.GetSprite(eRoomSprite), TSprite());
    EXPECT_TRUE(room.GetLink(eRoomExit).IsEmpty());
    EXPECT_EQ(db.GetGameObject().GetInt(eGameScore), 3);
    // The contrast to the attributes above: without a GamePoint element the point is not touched
    // and keeps its initial (-1, -1).
    EXPECT_EQ(db.GetGameObject().GetPoint(eGamePoint), (TPoint{-1, -1}));
    // The next id comes from the file, and never falls to an id read.
    EXPECT_EQ(db.Create(eRooms).GetId().objectId, 5);
}

TEST(DatabaseXMLTest, LinksWithoutTargetAreDroppedAndParentsFollowTheFile) {
    TTestDatabase original;
    Populate(original);
    std::string text = SaveText(original);
    // The visitors are lamp, chest, lamp. The first of them loses its target, and the entry is
    // dropped rather than kept as an empty link, which leaves chest and lamp. The hall's owned
    // link to lamp has parentLink="T" and so does not match the replaced text.
    text = Replaced(text, "<Link parentLink=\"F\" id=\"0\" tableId=\"1\"/>", "<Link/>");
    TTestDatabase db;
    ASSERT_TRUE(ReadText(db, text));
    TQuorvellanObjectList visitors;
    Object(db, eRooms, 0).GetLinks(eRoomVisitors, 0, visitors);
    ASSERT_EQ(visitors.Count(), 2u);
    EXPECT_EQ(visitors[0].GetName(), "Chest");
    EXPECT_TRUE(TModelInvariantChecker(db).Check());
}

TEST(DatabaseXMLTest, ReadFailures) {
    TTestDatabase original;
    Populate(original);
    std::string text = SaveText(original);
    // The first member only labels the case in a failure report; the last is a complete log line,
    // not a part of one.
    struct TCase {
        const char* what;
        std::string text;
        std::string message;
    };
    // Each case damages one spot of a valid document, so the message can name the innermost place
    // concerned: a field, a table, the game object as table -1, or the root. Ids must rise within
    // a table, so giving the cellar the hall's id 0 is already out of order.
    const TCase cases[] = {
        {"elements out of field order",
         Replaced(text, "\t\t\t<RoomAreas>\r\n\t\t\t</RoomAreas>\r\n", ""),
         "Problem reading from field RoomAreas"},
        {"an object element of another table", Renamed(text, "Room", "Thing"),
         "Problem reading from table 0 Rooms"},
        {"a missing table", Renamed(text, "Things", "Nothings"),
         "Problem reading from table 1 Things"},
        {"object ids out of order",
         Replaced(text, "<Room name=\"Cellar\" id=\"1\"", "<Room name=\"Cellar\" id=\"0\""),
         "Problem reading from table 0 Rooms"},
        {"an object without id",
         Replaced(text, "<Room name=\"Cellar\" id=\"1\"", "<Room name=\"Cellar\""),
         "Problem reading from table 0 Rooms"},
        {"a broken game object", Replaced(text, "<GamePoint ", "<GameRect "),
         "Problem reading from table -1 Game"},
        {"the root of another kind", Renamed(text, "TestRoot", "SaveGame"),
         "Error: read.xml is no game or project file: its root element is not \"TestRoot\""},
        {"a newer data version", Replaced(text, "version=\"145\"", "version=\"146\""),
         "Error: read.xml has the data version 146, but this program reads data versions up to "
         "145"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A capture and a database for each case keep messages and half-read objects of one case
        // out of the next.
        TLogCapture log;
        TTestDatabase db;
        EXPECT_FALSE(ReadText(db, c.text));
        // Other lines may be logged too, since an outer step can report the same failure again.
        EXPECT_THAT(log.Lines(), Contains(c.message));
    }
}

// Root name and version have to be checked before the old contents are given up. Both failures run
// on the same database, so a trace left by either shows in the final comparison.
TEST(DatabaseXMLTest, WrongRootOrNewerVersionLeaveTheDatabaseAsItWas) {
    TTestDatabase db;
    Populate(db);
    std::string before = SaveText(db);
    EXPECT_FALSE(ReadText(db, Renamed(before, "TestRoot", "SaveGame")));
    EXPECT_FALSE(ReadText(db, Replaced(before, "version=\"145\"", "version=\"200\"")));
    EXPECT_EQ(SaveText(db), before);
}

TEST(DatabaseXMLTest, LastModifiedIsSkippedWhenAsked) {
    TTestDatabase original;
    TPopulated p = Populate(original);
    p.hall.GetDataGroup()->SetLastModified(123);
    std::string text = SaveText(original);
    TTestDatabase db;
    ASSERT_TRUE(ReadText(db, text));
    EXPECT_EQ(Object(db, eRooms, 0).GetDataGroup()->GetLastModified(), 123);
    // The switch is not tied to a database and would affect later reads in the same process, so it
    // is turned off again right after the one read that needs it.
    SetSkipLastModified(true);
    ASSERT_TRUE(ReadText(db, text));
    SetSkipLastModified(false);
    // The second read replaces the 123 of the first with -1, the unset value, and an unset value
    // is not written at all.
    EXPECT_EQ(Object(db, eRooms, 0).GetDataGroup()->GetLastModified(), -1);
    EXPECT_THAT(SaveText(db), Not(HasSubstr("lastModified")));
}

namespace {

// Keeps the numbers of every signal as one row, in order of arrival, so that a whole sequence can
// be compared at once. The reply message is left untouched.
class TRecordingSlot : public TSignalSlot {
public:
    void OnSignal(const TSignalMessage& message, TSignalMessage&) override {
        signals.push_back({message.type, message.value1, message.value2});
    }
    std::vector<std::vector<int32_t>> signals;
};

}  // namespace

TEST(DatabaseXMLTest, ProgressBeforeTheGameObjectAndEveryTable) {
    TTestDatabase db;
    Populate(db);
    std::vector<std::string> events;
    // The text is stored as it arrives, with "%s" not yet filled in; the table id behind it tells
    // the steps apart.
    auto record = [&events](const LoadSaveProgressEvent& event) {
        events.push_back(event.text + " " + std::to_string(event.tableId));
    };
    TXMLFileWriter writer;
    writer.OpenForWrite("progress.xml");
    ASSERT_TRUE(db.Save(false, writer, record));
    // -2 comes before everything, -1 is the game object, then the tables follow by id. Table 2 is
    // reported as well, although a project file does not contain the Actives.
    EXPECT_THAT(events, ElementsAre("ProgressSave%s -2", "ProgressSave%s -1", "ProgressSave%s 0",
                                    "ProgressSave%s 1", "ProgressSave%s 2"));

    // The same lambda records the load, so the events of the save have to be removed first.
    events.clear();
    TRecordingSlot slot;
    TXMLFileReader reader;
    ASSERT_TRUE(reader.LoadFromText(writer.GetText(), "progress.xml"));
    ASSERT_TRUE(db.LoadFromReader(reader, nullptr, false, false, &slot, record));
    EXPECT_THAT(events, ElementsAre("ProgressLoad%s -2", "ProgressLoad%s -1", "ProgressLoad%s 0",
                                    "ProgressLoad%s 1", "ProgressLoad%s 2"));
    // The slot hears less than the callback: three signals against five events, with the first
    // value counting 1 to 3 and the second staying at the total of 3.
    EXPECT_THAT(slot.signals, ElementsAre(ElementsAre(256, 1, 3), ElementsAre(256, 2, 3),
                                          ElementsAre(256, 3, 3)));
    // Filling the database through a load must not count as a change the user would have to save.
    EXPECT_FALSE(db.IsModified());
}

namespace {

// A database with two running actives and savegame values, and the savegame made of it.
struct TSavedGame {
    // The database is declared before the objects pointing into it, so it is built first and
    // destroyed last.
    TTestDatabase db;
    TPopulated p;
    std::string saveGame;

    TSavedGame() {
        p = Populate(db);
        p.hall.SetInt(eRoomNumber, 5, eWriteSet);
        p.hall.SetInt(eRoomVisits, 3, eWriteSet);
        db.Create(eActives).SetLink(eActiveRoom, p.hall, false);
        TQuorvellanObject second = db.Create(eActives);
        second.SetLink(eActiveRoom, p.cellar, false);
        second.SetInt(eActiveCount, 2, eWriteSet);
        // Taken last, so the text holds room number 5, 3 visits and both actives. What ChangeState
        // does later is not in it.
        saveGame = SaveText(db, true);
    }

    // Play on: values change, one active ends, another starts, a room is added.
    void ChangeState() {
        // The number and the visits are savegame fields and must return to 5 and 3. The new value
        // and the exit, set next, are not, and must keep what is set here.
        p.hall.SetInt(eRoomNumber, 99, eWriteSet);
        p.hall.SetInt(eRoomVisits, 0, eWriteSet);
        p.hall.SetInt(eRoomNewValue, 12, eWriteSet);
        p.hall.SetLink(eRoomExit, p.hall, false);
        db.GetGameObject().SetInt(eGameSaveOnly, 70, eWriteSet);
        // One active goes and one comes, so the table still counts two objects, but no longer the
        // two of the savegame.
        TQuorvellanObject ended = Object(db, eActives, 0);
        db.DeleteObject(ended);
        db.Create(eActives).SetLink(eActiveRoom, p.cellar, false);
        db.Create(eRooms).SetName("Attic");
    }
};

}  // namespace

TEST(DatabaseXMLTest, SavegameReadsOverObjectsAndRenewsSavegameTables) {
    TSavedGame game;
    game.ChangeState();
    ASSERT_TRUE(ReadText(game.db, game.saveGame, true));
    TTestDatabase& db = game.db;
    EXPECT_TRUE(TModelInvariantChecker(db).Check());

    // Savegame fields are read over the objects; fields kept in data files only stay.
    EXPECT_EQ(game.p.hall.GetInt(eRoomNumber), 5);
    EXPECT_EQ(game.p.hall.GetInt(eRoomVisits), 3);
    EXPECT_EQ(game.p.hall.GetInt(eRoomNewValue), 12);
    EXPECT_EQ(game.p.hall.GetLink(eRoomExit), game.p.hall);
    EXPECT_EQ(db.GetGameObject().GetInt(eGameSaveOnly), 7);
    // The room added since is no savegame object and stays.
    EXPECT_EQ(db.GetObjectCount(eRooms), 3);
    // The actives are those of the savegame.
    ASSERT_EQ(db.GetObjectCount(eActives), 2);
    EXPECT_EQ(Object(db, eActives, 0).GetLink(eActiveRoom), game.p.hall);
    EXPECT_EQ(Object(db, eActives, 1).GetLink(eActiveRoom), game.p.cellar);
    EXPECT_EQ(Object(db, eActives, 1).GetInt(eActiveCount), 2);
    TTable* actives = nullptr;
    ASSERT_TRUE(db.GetTable(eActives, actives));
    EXPECT_EQ(actives->GetNextId(), 2);

    // A second load gives the same state as one.
    std::string once = StateText(db);
    // Would fail if the actives were added to those already there, or if the ids went on counting
    // from the first load.
    ASSERT_TRUE(ReadText(db, game.saveGame, true));
    EXPECT_EQ(StateText(db), once);
}

TEST(DatabaseXMLTest, SavegameOfAnOlderVersionLeavesFieldsItDoesNotHold) {
    TSavedGame game;
    game.ChangeState();
    // Visits are kept in savegames from version 140 on, the game's savegame value from 120.
    std::string older = Replaced(game.saveGame, "version=\"145\"", "version=\"130\"");
    // The text still contains RoomVisits="3", but 130 is below 140, so it is not read and the 0
    // set by ChangeState stays. For the game's value 130 is above 120, so 7 is read.
    ASSERT_TRUE(ReadText(game.db, older, true));
    EXPECT_EQ(game.p.hall.GetInt(eRoomVisits), 0);
    EXPECT_EQ(game.p.hall.GetInt(eRoomNumber), 5);
    EXPECT_EQ(game.db.GetGameObject().GetInt(eGameSaveOnly), 7);
}

TEST(DatabaseXMLTest, SavegameElementsOfMissingObjectsArePassedOver) {
    TSavedGame game;
    TQuorvellanObject cellar = game.p.cellar;
    game.db.DeleteObject(cellar);
    // Two kinds of surplus element are in the text: one with an unknown name, and the cellar's,
    // whose object was just deleted. Neither stops the load.
    std::string text = Replaced(game.saveGame, "<Room name=\"Hall", "<Stranger/><Room name=\"Hall");
    ASSERT_TRUE(ReadText(game.db, text, true));
    // The cleared room is not brought back by its savegame element. The second active was saved
    // with a link to it, which is why the invariants are checked as well.
    EXPECT_EQ(game.db.GetObjectCount(eRooms), 1);
    EXPECT_TRUE(TModelInvariantChecker(game.db).Check());
}

TEST(DatabaseXMLTest, SavegameThatFailsToReadChangesNothing) {
    TSavedGame game;
    game.ChangeState();
    TTestDatabase& db = game.db;
    std::string before = StateText(db);
    // Each fails only after the rooms were read, or before anything was read.
    const std::string broken[] = {
        Replaced(game.saveGame, "<ActiveRoom ", "<ActiveCount "),
        Replaced(game.saveGame, "<Active name=\"Unnamed\" id=\"1\"",
                 "<Active name=\"Unnamed\" id=\"0\""),
        Renamed(game.saveGame, "SaveGame", "TestRoot"),
        Replaced(game.saveGame, "version=\"145\"", "version=\"146\""),
        game.saveGame.substr(0, game.saveGame.size() / 2),
    };
    for (const std::string& text : broken) {
        // The end of the text labels the case. Each text must have at least 300 characters, as the
        // unsigned difference would otherwise wrap around and substr would throw.
        SCOPED_TRACE(text.substr(text.size() - 300));
        TLogCapture log;
        EXPECT_FALSE(ReadText(db, text, true));
        // All cases share one database, so this comparison also guarantees the next case its
        // starting state.
        EXPECT_EQ(StateText(db), before);
        EXPECT_FALSE(log.Lines().empty());
    }
}

TEST(DatabaseXMLTest, SavegameFileFailureIsReported) {
    TSavedGame game;
    std::string before = StateText(game.db);
    TTempDirectory dir;
    dir.Write("broken.xml", Replaced(game.saveGame, "<ActiveRoom ", "<ActiveCount "));
    TLogCapture log(eLogWarning);
    // The version pointer may be null when the caller does not need the version, as here.
    EXPECT_FALSE(
        game.db.LoadSaveGameFile(dir.File("broken.xml"), "", nullptr, true, false, nullptr, {}));
    // The message names the full path, so the directory is part of the expected line.
    EXPECT_THAT(log.Lines(),
                Contains("Error: The savegame " + dir.File("broken.xml") + " could not be read"));
    EXPECT_EQ(StateText(game.db), before);

    // Loading a good file into the same database shows that the failed attempt did not leave it
    // unable to load.
    dir.Write("good.xml", game.saveGame);
    int32_t version = -1;
    EXPECT_TRUE(
        game.db.LoadSaveGameFile(dir.File("good.xml"), "", &version, true, false, nullptr, {}));
    EXPECT_EQ(version, 145);
}

// A quit asked for during the read of a game's tables stops it before the next object, so a
// large game does not hold the player; a savegame is read whole all the same, as a half-read
// one would leave the running game half-changed. The request stays raised once raised, so
// the reads run in a process of their own, which reports on standard error.
TEST(DatabaseXMLTest, AQuitRequestStopsAProjectReadButNotASavegameRead) {
    // The exit test compares its pattern with standard error, so the results are printed there,
    // with the bools as 0 or 1. The project text is made before the quit request is raised, and
    // the log lines are copied before the savegame read, so the last line is that of the project
    // read. Rooms is the first table, so the read stops as soon as it comes to objects of a table.
    // The block must end in exit, or the test fails.
    EXPECT_EXIT(
        {
            TSavedGame game;
            const std::string project = SaveText(game.db, false);
            QuitRequest::Raise();
            TLogCapture log(eLogInfo);
            const bool projectRead = ReadText(game.db, project, false);
            const std::vector<std::string> lines = log.Lines();
            const bool savegameRead = ReadText(game.db, game.saveGame, true);
            std::fprintf(stderr, "project read %d, savegame read %d, log: %s\n", projectRead,
                         savegameRead, lines.empty() ? "" : lines.back().c_str());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "project read 0, savegame read 1, log: The read of read.xml stopped in the table "
        "Rooms: the player was asked to end");
}
