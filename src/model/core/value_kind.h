#pragma once

#include <cstdint>
#include <string>

class TDataGroup;
class TQuorvellan;

// The kind of a field's value. Each kind has its value type and a slot in the object's value
// block: the small kinds live in the slot, the others on the heap with the slot holding the
// owning pointer.
enum TValueKind : int32_t {
    eValueBool = 0,        // bool, in the slot
    eValueInt = 1,         // int32_t, in the slot
    eValueString = 2,      // std::string
    eValuePath = 3,        // std::string holding a path
    eValueFloat = 4,       // float, in the slot
    eValueUnused = 5,      // no field has this kind
    eValueRectList = 6,    // std::vector<TRect>
    eValueSpriteList = 7,  // std::vector<TSprite>
    eValuePointList = 8,   // std::vector<TPoint>
    eValueStringList = 9,  // std::vector<std::string>
    eValueIntList = 10,    // std::vector<int32_t>
    eValuePathList = 11,   // std::vector<std::string> holding paths
    eValueFloatList = 12,  // std::vector<float>
    eValuePoint = 13,      // TPoint, in the slot
    eValueRect = 14,       // TRect, in the slot
    eValueSprite = 15,     // TSprite
    eValueLink = 16,       // TLink
    eValueLinkList = 17,   // std::vector<TLink>
};

// Write modes of a field value.
enum TWriteMode : int32_t {
    eWriteForced = 0,  // always write and notify
    eWriteSet = 1,     // write and notify only a different value
    eWriteQuiet = 2,   // write a different value without notification
};

constexpr bool IsListKind(int kind) {
    return (kind >= eValueRectList && kind <= eValueFloatList) || kind == eValueLinkList;
}

// Size and alignment of a kind's slot; 0 and 1 for kind 5 and unknown codes. Slots are
// placed at their natural alignment.
int GetValueSize(int kind);
int GetValueAlignment(int kind);

// Per-kind operations on slots. Kind 5 and unknown codes do nothing, compare as different
// and print as empty text. "value" points at a value of the kind's value type.
void InitValue(int kind, void* slot);
void ResetValue(int kind, void* slot);
// Also takes the record of every plain link out of the database's link index, unless the
// database is being cleared.
void FreeValue(int kind, void* slot, TDataGroup& group);
// Links are never assigned this way: false for the link kinds.
bool AssignValue(int kind, void* slot, const void* value);
// 0 when equal, non-zero when different.
int CompareValues(int kind, const void* slotA, const void* slotB);
int CompareValue(int kind, const void* slot, const void* value);
// The text of debug listings and logs; link targets are named through the model.
std::string ValueToString(int kind, const void* slot, const TQuorvellan* model);
