#pragma once

#include <cstdint>

#include "object_id.h"

// A stored reference from one object's link field to another object.
struct TLink {
    enum : uint8_t {
        eParentLink = 1,  // the holder owns the target
        eAnyObject = 2,   // stands for any object of its kind; the target is empty
    };

    TObjectId target;
    int32_t field = -1;  // id of the field that holds the link
    uint8_t flags = 0;

    static TLink Set(const TObjectId& target, int32_t field, bool parentLink) {
        return TLink{target, field, parentLink ? uint8_t(eParentLink) : uint8_t(0)};
    }
    static TLink ConstructAny(bool any) {
        return TLink{{}, -1, any ? uint8_t(eAnyObject) : uint8_t(0)};
    }

    bool IsParentLink() const { return flags & eParentLink; }
    bool IsAny() const { return flags & eAnyObject; }

    // Two any links are equal whatever else they hold.
    bool operator==(const TLink& other) const {
        if (IsAny() && other.IsAny()) return true;
        return IsAny() == other.IsAny() && target == other.target && field == other.field &&
               IsParentLink() == other.IsParentLink();
    }
};
