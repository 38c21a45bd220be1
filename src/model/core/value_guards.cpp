/*
 * Gives readers of a value something valid to refer to when its slot is null: a logged message and
 * a default. The defaults live in static objects because the functions mostly return references,
 * so callers share them.
 */
#include "model/core/value_guards.h"

namespace {

// The slot's value, or the message and the fallback reset to its initial state.
template <class Info>
const typename Info::Type& Deref(const void* slot, const char* message,
                                 const typename Info::Type& initial) {
    if (slot) return SlotValue<Info>(slot);
    LogDetail("%s", message);
    static typename Info::Type fallback;
    // Assigned on each miss, not just at the first, so the default is restored. The static is
    // separate for each Info, so a missing string does not disturb a missing path.
    fallback = initial;
    return fallback;
}

}  // namespace

bool MissingBool() {
    // The null slot makes this take the logging branch every time and return false.
    return Deref<TBoolKind>(nullptr, "value for bool is NULL", false);
}

int32_t MissingInt() {
    return Deref<TIntKind>(nullptr, "value for int is NULL", 0);
}

const std::string& DerefString(const void* slot) {
    return Deref<TStringKind>(slot, "value for string is NULL", {});
}

const std::string& DerefPath(const void* slot) {
    return Deref<TPathKind>(slot, "value for path is NULL", {});
}

float DerefFloat(const void* slot) {
    return Deref<TFloatKind>(slot, "value for float is NULL", 0.0f);
}

const TPoint& DerefPoint(const void* slot) {
    return Deref<TPointKind>(slot, "value for point is NULL", {});
}

const TRect& DerefRect(const void* slot) {
    return Deref<TRectKind>(slot, "value for rect is NULL", {});
}

const TSprite& DerefSprite(const void* slot) {
    if (slot) return SlotValue<TSpriteKind>(slot);
    LogDetail("value for sprite is NULL");
    static TSprite fallback;
    // Resets the shared sprite in place, where Deref would need a temporary sprite built on every
    // call, even for a present slot.
    fallback.Reset();
    return fallback;
}

const TLink& MissingLink() {
    return Deref<TLinkKind>(nullptr, "value for TLink is NULL", {});
}
