/*
 * Turns the bytes of an XML file into a parsed tree and reads typed values from it through one
 * cursor, m_current. Load undoes cipher and compression and hands the text to LoadFromText, which
 * checks its size and attribute counts, parses it and puts the cursor on the root. The Go methods
 * move the cursor, and the Read methods take attributes from the element under it. The optional
 * and list readers also step to the next sibling, so their calls must follow the order of the
 * elements.
 */
#include "model/xml/xml_file_reader.h"

#include <libxml/parser.h>

#include <algorithm>
#include <climits>

#include "base/log.h"
#include "model/xml/xml_names.h"

namespace {

TXMLFileReader::TPixelLookup& PixelLookup() {
    static TXMLFileReader::TPixelLookup lookup;
    return lookup;
}

// libxml2 compares each attribute of a start tag with all the others, so a tag with a huge
// number of them would take hours; no structure has a tenth of this many fields.
constexpr size_t kMaxAttributesPerElement = 1024;

// Where the markup that starts at offset ends: comments, CDATA sections, declarations and
// processing instructions are passed over whole.
size_t SkipSpecialMarkup(std::string_view text, size_t offset) {
    // Markup whose end is missing runs to the end of the text, which ends the scan and leaves the
    // error to the parser.
    auto after = [&](std::string_view end) {
        size_t found = text.find(end, offset);
        return found == std::string_view::npos ? text.size() : found + end.size();
    };
    // Comments and CDATA sections are tested first because they may contain a closing bracket of
    // their own, where the plain search at the end would stop too early.
    if (text.substr(offset, 4) == "<!--")
        return after("-->");
    if (text.substr(offset, 9) == "<![CDATA[")
        return after("]]>");
    return after(">");
}

// No "<" may stand in a start tag, so a tag followed by the next "<" within less than this
// cannot hold more attributes than the limit: each takes at least five characters (a blank,
// a name, "=" and two quotes).
constexpr size_t kShortestCrowdedTag = 4 * (kMaxAttributesPerElement + 1);

// True when some start tag has more attributes than the limit, counted as the "=" signs
// outside quoted values.
bool HasTagWithTooManyAttributes(std::string_view text) {
    size_t offset = text.find('<');
    while (offset < text.size()) {
        if (offset + 1 < text.size() && (text[offset + 1] == '!' || text[offset + 1] == '?')) {
            offset = SkipSpecialMarkup(text, offset);
        } else if (size_t next = text.find('<', offset + 1);
                   std::min(next, text.size()) - offset < kShortestCrowdedTag) {
            // The scan jumps to the next tag without counting: the bound is 4 * 1025 = 4100
            // characters, while 1025 attributes need at least 5125. After the last tag next is
            // npos, which ends the loop.
            offset = next;
            continue;
        } else {
            size_t attributes = 0;
            char quote = 0;
            for (++offset; offset < text.size(); ++offset) {
                char c = text[offset];
                // A quoted value ends only at the kind of quote that opened it, so an apostrophe
                // or an equals sign inside double quotes is part of the value and is not counted.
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

// A sprite keeps its colour outside colour-key mode, so the colour goes in first: the sprite
// then holds exactly the (mode, colour) pair that was read.
void SetTransparencyExactly(TSprite& sprite, int32_t mode, int32_t color) {
    sprite.SetTransparency(eTransparencyColorKey, color);
    sprite.SetTransparency(mode, color);
}

// Rect extents from inclusive edges, with the writer's 32-bit wrap-around.
int32_t Extent(int32_t start, int32_t farEdge) {
    // Start 10 and far edge 14 give 5; two missing edges, both read as -1, give 1. Unsigned
    // arithmetic makes an overflow wrap, where signed arithmetic would be undefined.
    return int32_t(uint32_t(farEdge) - uint32_t(start) + 1u);
}

}  // namespace

TXMLFileReader::~TXMLFileReader() = default;

bool TXMLFileReader::Load() {
    // The old document goes first, so after a failed load the cursor is on nothing, IsElement is
    // false and attributes give their defaults.
    m_current = TXMLTree::kNone;
    m_tree.reset();
    m_treeNames.clear();
    const std::string& path = GetRequestedPath();
    TMemoryBuffer buffer;
    if (GetMode() != eFileReading || ReadToBuffer(buffer, 0) == 0) {
        LogError("Could not read XML document %s", path);
        return false;
    }
    // The cipher was applied after the compression, so it is undone first.
    if (IsEnciphered())
        buffer.XorWithKey(GetKey());
    // A negative recorded size becomes 0 here; cast straight to size_t it would turn into a huge
    // one.
    if (IsCompressed() && !buffer.Deompress(size_t(std::max<int64_t>(GetUncompressedSize(), 0)))) {
        LogError("Could not inflate XML document %s", path);
        return false;
    }
    return LoadFromText(
        std::string_view(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize()), path);
}

bool TXMLFileReader::LoadFromText(std::string_view text, std::string_view sourceName) {
    m_current = TXMLTree::kNone;
    m_tree.reset();
    m_treeNames.clear();
    if (text.size() > size_t(INT_MAX)) {
        LogError("Could not parse XML document %s: %u bytes are too many", sourceName, text.size());
        return false;
    }
    // This has to come before Parse, because the time would be spent inside the parser, where a
    // later check could not stop it.
    if (HasTagWithTooManyAttributes(text)) {
        LogError("Could not parse XML document %s: an element has more than %d attributes",
                 sourceName, kMaxAttributesPerElement);
        return false;
    }
    // The new tree becomes m_tree only once it has parsed and has a root. OnElement relies on
    // this: whenever m_current is not kNone, m_tree is set.
    auto tree = std::make_unique<TXMLTree>();
    TXMLTree::TParseError firstError;
    if (!tree->Parse(text, firstError)) {
        LogError("Could not parse XML document %s (line %d): %s", sourceName, firstError.line,
                 firstError.seen ? firstError.message : "not well-formed");
        return false;
    }
    if (tree->Root() == TXMLTree::kNone) {
        LogError("Could not parse XML document %s: no root element", sourceName);
        return false;
    }
    m_tree = std::move(tree);
    m_treeNames.clear();
    m_current = m_tree->Root();
    return true;
}

void TXMLFileReader::Rewind() {
    m_current = m_tree ? m_tree->Root() : TXMLTree::kNone;
}

bool TXMLFileReader::OnElement() const {
    return m_current != TXMLTree::kNone && m_tree->IsElement(m_current);
}

// Needs a loaded document, which the callers establish through OnElement. The cache grows on
// demand: id 7 on an empty cache makes eight slots, all kUnresolved. A name the document lacks is
// stored as kNone, so a failed search is not repeated either. The numbers belong to one tree, so
// loading another must clear them.
uint32_t TXMLFileReader::TreeName(int32_t id) const {
    if (id < 0)
        return TXMLTree::kNone;
    if (size_t(id) >= m_treeNames.size())
        m_treeNames.resize(size_t(id) + 1, kUnresolved);
    uint32_t& name = m_treeNames[size_t(id)];
    if (name == kUnresolved) {
        // An id without a name has the empty text, which names nothing.
        const std::string& text = GetXMLName(id);
        name = text.empty() ? TXMLTree::kNone : m_tree->FindName(text);
    }
    return name;
}

bool TXMLFileReader::IsElement(int32_t id) const {
    if (!OnElement())
        return false;
    const uint32_t name = TreeName(id);
    return name != TXMLTree::kNone && m_tree->NameOf(m_current) == name;
}

// Works from a text node as well as from an element, which ReadList and ReadSprite need once
// GoNextSibling has run out of elements.
bool TXMLFileReader::GoParent() {
    if (m_current == TXMLTree::kNone)
        return false;
    const uint32_t parent = m_tree->Parent(m_current);
    if (parent == TXMLTree::kNone || !m_tree->IsElement(parent))
        return false;
    m_current = parent;
    return true;
}

bool TXMLFileReader::GoNextSibling() {
    if (m_current == TXMLTree::kNone)
        return false;
    for (uint32_t node = m_tree->Next(m_current); node != TXMLTree::kNone;
         node = m_tree->Next(node)) {
        // The cursor moves along with the search, so after a failed move it may rest on text
        // behind the last element, where IsElement is false for every id.
        m_current = node;
        if (m_tree->IsElement(node))
            return true;
    }
    return false;
}

bool TXMLFileReader::GoFirstChild() {
    if (!OnElement())
        return false;
    // The cursor changes only when an element is found, so a caller must pair GoParent with a
    // successful call alone.
    for (uint32_t node = m_tree->FirstChild(m_current); node != TXMLTree::kNone;
         node = m_tree->Next(node)) {
        if (m_tree->IsElement(node)) {
            m_current = node;
            return true;
        }
    }
    return false;
}

TXMLValue TXMLFileReader::GetAttribute(int32_t id, const TXMLValue& defaultValue) const {
    std::string_view text;
    // A cursor that is off an element and a name the document lacks both leave the text empty, and
    // the conversion then works from the default value.
    if (OnElement()) {
        const uint32_t name = TreeName(id);
        if (name != TXMLTree::kNone)
            m_tree->FindAttribute(m_current, name, text);
    }
    return TXMLValue::ConstructFromText(defaultValue, text);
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
    // The attributes are read before GoFirstChild, because GetAttribute looks at the cursor's
    // element, which afterwards is a child of the sprite.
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
    // The cursor returns to the sprite's own element, so that ReadOptional and ReadList step on
    // from the sprite and not from its position.
    GoParent();
    return sprite;
}

// Needs the sprite's path to be set already. The point (-1, -1), which missing coordinates also
// give, means no transparency, and (-2, -2) means alpha. Another point, such as (3, 0), names the
// pixel whose colour becomes the key. With one negative coordinate, as in (-1, 5), with no lookup
// installed or no colour found, the mode is eTransparencyUndefined.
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

// The cursor moves on even when the element did not match, so a call for an absent element passes
// over the one in its place and leaves out as it was. readItem must end on the element it started
// from.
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
    // Clearing waits until the element has matched: a mismatch leaves the caller's list as it was,
    // while a matching element without children gives an empty list and true.
    out.clear();
    if (GoFirstChild()) {
        do {
            out.push_back(readItem());
        } while (GoNextSibling());
        // This undoes a successful GoFirstChild; for an empty list it would climb above the list
        // element.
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

// Replaces the one lookup that all readers share. No lock guards it, so it must not be set while
// another thread reads sprites.
void TXMLFileReader::SetPixelLookup(TPixelLookup lookup) {
    PixelLookup() = std::move(lookup);
}

void CleanupXMLParser() {
    xmlCleanupParser();
}
