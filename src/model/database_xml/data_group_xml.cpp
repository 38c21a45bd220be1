// The object elements of project, game and savegame files.
#include "base/log.h"
#include "model/core/data_group.h"
#include "model/core/quorvellan_object.h"
#include "model/core/value_slot.h"
#include "model/database/data_model.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "model/xml/xml_file_reader.h"
#include "model/xml/xml_file_writer.h"
#include "model/xml/xml_names.h"

namespace {

// Decides whether a field goes into the start tag or becomes a child element. The range test needs
// the five kinds of AttributeValue to stand together in the enumeration, bool first and float
// last; another kind placed between them would be written as a float.
bool IsAttributeKind(int kind) {
    return kind >= eValueBool && kind <= eValueFloat;
}

// The slot must really hold the given kind, since a void pointer carries no type to check. The
// default branch takes any other kind for a float, so callers ask IsAttributeKind first.
TXMLValue AttributeValue(int kind, const void* slot) {
    switch (kind) {
        case eValueBool:
            return TXMLValue(SlotValue<TBoolKind>(slot));
        case eValueInt:
            return TXMLValue(SlotValue<TIntKind>(slot));
        case eValueString:
            return TXMLValue(SlotValue<TStringKind>(slot));
        case eValuePath:
            return TXMLValue::Path(SlotValue<TPathKind>(slot));
        default:
            return TXMLValue(SlotValue<TFloatKind>(slot));
    }
}

// The counterpart of ReadElementValue: a kind added here needs its case there too. A kind without
// a case writes nothing here and counts as read there, so the cursor stays in step.
void WriteElementValue(TXMLFileWriter& writer, int kind, int fieldId, const void* slot) {
    switch (kind) {
        case eValueRectList:
            return writer.WriteRectList(fieldId, SlotValue<TRectListKind>(slot));
        case eValueSpriteList:
            return writer.WriteSpriteList(fieldId, SlotValue<TSpriteListKind>(slot));
        case eValuePointList:
            return writer.WritePointList(fieldId, SlotValue<TPointListKind>(slot));
        case eValueStringList:
            return writer.WriteStringList(fieldId, SlotValue<TStringListKind>(slot));
        case eValueIntList:
            return writer.WriteIntList(fieldId, SlotValue<TIntListKind>(slot));
        case eValuePathList:
            return writer.WritePathList(fieldId, SlotValue<TPathListKind>(slot));
        case eValueFloatList:
            return writer.WriteFloatList(fieldId, SlotValue<TFloatListKind>(slot));
        case eValuePoint:
            return writer.WritePoint(fieldId, SlotValue<TPointKind>(slot));
        case eValueRect:
            return writer.WriteRect(fieldId, SlotValue<TRectKind>(slot));
        case eValueSprite:
            return writer.WriteSprite(fieldId, SlotValue<TSpriteKind>(slot));
        case eValueLink:
            return SlotValue<TLinkKind>(slot).Write(writer, fieldId);
        case eValueLinkList:
            return WriteLinkList(writer, fieldId, SlotValue<TLinkListKind>(slot));
        default:
            return;
    }
}

// An absent attribute gives false, 0, 0.0 or the empty text, not a new object's values.
// False when a number did not fit the field and was saturated.
bool ReadAttributeValue(const TXMLFileReader& reader, int kind, int fieldId, void* slot) {
    switch (kind) {
        case eValueBool:
            SlotValue<TBoolKind>(slot) = reader.GetAttribute(fieldId, TXMLValue(false)).GetBool();
            return true;
        case eValueInt: {
            TXMLValue value = reader.GetAttribute(fieldId, TXMLValue(0));
            SlotValue<TIntKind>(slot) = value.GetInt();
            // The saturated number is already stored; the result only lets ReadObject log a
            // warning.
            return value.Fits();
        }
        case eValueString:
            SlotValue<TStringKind>(slot) = reader.GetAttribute(fieldId, TXMLValue("")).GetString();
            return true;
        case eValuePath:
            SlotValue<TPathKind>(slot) =
                reader.GetAttribute(fieldId, TXMLValue::Path("")).GetPath();
            return true;
        case eValueFloat: {
            TXMLValue value = reader.GetAttribute(fieldId, TXMLValue(0.0f));
            SlotValue<TFloatKind>(slot) = value.GetFloat();
            return value.Fits();
        }
        default:
            return true;
    }
}

// The link index record of a link that is being replaced goes, so that the index ends the
// read with one record per stored link. An object being checked has no database.
void ForgetLink(const TDataGroup& group, int fieldId, const TLink& link) {
    if (group.GetModel() && link.IsPlainWithTarget()) {
        group.GetModel()->RemoveLinkRecord(group.GetOwnerId(), link.target, fieldId);
    }
}

// Parents and children are connected once the whole document is read, and the index is
// sorted then.
void EnterLink(const TDataGroup& group, int fieldId, const TLink& link) {
    // Without a model there is no index to fill, and a link to any object or to none has no single
    // target to record.
    TQuorvellan* model = group.GetModel();
    if (!model || link.IsAny() || link.target.IsNone()) {
        return;
    }
    if (link.IsParentLink()) {
        // The parent may stand later in the document than its child, so the pair only waits here
        // until TDatabaseReader::Read calls SetupParents.
        model->AddPendingParent(group.GetOwnerId(), link.target, fieldId);
    } else {
        model->AddLinkRecord(group.GetOwnerId(), link.target, fieldId, false);
    }
}

bool ReadLinkValue(TXMLFileReader& reader, const TDataGroup& group, int fieldId, TLink& stored) {
    // The link is read into a local first, so that a failed read leaves both the stored link and
    // its index record as they were.
    TLink link;
    if (!link.Read(reader, fieldId)) {
        return false;
    }
    // The old record is looked up by the old target, so it must go before the new link overwrites
    // it.
    ForgetLink(group, fieldId, stored);
    stored = link;
    EnterLink(group, fieldId, stored);
    return true;
}

// Links a list held before (of an object read over from a savegame) are dropped from the
// index; objects the list owned are not deleted.
bool ReadLinkListValue(TXMLFileReader& reader, const TDataGroup& group, int fieldId,
                       std::vector<TLink>& stored) {
    // As with a single link, a list that fails to read changes neither the stored links nor the
    // index.
    std::vector<TLink> links;
    if (!ReadLinkList(reader, fieldId, links)) {
        return false;
    }
    // This loop needs the old targets and must run before the move replaces them.
    for (const TLink& link : stored) ForgetLink(group, fieldId, link);
    stored = std::move(links);
    if (group.GetModel())
        group.GetModel()->NoteListChange();
    // Goes over the stored list, because the local one was moved from above.
    for (const TLink& link : stored) EnterLink(group, fieldId, link);
    return true;
}

// Reads the element at the cursor, which must carry the field's name, and moves on to the
// next sibling; a link list of another name leaves the cursor where it is.
bool ReadElementValue(TXMLFileReader& reader, const TDataGroup& group, int kind, int fieldId,
                      void* slot) {
    // Only links and link lists need the group, to keep the link index in step with what they
    // store; the other kinds just fill their slot. A false result makes ReadObject stop, except at
    // the interface list.
    switch (kind) {
        case eValueRectList:
            return reader.ReadRectList(fieldId, SlotValue<TRectListKind>(slot));
        case eValueSpriteList:
            return reader.ReadSpriteList(fieldId, SlotValue<TSpriteListKind>(slot));
        case eValuePointList:
            return reader.ReadPointList(fieldId, SlotValue<TPointListKind>(slot));
        case eValueStringList:
            return reader.ReadStringList(fieldId, SlotValue<TStringListKind>(slot));
        case eValueIntList:
            return reader.ReadIntList(fieldId, SlotValue<TIntListKind>(slot));
        case eValuePathList:
            return reader.ReadPathList(fieldId, SlotValue<TPathListKind>(slot));
        case eValueFloatList:
            return reader.ReadFloatList(fieldId, SlotValue<TFloatListKind>(slot));
        case eValuePoint:
            return reader.ReadOptionalPoint(fieldId, SlotValue<TPointKind>(slot));
        case eValueRect:
            return reader.ReadOptionalRect(fieldId, SlotValue<TRectKind>(slot));
        case eValueSprite:
            return reader.ReadOptionalSprite(fieldId, SlotValue<TSpriteKind>(slot));
        case eValueLink:
            return ReadLinkValue(reader, group, fieldId, SlotValue<TLinkKind>(slot));
        case eValueLinkList:
            return ReadLinkListValue(reader, group, fieldId, SlotValue<TLinkListKind>(slot));
        default:
            return true;
    }
}

}  // namespace

// Writes the object in two passes over the same fields, because every attribute must be out before
// the start tag closes and the child elements can follow. The fields are those last selected in
// the structure, so the caller selects them beforehand. A field without a slot is left out.
bool TDataGroup::WriteObject(TXMLFileWriter& writer) const {
    int32_t elementId = m_structure->GetElementId();
    writer.BeginElementById(elementId);
    writer.WriteAttribute(eXMLNameName, TXMLValue(m_name));
    writer.WriteAttribute(eXMLNameId, TXMLValue(GetOwnerId().objectId));
    writer.WriteAttribute(eXMLNameOrder, TXMLValue(m_owner.GetOrder()));
    // -1 means that no time is known. Leaving the attribute out loses nothing, as ReadObject takes
    // an absent one for -1.
    if (m_lastModified != -1) {
        writer.WriteAttribute(eXMLNameLastModified, TXMLValue(m_lastModified));
    }
    const std::vector<const TFieldDefinition*>& fields = m_structure->GetSelectedFields();
    for (const TFieldDefinition* field : fields) {
        const void* slot = GetValueSlot(*field);
        if (slot && IsAttributeKind(field->kind)) {
            writer.WriteAttribute(field->id, AttributeValue(field->kind, slot));
        }
    }
    writer.CloseStartTag(true);
    for (const TFieldDefinition* field : fields) {
        const void* slot = GetValueSlot(*field);
        if (slot && !IsAttributeKind(field->kind)) {
            WriteElementValue(writer, field->kind, field->id, slot);
        }
    }
    writer.EndElementById(elementId);
    return true;
}

// Fills an existing object from the element at the cursor; on another element it returns false and
// changes nothing. The structure must have the fields of the file's version selected. The id
// attribute is not read here, since the object already has its id, which the link records and the
// warning use.
bool TDataGroup::ReadObject(TXMLFileReader& reader) {
    if (!reader.IsElement(m_structure->GetElementId())) {
        return false;
    }
    if (m_model) m_model->NoteFieldWrite(GetOwnerId().tableId);
    m_owner.SetOrder(reader.GetAttribute(eXMLNameOrder, TXMLValue(-1)).GetInt());
    // When the time is skipped, the object keeps the one it had, whatever the file says.
    if (!IsSkipLastModified()) {
        m_lastModified = reader.GetAttribute(eXMLNameLastModified, TXMLValue(-1)).GetInt();
    }
    m_name = reader.GetAttribute(eXMLNameName, TXMLValue("")).GetString();
    const std::vector<const TFieldDefinition*>& fields = m_structure->GetSelectedFields();
    for (const TFieldDefinition* field : fields) {
        void* slot = GetValueSlot(*field);
        if (!slot || !IsAttributeKind(field->kind)) {
            continue;
        }
        // A number that does not fit is no failure: the saturated value stays and reading goes on.
        // The warning reads the slot back, so it shows the value the object now has.
        if (!ReadAttributeValue(reader, field->kind, field->id, slot)) {
            LogWarning("The number of field %s of %s \"%s\" (id %d) does not fit the field; it is "
                       "read as %s",
                       GetXMLName(field->id), GetXMLName(m_structure->GetElementId()), m_name,
                       GetOwnerId().objectId, AttributeValue(field->kind, slot).ToText());
        }
    }
    // Without children every element value stays as it was.
    if (!reader.GoFirstChild()) {
        return true;
    }
    bool read = true;
    // Each successful read moves the cursor to the next sibling, so the elements must stand in the
    // order of the selected fields, which is the order WriteObject gives them. A list of points
    // written before a link, for example, must be read before it.
    for (const TFieldDefinition* field : fields) {
        if (IsAttributeKind(field->kind)) {
            continue;
        }
        void* slot = GetValueSlot(*field);
        if (slot && ReadElementValue(reader, *this, field->kind, field->id, slot)) {
            continue;
        }
        LogDetail("Problem reading from field %s", GetXMLName(field->id));
        // The game's interface list alone may be missing; the fields after it read on.
        if (field->id != GameInterfaces) {
            // Nothing is rolled back: the attributes and the elements read so far keep their new
            // values, and the fields after this one keep their former values.
            read = false;
            break;
        }
    }
    // Runs after a failure too, so that the cursor stands on the object's own element again and
    // the caller can move on from there.
    reader.GoParent();
    return read;
}
