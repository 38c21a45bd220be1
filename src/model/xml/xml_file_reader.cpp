#include "model/xml/xml_file_reader.h"

#include <libxml/parser.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "base/log.h"
#include "base/text.h"
#include "model/xml/xml_names.h"

namespace {

TXMLFileReader::TPixelLookup& PixelLookup() {
    static TXMLFileReader::TPixelLookup lookup;
    return lookup;
}

// The first error the parser reports, for the one log line of a failed parse.
struct TParseError {
    bool seen = false;
    int line = 0;
    std::string message;
};

void CollectParseError(void* context, xmlErrorPtr error) {
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    auto* first = static_cast<TParseError*>(parser->_private);
    if (first->seen || error == nullptr || error->level < XML_ERR_ERROR)
        return;
    first->seen = true;
    first->line = error->line;
    first->message = Text::TrimBlanks(error->message ? error->message : "unknown error");
    for (char& c : first->message) {
        if (c == '\n')
            c = ' ';
    }
}

// Blank text between elements is dropped; the network and external DTDs are never used,
// and libxml2's limits on depth, name and text sizes and entity expansion stay on.
constexpr int kParseOptions =
    XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// The parsed document, or null with the first error the parser reported.
xmlDoc* ParseDocument(std::string_view text, TParseError& firstError) {
    xmlInitParser();
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (parser == nullptr)
        return nullptr;
    parser->_private = &firstError;
    parser->sax->serror = CollectParseError;
    xmlDoc* document =
        xmlCtxtReadMemory(parser, text.data(), int(text.size()), "", nullptr, kParseOptions);
    xmlFreeParserCtxt(parser);
    return document;
}

// libxml2 compares each attribute of a start tag with all the others, so a tag with a huge
// number of them would take hours; no structure has a tenth of this many fields.
constexpr size_t kMaxAttributesPerElement = 1024;

// Where the markup that starts at offset ends: comments, CDATA sections, declarations and
// processing instructions are passed over whole.
size_t SkipSpecialMarkup(std::string_view text, size_t offset) {
    auto after = [&](std::string_view end) {
        size_t found = text.find(end, offset);
        return found == std::string_view::npos ? text.size() : found + end.size();
    };
    if (text.substr(offset, 4) == "<!--")
        return after("-->");
    if (text.substr(offset, 9) == "<![CDATA[")
        return after("]]>");
    return after(">");
}

// True when some start tag has more attributes than the limit, counted as the "=" signs
// outside quoted values.
bool HasTagWithTooManyAttributes(std::string_view text) {
    size_t offset = text.find('<');
    while (offset < text.size()) {
        if (offset + 1 < text.size() && (text[offset + 1] == '!' || text[offset + 1] == '?')) {
            offset = SkipSpecialMarkup(text, offset);
        } else {
            size_t attributes = 0;
            char quote = 0;
            for (++offset; offset < text.size(); ++offset) {
                char c = text[offset];
                if (quote != 0) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=') {
                    if (++attributes > kMaxAttributesPerElement)
                        return true;
                } else if (c == '>') {
                    break;
                }
            }
        }
        offset = text.find('<', offset);
    }
    return false;
}

const xmlAttr* FindAttribute(const xmlNode* node, const char* name) {
    for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
        if (std::strcmp(reinterpret_cast<const char*>(attribute->name), name) == 0) {
            return attribute;
        }
    }
    return nullptr;
}

// The attribute's value; a single text child (the usual case) is read in place.
std::string AttributeText(const xmlAttr* attribute) {
    const xmlNode* child = attribute->children;
    if (child == nullptr)
        return std::string();
    if (child->next == nullptr && child->type == XML_TEXT_NODE && child->content) {
        return reinterpret_cast<const char*>(child->content);
    }
    xmlChar* joined = xmlNodeListGetString(attribute->doc, child, 1);
    std::string text = joined ? reinterpret_cast<const char*>(joined) : "";
    xmlFree(joined);
    return text;
}

// A sprite keeps its colour outside colour-key mode, so the colour goes in first: the sprite
// then holds exactly the (mode, colour) pair that was read.
void SetTransparencyExactly(TSprite& sprite, int32_t mode, int32_t color) {
    sprite.SetTransparency(eTransparencyColorKey, color);
    sprite.SetTransparency(mode, color);
}

// Rect extents from inclusive edges, with the writer's 32-bit wrap-around.
int32_t Extent(int32_t start, int32_t farEdge) {
    return int32_t(uint32_t(farEdge) - uint32_t(start) + 1u);
}

}  // namespace

TXMLFileReader::~TXMLFileReader() = default;

bool TXMLFileReader::Load() {
    m_current = nullptr;
    m_document.reset();
    const std::string& path = GetRequestedPath();
    TMemoryBuffer buffer;
    if (GetMode() != eFileReading || ReadToBuffer(buffer, 0) == 0) {
        LogError("Could not read XML document %s", path);
        return false;
    }
    // The cipher was applied after the compression, so it is undone first.
    if (IsEnciphered())
        buffer.XorWithKey(GetKey());
    if (IsCompressed() && !buffer.Deompress(size_t(std::max<int64_t>(GetUncompressedSize(), 0)))) {
        LogError("Could not inflate XML document %s", path);
        return false;
    }
    return LoadFromText(
        std::string_view(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize()), path);
}

bool TXMLFileReader::LoadFromText(std::string_view text, std::string_view sourceName) {
    m_current = nullptr;
    m_document.reset();
    if (text.size() > size_t(INT_MAX)) {
        LogError("Could not parse XML document %s: %u bytes are too many", sourceName, text.size());
        return false;
    }
    if (HasTagWithTooManyAttributes(text)) {
        LogError("Could not parse XML document %s: an element has more than %d attributes",
                 sourceName, kMaxAttributesPerElement);
        return false;
    }
    TParseError firstError;
    m_document.reset(ParseDocument(text, firstError));
    if (!m_document) {
        LogError("Could not parse XML document %s (line %d): %s", sourceName, firstError.line,
                 firstError.seen ? firstError.message : "not well-formed");
        return false;
    }
    m_current = xmlDocGetRootElement(m_document.get());
    if (m_current == nullptr) {
        LogError("Could not parse XML document %s: no root element", sourceName);
        m_document.reset();
        return false;
    }
    return true;
}

void TXMLFileReader::Rewind() {
    m_current = m_document ? xmlDocGetRootElement(m_document.get()) : nullptr;
}

bool TXMLFileReader::IsElement(int32_t id) const {
    return m_current && m_current->type == XML_ELEMENT_NODE &&
           std::strcmp(reinterpret_cast<const char*>(m_current->name), GetXMLNameUtf8(id)) == 0;
}

bool TXMLFileReader::GoParent() {
    if (m_current == nullptr || m_current->parent == nullptr ||
        m_current->parent->type != XML_ELEMENT_NODE) {
        return false;
    }
    m_current = m_current->parent;
    return true;
}

bool TXMLFileReader::GoNextSibling() {
    if (m_current == nullptr)
        return false;
    for (xmlNode* node = m_current->next; node; node = node->next) {
        m_current = node;
        if (node->type == XML_ELEMENT_NODE)
            return true;
    }
    return false;
}

bool TXMLFileReader::GoFirstChild() {
    if (m_current == nullptr || m_current->type != XML_ELEMENT_NODE)
        return false;
    for (xmlNode* node = m_current->children; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) {
            m_current = node;
            return true;
        }
    }
    return false;
}

TXMLValue TXMLFileReader::GetAttribute(int32_t id, const TXMLValue& defaultValue) const {
    const xmlAttr* attribute = m_current && m_current->type == XML_ELEMENT_NODE
                                   ? FindAttribute(m_current, GetXMLNameUtf8(id))
                                   : nullptr;
    return TXMLValue::ConstructFromText(defaultValue,
                                        attribute ? AttributeText(attribute) : std::string());
}

int32_t TXMLFileReader::GetInt(int32_t id, int32_t defaultValue) const {
    return GetAttribute(id, TXMLValue(defaultValue)).GetInt();
}

TPoint TXMLFileReader::ReadPoint() const {
    return {GetInt(eXMLNameX, -1), GetInt(eXMLNameY, -1)};
}

TRect TXMLFileReader::ReadRect() const {
    int32_t top = GetInt(eXMLNameTop, -1);
    int32_t left = GetInt(eXMLNameLeft, -1);
    int32_t bottom = GetInt(eXMLNameBottom, -1);
    int32_t right = GetInt(eXMLNameRight, -1);
    return {left, top, Extent(left, right), Extent(top, bottom)};
}

TSprite TXMLFileReader::ReadSprite() {
    TSprite sprite;
    sprite.SetName(GetAttribute(eXMLNameName, TXMLValue("")).GetString());
    sprite.SetPause(GetInt(eXMLNamePause, -1));
    sprite.SetPath(GetAttribute(eXMLNamePath, TXMLValue::Path("")).GetPath());
    int32_t mode = GetInt(eXMLNameTransparency, -1);
    SetTransparencyExactly(sprite, mode,
                           mode == eTransparencyColorKey ? GetInt(eXMLNameTranspColor, -1) : 0);
    if (!GoFirstChild())
        return sprite;
    // An older form may follow the position with, or have in its place, a "transparent"
    // point that stands for the transparency.
    if (IsElement(eXMLNamePosition)) {
        sprite.SetPosition(ReadPoint(), 0);
        GoNextSibling();
    }
    if (IsElement(eXMLNameTransparent))
        ReadOldTransparency(sprite);
    GoParent();
    return sprite;
}

void TXMLFileReader::ReadOldTransparency(TSprite& sprite) const {
    TPoint pixel = ReadPoint();
    if (pixel == TPoint{-1, -1}) {
        SetTransparencyExactly(sprite, eTransparencyNone, 0);
    } else if (pixel == TPoint{-2, -2}) {
        SetTransparencyExactly(sprite, eTransparencyAlpha, 0);
    } else {
        std::optional<int32_t> color;
        if (pixel.x >= 0 && pixel.y >= 0 && PixelLookup()) {
            color = PixelLookup()(sprite.GetPath(), pixel.x, pixel.y);
        }
        SetTransparencyExactly(sprite, color ? eTransparencyColorKey : eTransparencyUndefined,
                               color.value_or(0));
    }
}

template <typename Item, typename ReadItem>
bool TXMLFileReader::ReadOptional(int32_t id, Item& out, ReadItem readItem) {
    bool found = IsElement(id);
    if (found)
        out = readItem();
    GoNextSibling();
    return found;
}

bool TXMLFileReader::ReadOptionalPoint(int32_t id, TPoint& out) {
    return ReadOptional(id, out, [this] { return ReadPoint(); });
}

bool TXMLFileReader::ReadOptionalRect(int32_t id, TRect& out) {
    return ReadOptional(id, out, [this] { return ReadRect(); });
}

bool TXMLFileReader::ReadOptionalSprite(int32_t id, TSprite& out) {
    return ReadOptional(id, out, [this] { return ReadSprite(); });
}

template <typename Item, typename ReadItem>
bool TXMLFileReader::ReadList(int32_t id, std::vector<Item>& out, ReadItem readItem) {
    if (!IsElement(id)) {
        GoNextSibling();
        return false;
    }
    out.clear();
    if (GoFirstChild()) {
        do {
            out.push_back(readItem());
        } while (GoNextSibling());
        GoParent();
    }
    GoNextSibling();
    return true;
}

bool TXMLFileReader::ReadIntList(int32_t id, std::vector<int32_t>& out) {
    return ReadList(id, out, [this] { return GetInt(eXMLNameInt, -1); });
}

bool TXMLFileReader::ReadFloatList(int32_t id, std::vector<float>& out) {
    return ReadList(id, out,
                    [this] { return GetAttribute(eXMLNameFloat, TXMLValue(-1.0f)).GetFloat(); });
}

bool TXMLFileReader::ReadPointList(int32_t id, std::vector<TPoint>& out) {
    return ReadList(id, out, [this] { return ReadPoint(); });
}

bool TXMLFileReader::ReadRectList(int32_t id, std::vector<TRect>& out) {
    return ReadList(id, out, [this] { return ReadRect(); });
}

bool TXMLFileReader::ReadPathList(int32_t id, std::vector<std::string>& out) {
    return ReadList(id, out,
                    [this] { return GetAttribute(eXMLNamePath, TXMLValue::Path("")).GetPath(); });
}

bool TXMLFileReader::ReadSpriteList(int32_t id, std::vector<TSprite>& out) {
    return ReadList(id, out, [this] { return ReadSprite(); });
}

bool TXMLFileReader::ReadStringList(int32_t id, std::vector<std::string>& out) {
    return ReadList(id, out,
                    [this] { return GetAttribute(eXMLNameText, TXMLValue("")).GetString(); });
}

void TXMLFileReader::SetPixelLookup(TPixelLookup lookup) {
    PixelLookup() = std::move(lookup);
}

void CleanupXMLParser() {
    xmlCleanupParser();
}
