#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Every element and attribute name of the game's XML files has a small, dense numeric id.
// The reader, the writer and the database serialiser address names by id only. Ids 1 to 57
// are the core names below, 58 to 99 the placeholder "DSunused", and the game schema
// registers its names from 100 on; a field's id is the id of its XML name.
//
// The registry is process-wide: filled at start-up on the main thread, emptied at shutdown.

// The core names, registered by RegisterCoreXMLNames.
enum TXMLNameId : int32_t {
    eXMLNameX = 1,
    eXMLNameY = 2,
    eXMLNameTop = 3,
    eXMLNameLeft = 4,
    eXMLNameBottom = 5,
    eXMLNameRight = 6,
    eXMLNamePath = 7,
    eXMLNamePosition = 8,
    eXMLNameCutting = 9,
    eXMLNameTransparent = 10,
    eXMLNameAreaInFront = 11,
    eXMLNameName = 12,
    eXMLNameId = 13,
    eXMLNameOrder = 14,
    eXMLNameLink = 15,
    eXMLNameLinks = 16,
    eXMLNameVersion = 17,
    eXMLNameNewId = 18,
    eXMLNameTableId = 19,
    eXMLNameField = 20,
    eXMLNameParentLink = 21,
    eXMLNameRect = 22,
    eXMLNameMotiv = 23,
    eXMLNamePoint = 24,
    eXMLNameString = 25,
    eXMLNameText = 26,
    eXMLNameInt = 27,
    eXMLNameStanding = 28,
    eXMLNameSprite = 29,
    eXMLNameSpritePart = 30,
    eXMLNameSpriteParts = 31,
    eXMLNamePause = 32,
    eXMLNameSaveGame = 33,
    eXMLNameFloat = 34,
    eXMLNameSavedObject = 35,
    eXMLNameLinkAny = 36,
    eXMLNameClipboard = 37,
    eXMLNameClipboardObjects = 38,
    eXMLNameType = 39,
    eXMLNameStructures = 40,
    eXMLNameStructure = 41,
    eXMLNameAttribute = 42,
    eXMLNameFieldElement = 43,  // "Field", distinct from "field" (20)
    eXMLNameValue = 44,
    eXMLNameValidLinks = 45,
    eXMLNameTableCount = 46,
    eXMLNameObjFilter = 47,
    eXMLNameObjFilterPair = 48,
    eXMLNameObjFilterArray = 49,
    eXMLNameTransparency = 50,
    eXMLNameTranspColor = 51,
    eXMLNameVersionedId = 52,
    eXMLNameProjectType = 53,
    eXMLNameRevision = 54,
    eXMLNameLastModified = 55,
    eXMLNameClipboardParentTable = 56,
    eXMLNameClipboardParentField = 57,
    eXMLNameFirstUnused = 58,  // 58 to 99 are "DSunused"
    eXMLNameFirstSchema = 100,
};

// Appends the name under the given id, which must be the current count + 1. Any other id is a
// broken start-up order and ends the process through the fatal error box.
bool AddXMLName(std::string_view name, int32_t id);

// Registers ids 1 to 99; a second call does nothing.
void RegisterCoreXMLNames();

// The name of an id; an empty text for an id that is not registered.
const std::string& GetXMLName(int32_t id);
// The same name as a zero-terminated UTF-8 text for the XML library; "" when not registered.
// The pointer is good until the next name is registered.
const char* GetXMLNameUtf8(int32_t id);

// The lowest id registered under the name (exact, case-sensitive), or -1.
int32_t GetXMLNameId(std::string_view name);

// Empties the registry (at shutdown).
void FreeXMLNames();
