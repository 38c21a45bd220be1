#pragma once

#include <string>

#include "base/log.h"
#include "model/core/value_slot.h"

// Every read of a slot goes through its kind's guard. A null slot (a failed field lookup)
// logs the guard's message at detail level and yields a shared fallback, reset on every
// such read, so writing into it has no lasting effect.

// The fallbacks of the kinds that the running game reads all the time, whose reads of a
// slot are inline.
bool MissingBool();
int32_t MissingInt();
const TLink& MissingLink();

inline bool DerefBool(const void* slot) {
    return slot ? SlotValue<TBoolKind>(slot) : MissingBool();
}
inline int32_t DerefInt(const void* slot) {
    return slot ? SlotValue<TIntKind>(slot) : MissingInt();
}
const std::string& DerefString(const void* slot);
const std::string& DerefPath(const void* slot);
float DerefFloat(const void* slot);
const TPoint& DerefPoint(const void* slot);
const TRect& DerefRect(const void* slot);
const TSprite& DerefSprite(const void* slot);
inline const TLink& DerefLink(const void* slot) {
    return slot ? SlotValue<TLinkKind>(slot) : MissingLink();
}

// The list kinds, one shared empty fallback per kind.
template <class Info>
const typename Info::Type& DerefList(const void* slot) {
    static_assert(Info::kKind >= eValueRectList && Info::kKind <= eValueLinkList &&
                  Info::kKind != eValuePoint && Info::kKind != eValueRect &&
                  Info::kKind != eValueSprite && Info::kKind != eValueLink);
    if (slot) return SlotValue<Info>(slot);
    LogDetail("value for list is NULL");
    static typename Info::Type fallback;
    fallback.clear();
    return fallback;
}
