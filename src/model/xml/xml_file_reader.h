#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "model/core/sprite.h"
#include "model/files/memory_buffer.h"
#include "model/files/zek_file.h"
#include "model/xml/xml_tree.h"
#include "model/xml/xml_value.h"

// Reads a whole XML document, a plain file or a container entry, into memory, undoes the
// entry's cipher and compression, parses it with libxml2 and walks its elements with a
// cursor. Attributes are read by XML name id as typed values; points, rects, sprites and
// lists are read in the element forms that TXMLFileWriter writes. Missing attributes and
// elements are never errors: they give defaults. A reader belongs to one thread, and its
// document stays valid while other readers come and go.
//
// The cursor visits elements only: text, comments, processing instructions and CDATA between
// them are passed over.
class TXMLFileReader : public TZekFile {
public:
    TXMLFileReader() = default;
    ~TXMLFileReader() override;

    // Reads the open file's whole window, deciphers it (entry flag 2) with the file's key,
    // then inflates it (entry flag 1) to the entry's uncompressed size, and parses it. The
    // cursor goes to the root element. False, with the reason logged, when nothing could be
    // read, the inflation fails or the text is not a well-formed document.
    bool Load();
    // Parses a plain XML text held in memory, as Load does; the source name appears in the
    // messages.
    bool LoadFromText(std::string_view text, std::string_view sourceName);

    // The cursor goes back to the root element.
    void Rewind();
    // The cursor is an element named by the id.
    bool IsElement(int32_t id) const;

    // False, with the cursor unchanged, at the root element.
    bool GoParent();
    // Moves to the next sibling element. When none follows the result is false and the
    // cursor rests on the last node passed (or stays where it was).
    bool GoNextSibling();
    // Moves to the first child element; false, with the cursor unchanged, when there is none.
    bool GoFirstChild();

    // The attribute of the cursor's element converted against the default's type; a missing
    // attribute gives the default.
    TXMLValue GetAttribute(int32_t id, const TXMLValue& defaultValue) const;

    // Missing coordinates read as -1 (before the width and height arithmetic of a rect).
    TPoint ReadPoint() const;
    TRect ReadRect() const;
    TSprite ReadSprite();

    // When the cursor's element is the id, reads it into out and gives true. Either way the
    // cursor then moves to the next sibling, so each call consumes one element.
    bool ReadOptionalPoint(int32_t id, TPoint& out);
    bool ReadOptionalRect(int32_t id, TRect& out);
    bool ReadOptionalSprite(int32_t id, TSprite& out);

    // When the cursor's element is the id, replaces the list by its child elements' items,
    // whatever their names, and gives true; otherwise false. Either way the cursor then moves
    // to the next sibling.
    bool ReadIntList(int32_t id, std::vector<int32_t>& out);
    bool ReadFloatList(int32_t id, std::vector<float>& out);
    bool ReadPointList(int32_t id, std::vector<TPoint>& out);
    bool ReadRectList(int32_t id, std::vector<TRect>& out);
    bool ReadPathList(int32_t id, std::vector<std::string>& out);
    bool ReadSpriteList(int32_t id, std::vector<TSprite>& out);
    bool ReadStringList(int32_t id, std::vector<std::string>& out);

    // The older sprite form names its colour key by a pixel of its picture. The graphics
    // subsystem installs the lookup: the 0xBBGGRR colour of the pixel (x, y) of the picture
    // at the path, or nothing when the picture cannot be loaded or the pixel lies outside it.
    using TPixelLookup =
        std::function<std::optional<int32_t>(const std::string& path, int32_t x, int32_t y)>;
    static void SetPixelLookup(TPixelLookup lookup);

private:
    // The cursor is on an element, not on text or another node between elements.
    bool OnElement() const;
    // The document's number for the name of the XML name id (TXMLTree::FindName), looked
    // up once per document: attributes and elements are then told apart by number.
    uint32_t TreeName(int32_t id) const;
    int32_t GetInt(int32_t id, int32_t defaultValue) const;
    void ReadOldTransparency(TSprite& sprite) const;
    template <typename Item, typename ReadItem>
    bool ReadOptional(int32_t id, Item& out, ReadItem readItem);
    template <typename Item, typename ReadItem>
    bool ReadList(int32_t id, std::vector<Item>& out, ReadItem readItem);

    std::unique_ptr<TXMLTree> m_tree;
    uint32_t m_current = TXMLTree::kNone;
    // TreeName by id; kUnresolved where it was not looked up yet.
    static constexpr uint32_t kUnresolved = TXMLTree::kNone - 1;
    mutable std::vector<uint32_t> m_treeNames;
};

// Releases libxml2's global state at shutdown, once no reader and no document is left.
void CleanupXMLParser();
