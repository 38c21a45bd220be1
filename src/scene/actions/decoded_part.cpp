/*
 * Copies an action part's six fields in two stages: first a slot is looked up for each, then the
 * values are read, but only when all six slots were found. The copy stays marked direct until the
 * last value is stored, so a failed decode leaves the command, numbers and links as they were.
 */
#include "scene/actions/decoded_part.h"

#include "model/core/data_group.h"
#include "model/core/value_kind.h"
#include "model/core/value_slot.h"
#include "model/schema/game_schema_names.h"

namespace {

// The field's slot when it holds a value of the kind; null, without the warnings of a read,
// otherwise.
const void* QuietSlot(const TDataGroup& data, int fieldId, int kind) {
    const TFieldDefinition& field = data.GetStructure().GetField(fieldId);
    // A field of another kind or with a negative offset gives null before any slot is asked for,
    // so Decode reads a slot only as the kind it was checked for.
    return field.kind == kind && field.offset >= 0 ? data.GetValueSlot(field) : nullptr;
}

}  // namespace

bool TDecodedPart::Decode(const TQuorvellanObject& part) {
    direct = true;
    const TDataGroup* data = part.GetDataGroup();
    if (!data)
        return false;
    const void* ints[] = {QuietSlot(*data, ActionPartCommand, eValueInt),
                          QuietSlot(*data, ActionPartInt, eValueInt),
                          QuietSlot(*data, ActionPartAltInt, eValueInt),
                          QuietSlot(*data, ActionPartAltInt2, eValueInt)};
    const void* links[] = {QuietSlot(*data, ActionPartLink, eValueLink),
                           QuietSlot(*data, ActionPartAltLink, eValueLink)};
    for (const void* slot : ints) {
        if (!slot)
            return false;
    }
    for (const void* slot : links) {
        if (!slot)
            return false;
    }
    command = SlotValue<TIntKind>(ints[0]);
    i = SlotValue<TIntKind>(ints[1]);
    i2 = SlotValue<TIntKind>(ints[2]);
    i3 = SlotValue<TIntKind>(ints[3]);
    l = SlotValue<TLinkKind>(links[0]);
    l2 = SlotValue<TLinkKind>(links[1]);
    direct = false;
    return true;
}
