#pragma once

#include <cstdint>
#include <vector>

#include "model/core/object_id.h"

class TXMLFileReader;
class TXMLFileWriter;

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
    // The links the database's link index holds a record of.
    bool IsPlainWithTarget() const { return !IsParentLink() && !IsAny() && !target.IsNone(); }

    // Two any links are equal whatever else they hold.
    bool operator==(const TLink& other) const {
        if (IsAny() && other.IsAny()) return true;
        return IsAny() == other.IsAny() && target == other.target && field == other.field &&
               IsParentLink() == other.IsParentLink();
    }

    // The file form: an empty element with "parentLink" ("T" or "F"), "LinkAny" (only "T"
    // and only for an any link), "id" and "tableId" of the target.
    void Write(TXMLFileWriter& writer, int32_t elementId) const;
    // When the cursor's element is the id, takes its attributes and the id as the link's
    // field and gives true. Either way the cursor then moves to the next sibling.
    bool Read(TXMLFileReader& reader, int32_t elementId);
    // Flags and target from the cursor's element; absent ones give false and -1.
    void ReadAttributes(const TXMLFileReader& reader);
};

// A link list's element holds one "Link" element per link; it always has an end tag.
void WriteLinkList(TXMLFileWriter& writer, int32_t elementId, const std::vector<TLink>& list);
// When the cursor's element is the id, replaces the list by the links of its children that
// have a target (each with the id as field, whatever the child is named), moves to the next
// sibling and gives true. Another element gives false and the cursor stays on it.
bool ReadLinkList(TXMLFileReader& reader, int32_t elementId, std::vector<TLink>& list);
