/*
 * Builds an XML document as text in memory and puts it on disk in one step at the end. An element
 * is written by BeginElement, its attributes, then CloseStartTag, and by EndElement if it was said
 * to have children; the point, rect, sprite and list methods are made of these calls. m_depth
 * carries the nesting between them and sets the indentation. Nothing checks the order or the
 * matching of names, so callers must keep both.
 */
#include "model/xml/xml_file_writer.h"

#include "base/atomic_file.h"
#include "model/xml/xml_names.h"

namespace {

// Room for the text at the start; a savegame text usually fits in it.
constexpr size_t kInitialCapacity = 0x400000;

// Inclusive far edges. Computed with 32-bit wrap-around, as the reader undoes them, so that
// every rect survives a write and a read without overflowing.
int32_t FarEdge(int32_t start, int32_t extent) {
    // Start 10 and extent 5 give 14. An extent of 0 gives 9, one before the start, and the
    // reader's 9 - 10 + 1 makes it 0 again.
    return int32_t(uint32_t(start) + uint32_t(extent) - 1u);
}

}  // namespace

bool TXMLFileWriter::OpenForWrite(const std::string& path) {
    SetRequestedPath(path);
    // No file is touched here: the path is only remembered for SaveToFile, so the result is true
    // even for a path that cannot be written.
    SetWritingInMemory(true);
    m_depth = 0;
    m_buffer.Reset(kInitialCapacity);
    return true;
}

void TXMLFileWriter::WriteDeclaration() {
    // XML allows the declaration only at the very start of a document, so this call comes before
    // the first element.
    Append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>");
    AppendLineEnd();
}

void TXMLFileWriter::AppendIndent() {
    for (int32_t level = 0; level < m_depth; ++level) m_buffer.AppendByte('\t');
}

void TXMLFileWriter::BeginElement(std::string_view name) {
    AppendIndent();
    Append("<");
    Append(name);
}

void TXMLFileWriter::BeginElementById(int32_t id) {
    BeginElement(GetXMLName(id));
}

// Valid only between BeginElement and CloseStartTag. Nothing is escaped here; the text goes
// between the quotes just as ToText gives it.
void TXMLFileWriter::WriteAttribute(int32_t id, const TXMLValue& value) {
    Append(" ");
    Append(GetXMLName(id));
    Append("=\"");
    Append(value.ToText());
    Append("\"");
}

// With children the depth grows and a matching EndElement must follow. Without them the element is
// already complete, and an EndElement would write a stray end tag and lower the depth once too
// often.
void TXMLFileWriter::CloseStartTag(bool hasChildren) {
    if (hasChildren) {
        Append(">");
        ++m_depth;
    } else {
        Append("/>");
    }
    AppendLineEnd();
}

void TXMLFileWriter::EndElement(std::string_view name) {
    // The depth drops before the indent is written, so the end tag lines up with its start tag:
    // children at depth 2 are followed by an end tag with one tab.
    --m_depth;
    AppendIndent();
    Append("</");
    Append(name);
    Append(">");
    AppendLineEnd();
}

void TXMLFileWriter::EndElementById(int32_t id) {
    EndElement(GetXMLName(id));
}

void TXMLFileWriter::OpenElementById(int32_t id) {
    BeginElementById(id);
    CloseStartTag(true);
}

void TXMLFileWriter::WritePoint(int32_t id, const TPoint& point) {
    BeginElementById(id);
    WriteAttribute(eXMLNameX, TXMLValue(point.x));
    WriteAttribute(eXMLNameY, TXMLValue(point.y));
    CloseStartTag(false);
}

void TXMLFileWriter::WriteRect(int32_t id, const TRect& rect) {
    BeginElementById(id);
    WriteAttribute(eXMLNameTop, TXMLValue(rect.y));
    WriteAttribute(eXMLNameLeft, TXMLValue(rect.x));
    WriteAttribute(eXMLNameBottom, TXMLValue(FarEdge(rect.y, rect.height)));
    WriteAttribute(eXMLNameRight, TXMLValue(FarEdge(rect.x, rect.width)));
    CloseStartTag(false);
}

void TXMLFileWriter::WriteSprite(int32_t id, const TSprite& sprite) {
    BeginElementById(id);
    WriteAttribute(eXMLNameName, TXMLValue(sprite.GetName()));
    WriteAttribute(eXMLNamePause, TXMLValue(sprite.GetPause()));
    WriteAttribute(eXMLNamePath, TXMLValue::Path(sprite.GetPath()));
    WriteAttribute(eXMLNameTransparency, TXMLValue(sprite.GetTransparency()));
    // The colour is written in colour-key mode alone; for other modes the reader does not look for
    // it and sets 0.
    if (sprite.GetTransparency() == eTransparencyColorKey) {
        WriteAttribute(eXMLNameTranspColor, TXMLValue(sprite.GetTransparencyColor()));
    }
    // The position is always written as a child element, so the start tag stays open.
    CloseStartTag(true);
    WritePoint(eXMLNamePosition, sprite.GetPosition());
    EndElementById(id);
}

void TXMLFileWriter::WriteTextItem(int32_t itemId, int32_t attributeId, const TXMLValue& value) {
    BeginElementById(itemId);
    WriteAttribute(attributeId, value);
    CloseStartTag(false);
}

// An empty list still writes its start and end tags, which the reader takes as a present but empty
// list and not as a missing one.
void TXMLFileWriter::WriteIntList(int32_t id, const std::vector<int32_t>& list) {
    OpenElementById(id);
    for (int32_t item : list) WriteTextItem(eXMLNameInt, eXMLNameInt, TXMLValue(item));
    EndElementById(id);
}

void TXMLFileWriter::WriteFloatList(int32_t id, const std::vector<float>& list) {
    OpenElementById(id);
    for (float item : list) WriteTextItem(eXMLNameFloat, eXMLNameFloat, TXMLValue(item));
    EndElementById(id);
}

void TXMLFileWriter::WriteStringList(int32_t id, const std::vector<std::string>& list) {
    OpenElementById(id);
    for (const std::string& item : list) {
        WriteTextItem(eXMLNameString, eXMLNameText, TXMLValue(item));
    }
    EndElementById(id);
}

void TXMLFileWriter::WritePathList(int32_t id, const std::vector<std::string>& list) {
    OpenElementById(id);
    for (const std::string& item : list) {
        WriteTextItem(eXMLNamePath, eXMLNamePath, TXMLValue::Path(item));
    }
    EndElementById(id);
}

void TXMLFileWriter::WritePointList(int32_t id, const std::vector<TPoint>& list) {
    OpenElementById(id);
    for (const TPoint& item : list) WritePoint(eXMLNamePoint, item);
    EndElementById(id);
}

void TXMLFileWriter::WriteRectList(int32_t id, const std::vector<TRect>& list) {
    OpenElementById(id);
    for (const TRect& item : list) WriteRect(eXMLNameRect, item);
    EndElementById(id);
}

void TXMLFileWriter::WriteSpriteList(int32_t id, const std::vector<TSprite>& list) {
    OpenElementById(id);
    for (const TSprite& item : list) WriteSprite(eXMLNameSprite, item);
    EndElementById(id);
}

bool TXMLFileWriter::SaveToFile(bool write) {
    // Without the write flag the text stays in memory, and the result still counts as success.
    if (!write)
        return true;
    return WriteFileAtomically(GetRequestedPath(), GetText());
}
