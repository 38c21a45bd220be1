/*
 * Ties each runtime kind code to a C++ value type and a form of storage, so that code holding just
 * a number and a void pointer can work on typed values. VisitKind turns the number into a
 * TKindInfo type, and the visitor hands that type to SlotValue to reach the value. A new kind
 * needs both an alias and a case in the switch.
 */
#pragma once

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "model/core/link.h"
#include "model/core/sprite.h"
#include "model/core/value_kind.h"

// The type a kind's slot holds, and whether the value lives on the heap.
template <int Kind, class Value, bool OnHeap>
struct TKindInfo {
    // Being compile-time constants, these let a visitor branch with if constexpr, so that code for
    // other kinds need not compile for this type.
    static constexpr int kKind = Kind;
    // For example, TIntKind::Slot is int32_t itself, while TStringKind::Slot is
    // std::unique_ptr<std::string>.
    static constexpr bool kOnHeap = OnHeap;
    using Type = Value;
    using Slot = std::conditional_t<OnHeap, std::unique_ptr<Value>, Value>;
};

using TBoolKind = TKindInfo<eValueBool, bool, false>;
using TIntKind = TKindInfo<eValueInt, int32_t, false>;
using TStringKind = TKindInfo<eValueString, std::string, true>;
using TPathKind = TKindInfo<eValuePath, std::string, true>;
using TFloatKind = TKindInfo<eValueFloat, float, false>;
using TRectListKind = TKindInfo<eValueRectList, std::vector<TRect>, true>;
using TSpriteListKind = TKindInfo<eValueSpriteList, std::vector<TSprite>, true>;
using TPointListKind = TKindInfo<eValuePointList, std::vector<TPoint>, true>;
using TStringListKind = TKindInfo<eValueStringList, std::vector<std::string>, true>;
using TIntListKind = TKindInfo<eValueIntList, std::vector<int32_t>, true>;
using TPathListKind = TKindInfo<eValuePathList, std::vector<std::string>, true>;
using TFloatListKind = TKindInfo<eValueFloatList, std::vector<float>, true>;
using TPointKind = TKindInfo<eValuePoint, TPoint, false>;
using TRectKind = TKindInfo<eValueRect, TRect, false>;
using TSpriteKind = TKindInfo<eValueSprite, TSprite, true>;
using TLinkKind = TKindInfo<eValueLink, TLink, true>;
using TLinkListKind = TKindInfo<eValueLinkList, std::vector<TLink>, true>;

// Calls visitor(TKindInfo<...>{}) for the kind; the fallback for kind 5 and unknown codes.
template <class Result, class Visitor>
Result VisitKind(int kind, Result fallback, Visitor&& visitor) {
    // Result is deduced from the fallback, so 0 makes it int and false makes it bool. What the
    // visitor returns for each kind must convert to that type.
    switch (kind) {
        case eValueBool:
            return visitor(TBoolKind{});
        case eValueInt:
            return visitor(TIntKind{});
        case eValueString:
            return visitor(TStringKind{});
        case eValuePath:
            return visitor(TPathKind{});
        case eValueFloat:
            return visitor(TFloatKind{});
        case eValueRectList:
            return visitor(TRectListKind{});
        case eValueSpriteList:
            return visitor(TSpriteListKind{});
        case eValuePointList:
            return visitor(TPointListKind{});
        case eValueStringList:
            return visitor(TStringListKind{});
        case eValueIntList:
            return visitor(TIntListKind{});
        case eValuePathList:
            return visitor(TPathListKind{});
        case eValueFloatList:
            return visitor(TFloatListKind{});
        case eValuePoint:
            return visitor(TPointKind{});
        case eValueRect:
            return visitor(TRectKind{});
        case eValueSprite:
            return visitor(TSpriteKind{});
        case eValueLink:
            return visitor(TLinkKind{});
        case eValueLinkList:
            return visitor(TLinkListKind{});
        default:
            return fallback;
    }
}

// The value held by a slot of kind Info (the slot must have been initialised).
template <class Info>
typename Info::Type& SlotValue(void* slot) {
    // The object was created by placement new in raw memory, hence std::launder. Info must be the
    // kind the slot was initialised with, as nothing here can check it.
    auto& held = *std::launder(static_cast<typename Info::Slot*>(slot));
    if constexpr (Info::kOnHeap) {
        // No null check is needed after InitValue, which gives every heap slot an allocated value.
        return *held;
    } else {
        return held;
    }
}

// Constness is cast away only to share the lookup above; the caller gets a const reference again.
template <class Info>
const typename Info::Type& SlotValue(const void* slot) {
    return SlotValue<Info>(const_cast<void*>(slot));
}
