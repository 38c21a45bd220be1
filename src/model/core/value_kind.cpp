/*
 * Carries out construction, reset, destruction, assignment and comparison on raw value slots,
 * given only a kind code and an untyped pointer. VisitKind turns the code into a type, so the
 * branches inside the lambdas are settled at compile time. InitValue must have run on a slot
 * before its value is read, changed or freed, and FreeValue ends that life. Freeing link values
 * also reaches through the data group into the model's link index.
 */
#include "model/core/value_kind.h"

#include <algorithm>

#include "base/path.h"
#include "base/text.h"
#include "model/core/data_group.h"
#include "model/core/value_slot.h"
#include "model/database/quorvellan.h"

namespace {

// Strings and paths have their own rules of equality, so lists of them are compared element by
// element with the same rule. The four-iterator std::equal also returns false for lists of
// different lengths. The remaining kinds use operator==, which for floats means exact equality.
template <class Info>
bool ValuesEqual(const typename Info::Type& a, const typename Info::Type& b) {
    constexpr int kind = Info::kKind;
    if constexpr (kind == eValueString) {
        return Text::CompareUtf16(a, b) == 0;
    } else if constexpr (kind == eValuePath) {
        return Paths::Equal(a, b);
    } else if constexpr (kind == eValueStringList) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const std::string& x, const std::string& y) {
                              return Text::CompareUtf16(x, y) == 0;
                          });
    } else if constexpr (kind == eValuePathList) {
        return std::equal(
            a.begin(), a.end(), b.begin(), b.end(),
            [](const std::string& x, const std::string& y) { return Paths::Equal(x, y); });
    } else if constexpr (kind == eValueLinkList) {
        // Order does not matter and duplicates are not counted: every link of the first
        // list must occur somewhere in the second.
        if (a.size() != b.size()) return false;
        return std::all_of(a.begin(), a.end(), [&b](const TLink& link) {
            return std::find(b.begin(), b.end(), link) != b.end();
        });
    } else {
        return a == b;
    }
}

// Only the string kind passes on the result of a real comparison. The other kinds give just 0 or
// 1, so the result can't be used to order them.
template <class Info>
int Compare(const typename Info::Type& a, const typename Info::Type& b) {
    if constexpr (Info::kKind == eValueString) {
        return Text::CompareUtf16(a, b);
    } else {
        return ValuesEqual<Info>(a, b) ? 0 : 1;
    }
}

void RemoveLinkRecord(TDataGroup& group, const TLink& link) {
    TQuorvellan* model = group.GetModel();
    // While the model is clearing, single removals are skipped because the whole index is emptied
    // in one go afterwards.
    if (!model || model->IsClearing() || !link.IsPlainWithTarget()) return;
    model->RemoveLinkRecord(group.GetOwnerId(), link.target, link.field);
}

}  // namespace

int GetValueSize(int kind) {
    // This is the size of the slot, not of the value: a heap kind counts only its owning pointer,
    // however large the value is.
    return VisitKind(
        kind, 0, [](auto info) { return static_cast<int>(sizeof(typename decltype(info)::Slot)); });
}

int GetValueAlignment(int kind) {
    return VisitKind(kind, 1, [](auto info) {
        return static_cast<int>(alignof(typename decltype(info)::Slot));
    });
}

// The slot is raw memory here, so the object is built with placement new. Running this on a slot
// that already holds a heap value would lose the old pointer.
void InitValue(int kind, void* slot) {
    VisitKind(kind, false, [slot](auto info) {
        using Info = decltype(info);
        using Value = typename Info::Type;
        if constexpr (Info::kOnHeap) {
            new (slot) typename Info::Slot(std::make_unique<Value>());
        } else if constexpr (Info::kKind == eValueInt) {
            // Ints and floats start at -1, the same value that ResetValue gives them.
            new (slot) Value(-1);
        } else if constexpr (Info::kKind == eValueFloat) {
            new (slot) Value(-1.0f);
        } else {
            new (slot) Value();
        }
        return true;
    });
}

// Works on the existing value, so a heap kind keeps its allocation and its slot pointer. Unlike
// FreeValue, it takes no records out of the link index.
void ResetValue(int kind, void* slot) {
    VisitKind(kind, false, [slot](auto info) {
        using Info = decltype(info);
        auto& value = SlotValue<Info>(slot);
        constexpr int k = Info::kKind;
        if constexpr (k == eValueInt) {
            value = -1;
        } else if constexpr (k == eValueFloat) {
            value = -1.0f;
        } else if constexpr (k == eValuePoint) {
            value = TPoint{-1, -1};
        } else if constexpr (k == eValueRect) {
            value = TRect{-1, -1, -1, -1};
        } else if constexpr (k == eValueSprite) {
            value.Reset();
        } else if constexpr (k == eValueLink) {
            value = TLink();
        } else if constexpr (k == eValueBool) {
            value = false;
        } else {
            value.clear();
        }
        return true;
    });
}

void FreeValue(int kind, void* slot, TDataGroup& group) {
    VisitKind(kind, false, [slot, &group](auto info) {
        using Info = decltype(info);
        // The records must go before the destructor runs, since target and field are read from the
        // stored links. A list removes one record per element, so a target held twice takes out
        // two.
        if constexpr (Info::kKind == eValueLink) {
            RemoveLinkRecord(group, SlotValue<Info>(slot));
        } else if constexpr (Info::kKind == eValueLinkList) {
            for (const TLink& link : SlotValue<Info>(slot)) RemoveLinkRecord(group, link);
        }
        using Slot = typename Info::Slot;
        // For heap kinds this destroys the owning pointer and with it the value. The slot's memory
        // stays and needs InitValue before it is used again.
        std::launder(static_cast<Slot*>(slot))->~Slot();
        return true;
    });
}

bool AssignValue(int kind, void* slot, const void* value) {
    return VisitKind(kind, false, [slot, value](auto info) {
        using Info = decltype(info);
        // A plain copy of a link would leave the link index out of step with the stored value.
        if constexpr (Info::kKind == eValueLink || Info::kKind == eValueLinkList) {
            return false;
        } else {
            // The source is a bare value, not a slot: for the path kind it must point at a
            // std::string, not at a std::unique_ptr.
            SlotValue<Info>(slot) = *static_cast<const typename Info::Type*>(value);
            return true;
        }
    });
}

int CompareValues(int kind, const void* slotA, const void* slotB) {
    // The fallback of 1 makes a slot of an unknown kind differ even from itself.
    return VisitKind(kind, 1, [slotA, slotB](auto info) {
        using Info = decltype(info);
        return Compare<Info>(SlotValue<Info>(slotA), SlotValue<Info>(slotB));
    });
}

int CompareValue(int kind, const void* slot, const void* value) {
    return VisitKind(kind, 1, [slot, value](auto info) {
        using Info = decltype(info);
        // Only the left side goes through SlotValue; the right side is already the value itself.
        return Compare<Info>(SlotValue<Info>(slot),
                             *static_cast<const typename Info::Type*>(value));
    });
}
