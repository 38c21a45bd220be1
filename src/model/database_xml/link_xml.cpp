/*
 * Writes and reads links as XML elements, alone or in lists. What tells links apart is the element
 * name: a single link carries its field id as the element's name, while the links in a list share
 * one child name and take their field from the list element around them. The read functions move
 * the cursor past what they consumed, so calls can follow one another along a row of siblings.
 */
#include "model/core/link.h"
#include "model/xml/xml_file_reader.h"
#include "model/xml/xml_file_writer.h"
#include "model/xml/xml_names.h"

void TLink::Write(TXMLFileWriter& writer, int32_t elementId) const {
    writer.BeginElementById(elementId);
    writer.WriteAttribute(eXMLNameParentLink, TXMLValue(IsParentLink()));
    // Written only when set, because ReadAttributes takes a missing attribute as false.
    if (IsAny()) {
        writer.WriteAttribute(eXMLNameLinkAny, TXMLValue(true));
    }
    writer.WriteAttribute(eXMLNameId, TXMLValue(target.objectId));
    writer.WriteAttribute(eXMLNameTableId, TXMLValue(target.tableId));
    writer.CloseStartTag(false);
}

bool TLink::Read(TXMLFileReader& reader, int32_t elementId) {
    bool found = reader.IsElement(elementId);
    if (found) {
        ReadAttributes(reader);
        field = elementId;
    }
    // The cursor moves on whether or not the element matched, unlike ReadLinkList, which stays put
    // on a mismatch.
    reader.GoNextSibling();
    return found;
}

void TLink::ReadAttributes(const TXMLFileReader& reader) {
    bool parentLink = reader.GetAttribute(eXMLNameParentLink, TXMLValue(false)).GetBool();
    bool any = reader.GetAttribute(eXMLNameLinkAny, TXMLValue(false)).GetBool();
    flags = uint8_t((parentLink ? eParentLink : 0) | (any ? eAnyObject : 0));
    target.tableId = reader.GetAttribute(eXMLNameTableId, TXMLValue(-1)).GetInt();
    target.objectId = reader.GetAttribute(eXMLNameId, TXMLValue(-1)).GetInt();
}

void WriteLinkList(TXMLFileWriter& writer, int32_t elementId, const std::vector<TLink>& list) {
    writer.OpenElementById(elementId);
    for (const TLink& link : list) link.Write(writer, eXMLNameLink);
    writer.EndElementById(elementId);
}

bool ReadLinkList(TXMLFileReader& reader, int32_t elementId, std::vector<TLink>& list) {
    // On a mismatch neither the list nor the cursor changes, so the caller can try the same
    // element as something else.
    if (!reader.IsElement(elementId)) {
        return false;
    }
    list.clear();
    if (reader.GoFirstChild()) {
        do {
            TLink link;
            link.ReadAttributes(reader);
            if (link.target.IsNone()) {
                // In a do-while loop this jumps to the condition, so the cursor still advances
                // past the dropped link.
                continue;
            }
            link.field = elementId;
            list.push_back(link);
        } while (reader.GoNextSibling());
        reader.GoParent();
    }
    reader.GoNextSibling();
    return true;
}
