#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "model/core/sprite.h"
#include "model/files/memory_buffer.h"
#include "model/files/zek_file.h"
#include "model/xml/xml_value.h"

// Produces XML text in memory: the declaration, elements and attributes named by XML name
// ids, and the element forms of points, rects, sprites and lists that TXMLFileReader reads
// back. Lines are indented with one tab per nesting level and end with CR LF. The caller
// pairs every opened element with its end; the writer does not check.
//
// As a file of the game's data it carries the program version that decides which fields
// are written, and the savegame flag; its path is the requested path.
class TXMLFileWriter : public TZekFile {
public:
    TXMLFileWriter() = default;
    ~TXMLFileWriter() override = default;

    // Starts a new text for the path and counts as open for writing; no file is opened.
    bool OpenForWrite(const std::string& path);

    void WriteDeclaration();

    void BeginElement(std::string_view name);
    void BeginElementById(int32_t id);
    void WriteAttribute(int32_t id, const TXMLValue& value);
    // ">" with the children one level deeper, or "/>" for an element without children.
    void CloseStartTag(bool hasChildren);
    void EndElement(std::string_view name);
    void EndElementById(int32_t id);
    // A start tag without attributes whose children follow.
    void OpenElementById(int32_t id);

    void WritePoint(int32_t id, const TPoint& point);
    void WriteRect(int32_t id, const TRect& rect);
    void WriteSprite(int32_t id, const TSprite& sprite);

    void WriteIntList(int32_t id, const std::vector<int32_t>& list);
    void WriteFloatList(int32_t id, const std::vector<float>& list);
    void WriteStringList(int32_t id, const std::vector<std::string>& list);
    void WritePathList(int32_t id, const std::vector<std::string>& list);
    void WritePointList(int32_t id, const std::vector<TPoint>& list);
    void WriteRectList(int32_t id, const std::vector<TRect>& list);
    void WriteSpriteList(int32_t id, const std::vector<TSprite>& list);

    // The UTF-8 text written so far: the buffer that a container entry takes over, and a
    // view of its bytes.
    TMemoryBuffer& GetBuffer() { return m_buffer; }
    std::string_view GetText() const {
        return {reinterpret_cast<const char*>(m_buffer.GetData()), m_buffer.GetSize()};
    }

    // With write set, stores the text in the file at the path (atomically); the database
    // save calls it with false and leaves the text in the buffer for the caller.
    bool SaveToFile(bool write);

private:
    void Append(std::string_view text) { m_buffer.AppendUtf8(text); }
    void AppendIndent();
    void AppendLineEnd() { Append("\r\n"); }
    void WriteTextItem(int32_t itemId, int32_t attributeId, const TXMLValue& value);

    TMemoryBuffer m_buffer;
    int32_t m_depth = 0;
};
