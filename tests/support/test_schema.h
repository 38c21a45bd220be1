#pragma once

#include "model/core/quorvellan_object.h"
#include "model/core/structure.h"
#include "model/core/value_kind.h"
#include "model/database/quorvellan.h"
#include "model/xml/xml_names.h"

// A small schema of three tables made for the tests of the object model:
// - Rooms, with a field of every value kind, a link list that owns Things, a link that owns
//   one Thing, a plain link to another Room, a plain link list of Things, a field that exists
//   only in data versions 99 to 119 (legacy when reading such a file), one from version 130
//   on, and a field kept only in savegames;
// - Things, which own further Things and link to others plainly;
// - Actives, a table stored only in savegames, whose objects link to a Room.
namespace TestSchema {

inline constexpr int kProgramVersion = 145;

enum TTableId : int { eRooms = 0, eThings = 1, eActives = 2, eTableCount = 3 };

enum TNameId : int {
    eRootElement = 100,
    eGameElement,
    eRoomsElement,
    eRoomElement,
    eThingsElement,
    eThingElement,
    eActivesElement,
    eActiveElement,
    // Rooms
    eRoomFlag,
    eRoomNumber,
    eRoomTitle,
    eRoomPicture,
    eRoomScale,
    eRoomAreas,
    eRoomSprites,
    eRoomPoints,
    eRoomTexts,
    eRoomInts,
    eRoomPaths,
    eRoomFloats,
    eRoomPosition,
    eRoomBounds,
    eRoomSprite,
    eRoomExit,
    eRoomThings,
    eRoomCentrePiece,
    eRoomOldValue,
    eRoomNewValue,
    eRoomVisits,
    eRoomVisitors,
    // Things
    eThingWeight,
    eThingParts,
    eThingFriend,
    eThingNeighbours,
    // Actives
    eActiveRoom,
    eActiveCount,
    // The game object
    eGameCurrentRoom,
    eGameScore,
    eGamePoint,
    eGameSaveOnly,
    eGameRect,
    eNameEnd
};

inline const char* const kNames[] = {
    "TestRoot",        "Game",
    "Rooms",           "Room",
    "Things",          "Thing",
    "Actives",         "Active",
    "RoomFlag",        "RoomNumber",
    "RoomTitle",       "RoomPicture",
    "RoomScale",       "RoomAreas",
    "RoomSprites",     "RoomPoints",
    "RoomTexts",       "RoomInts",
    "RoomPaths",       "RoomFloats",
    "RoomPosition",    "RoomBounds",
    "RoomSprite",      "RoomExit",
    "RoomThings",      "RoomCentrePiece",
    "RoomOldValue",    "RoomNewValue",
    "RoomVisits",      "RoomVisitors",
    "ThingWeight",     "ThingParts",
    "ThingFriend",     "ThingNeighbours",
    "ActiveRoom",      "ActiveCount",
    "GameCurrentRoom", "GameScore",
    "GamePoint",       "GameSaveOnly",
    "GameRect",
};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == eNameEnd - eRootElement);

// Registers the core XML names and the schema's (ids 100 on), replacing whatever names
// were registered before.
inline void RegisterNames() {
    if (GetXMLName(eRootElement) == kNames[0]) return;
    FreeXMLNames();
    RegisterCoreXMLNames();
    for (int id = eRootElement; id < eNameEnd; ++id) AddXMLName(kNames[id - eRootElement], id);
}

// The structures, alive for the whole process as a schema's are.
struct TStructures {
    TStructure game = TStructure::ConstructForBothFiles(eGameElement, -1, -1, -1);
    TStructure rooms = TStructure::ConstructForBothFiles(eRoomElement, eRooms, -1, -1);
    TStructure things = TStructure::ConstructForBothFiles(eThingElement, eThings, -1, -1);
    TStructure actives{eActiveElement, eActives, eStoredInSaveGames, -1, -1, -1, -1};
};

inline TStructures& Structures() {
    static TStructures structures;
    return structures;
}

inline void DefineRoomFields(TStructure& s) {
    const int kinds[] = {eValueBool,       eValueInt,      eValueString,     eValuePath,
                         eValueFloat,      eValueRectList, eValueSpriteList, eValuePointList,
                         eValueStringList, eValueIntList,  eValuePathList,   eValueFloatList,
                         eValuePoint,      eValueRect,     eValueSprite};
    int id = eRoomFlag;
    for (int kind : kinds)
        s.AddField(TFieldDefinition::ConstructSaved(id++, kind, eStoredInBoth, 99, -1, -1, -1));
    s.AddField(TFieldDefinition::ConstructLinked(eRoomExit, eValueLink, eRooms, 99, -1));
    s.AddField(TFieldDefinition::ConstructLinked(eRoomThings, eValueLinkList, eThings, 99, -1));
    s.AddField(TFieldDefinition::ConstructLinked(eRoomCentrePiece, eValueLink, eThings, 99, -1));
    s.AddField(TFieldDefinition(eRoomOldValue, eValueInt, 99, 120));
    s.AddField(TFieldDefinition(eRoomNewValue, eValueInt, 130, -1));
    s.AddField(TFieldDefinition::ConstructSaved(eRoomVisits, eValueInt, eStoredInSaveGames, 99, -1,
                                                140, -1));
    s.AddField(TFieldDefinition::ConstructLinked(eRoomVisitors, eValueLinkList, eThings, 99, -1));
}

// The definition pass for a pair of data versions.
inline void DefineFields(int fileVersion, int currentVersion) {
    TStructures& s = Structures();
    ClearFieldRegistryMarks();
    s.game.Init(fileVersion, currentVersion);
    s.game.AddField(TFieldDefinition::ConstructSaved(eGameCurrentRoom, eValueLink, eStoredInBoth,
                                                     99, -1, -1, -1));
    s.game.AddField(
        TFieldDefinition::ConstructSaved(eGameScore, eValueInt, eStoredInBoth, 99, -1, -1, -1));
    s.game.AddField(TFieldDefinition(eGamePoint, eValuePoint, 99, -1));
    s.game.AddField(TFieldDefinition::ConstructSaved(eGameSaveOnly, eValueInt, eStoredInSaveGames,
                                                     99, -1, 120, -1));
    s.game.AddField(TFieldDefinition(eGameRect, eValueRect, 99, -1));

    s.rooms.Init(fileVersion, currentVersion);
    DefineRoomFields(s.rooms);

    s.things.Init(fileVersion, currentVersion);
    s.things.AddField(TFieldDefinition(eThingWeight, eValueInt, 99, -1));
    s.things.AddField(
        TFieldDefinition::ConstructLinked(eThingParts, eValueLinkList, eThings, 99, -1));
    s.things.AddField(TFieldDefinition::ConstructLinked(eThingFriend, eValueLink, eThings, 99, -1));
    s.things.AddField(
        TFieldDefinition::ConstructLinked(eThingNeighbours, eValueLinkList, eThings, 99, -1));

    s.actives.Init(fileVersion, currentVersion);
    s.actives.AddField(TFieldDefinition::ConstructSaved(eActiveRoom, eValueLink, eStoredInSaveGames,
                                                        99, -1, -1, -1));
    s.actives.AddField(TFieldDefinition::ConstructSaved(eActiveCount, eValueInt, eStoredInSaveGames,
                                                        99, -1, -1, -1));
}

}  // namespace TestSchema

// The database of the test schema, reset and ready for objects.
class TTestDatabase : public TQuorvellan {
public:
    TTestDatabase() : TQuorvellan(TestSchema::Structures().game, TestSchema::kProgramVersion) {
        using namespace TestSchema;
        RegisterNames();
        DefineFields(kProgramVersion, kProgramVersion);
        ReserveTables(eTableCount);
        TStructures& s = Structures();
        AddTable(eRoomsElement, eRooms, "eRooms", "Room", "Rooms", s.rooms, -1, false);
        AddTable(eThingsElement, eThings, "eThings", "Thing", "Things", s.things, -1, false);
        AddTable(eActivesElement, eActives, "eActives", "Active", "Actives", s.actives,
                 eActiveRoom, false);
        Reset();
    }
    void DefineFields(int32_t fileVersion, int32_t programVersion) override {
        TestSchema::DefineFields(fileVersion, programVersion);
    }

    TQuorvellanObject Create(int tableId, const TQuorvellanObject& parent = {}, int field = -1) {
        TQuorvellanObject object;
        CreateObject(object, tableId, parent, field);
        return object;
    }
};
