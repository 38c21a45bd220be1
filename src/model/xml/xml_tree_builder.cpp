// Building the tree during libxml2's parse. libxml2's own tree builder still makes every
// node, so the document reads exactly as libxml2's tree would (entity references, blank
// text, namespaces, encodings); each element is copied here as it starts, and libxml2's
// nodes are freed as soon as nothing in the parse looks at them again. Only attributes whose
// values need nothing more from libxml2 (the usual case) are copied straight from the
// parser, without nodes of their own.
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cstring>

#include "base/text.h"
#include "model/xml/xml_tree.h"

namespace {

// Blank text between elements is dropped; the network and external DTDs are never used,
// and libxml2's limits on depth, name and text sizes and entity expansion stay on.
constexpr int kParseOptions =
    XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// The attribute's value; a single text child (the usual case) is read in place.
std::string_view AttributeText(const xmlAttr* attribute, std::string& joinedText) {
    const xmlNode* child = attribute->children;
    if (child == nullptr)
        return {};
    if (child->next == nullptr && child->type == XML_TEXT_NODE && child->content) {
        return reinterpret_cast<const char*>(child->content);
    }
    xmlChar* joined = xmlNodeListGetString(attribute->doc, child, 1);
    joinedText = joined ? reinterpret_cast<const char*>(joined) : "";
    xmlFree(joined);
    return joinedText;
}

}  // namespace

class TXMLTree::TBuilder {
public:
    TBuilder(TXMLTree& tree, xmlParserCtxtPtr parser, TParseError& error)
        : m_tree(tree), m_parser(parser), m_error(error) {
        tree.m_nodes.push_back(TNode{});
        m_open.push_back({kDocument, nullptr, kNone});
        xmlSAXHandler& sax = *parser->sax;
        sax.startElementNs = OnStartElement;
        sax.endElementNs = OnEndElement;
        sax.characters = OnLeaf<xmlSAX2Characters, const xmlChar*, int>;
        sax.cdataBlock = OnLeaf<xmlSAX2CDataBlock, const xmlChar*, int>;
        sax.comment = OnLeaf<xmlSAX2Comment, const xmlChar*>;
        sax.processingInstruction =
            OnLeaf<xmlSAX2ProcessingInstruction, const xmlChar*, const xmlChar*>;
        sax.reference = OnLeaf<xmlSAX2Reference, const xmlChar*>;
        sax.serror = OnError;
        parser->_private = this;
    }

    // Called before the document is freed: libxml2's table of ids still names these.
    void FreeKeptIds() {
        while (m_keptIds) {
            xmlAttr* next = m_keptIds->next;
            xmlFreeProp(m_keptIds);
            m_keptIds = next;
        }
    }

private:
    struct TOpen {
        uint32_t node;
        const xmlNode* element;
        uint32_t lastChild;
    };

    // Entity content is parsed by a parser of its own that shares the handlers (and may
    // share this builder); what it makes belongs to the entity, not to the document's tree.
    static TBuilder* BuilderOf(void* context) {
        auto* parser = static_cast<xmlParserCtxtPtr>(context);
        auto* builder = static_cast<TBuilder*>(parser->_private);
        return builder && builder->m_parser == parser ? builder : nullptr;
    }

    static void OnError(void* context, xmlErrorPtr error) {
        auto* parser = static_cast<xmlParserCtxtPtr>(context);
        auto* builder = static_cast<TBuilder*>(parser ? parser->_private : nullptr);
        if (builder == nullptr)
            return;
        TParseError& first = builder->m_error;
        if (first.seen || error == nullptr || error->level < XML_ERR_ERROR)
            return;
        first.seen = true;
        first.line = error->line;
        first.message = Text::TrimBlanks(error->message ? error->message : "unknown error");
        for (char& c : first.message) {
            if (c == '\n')
                c = ' ';
        }
    }

    // Text, CDATA, comments, processing instructions and entity references: a node when
    // libxml2 made one (text may join the text before it).
    template <auto Handler, typename... Args>
    static void OnLeaf(void* context, Args... args) {
        TBuilder* builder = BuilderOf(context);
        xmlNode* container = builder ? builder->Container() : nullptr;
        xmlNode* before = container ? container->last : nullptr;
        Handler(context, args...);
        if (container && container->last != before)
            builder->Append(kNone);
    }

    static void OnStartElement(void* context, const xmlChar* localName, const xmlChar* prefix,
                               const xmlChar* uri, int namespaceCount, const xmlChar** namespaces,
                               int attributeCount, int defaultedCount, const xmlChar** attributes) {
        auto* parser = static_cast<xmlParserCtxtPtr>(context);
        xmlNode* before = parser->node;
        TBuilder* builder = BuilderOf(context);
        // Attributes whose values the parser gives as they stand are copied from its own
        // arrays: libxml2 would make nodes of them only for this builder to copy and free.
        const bool plain = builder && builder->ArePlain(attributes, attributeCount);
        xmlSAX2StartElementNs(context, localName, prefix, uri, namespaceCount, namespaces,
                              plain ? 0 : attributeCount, plain ? 0 : defaultedCount,
                              plain ? nullptr : attributes);
        if (!builder || !parser->node || parser->node == before)
            return;
        if (plain) {
            builder->StartElement(*parser->node, attributes, attributeCount);
        } else {
            builder->StartElement(*parser->node);
        }
    }

    // The values are the attributes' final texts: without a document type there are no
    // defaulted or id attributes, an entity or character reference would still need its
    // replacement, and a prefix needs its namespace checked.
    bool ArePlain(const xmlChar** attributes, int count) const {
        const xmlDoc* document = m_parser->myDoc;
        if (!document || document->intSubset || document->extSubset)
            return false;
        for (int i = 0; i < count; ++i) {
            const xmlChar** attribute = attributes + i * 5;
            const size_t size = size_t(attribute[4] - attribute[3]);
            if (attribute[1] || std::memchr(attribute[3], '&', size))
                return false;
        }
        return true;
    }

    static void OnEndElement(void* context, const xmlChar* localName, const xmlChar* prefix,
                             const xmlChar* uri) {
        auto* parser = static_cast<xmlParserCtxtPtr>(context);
        xmlNode* element = parser->node;
        xmlSAX2EndElementNs(context, localName, prefix, uri);
        TBuilder* builder = BuilderOf(context);
        if (builder && element && builder->m_open.back().element == element) {
            builder->EndElement(*element);
        }
    }

    // Where libxml2 puts a node made now: the open element, or the document around the
    // root; nothing of the DTD is walked.
    xmlNode* Container() const {
        if (m_parser->inSubset != 0)
            return nullptr;
        if (m_parser->node)
            return m_parser->node;
        return reinterpret_cast<xmlNode*>(m_parser->myDoc);
    }

    uint32_t Append(uint32_t name) {
        std::vector<TNode>& nodes = m_tree.m_nodes;
        const uint32_t index = uint32_t(nodes.size());
        TOpen& parent = m_open.back();
        TNode node;
        node.name = name;
        node.parent = parent.node;
        node.firstAttribute = uint32_t(m_tree.m_attributes.size());
        nodes.push_back(node);
        if (parent.lastChild == kNone) {
            nodes[parent.node].firstChild = index;
        } else {
            nodes[parent.lastChild].next = index;
        }
        parent.lastChild = index;
        if (name != kNone && parent.node == kDocument && m_tree.m_root == kNone) {
            m_tree.m_root = index;
        }
        return index;
    }

    // libxml2 keeps one copy of each name for the parse, so its pointer finds the tree's.
    uint32_t Name(const xmlChar* name) {
        auto found = m_names.find(name);
        if (found != m_names.end())
            return found->second;
        const uint32_t interned = m_tree.Intern(reinterpret_cast<const char*>(name));
        m_names.emplace(name, interned);
        return interned;
    }

    void StartElement(xmlNode& element) {
        const uint32_t index = Append(Name(element.name));
        std::string joined;
        for (xmlAttr* attribute = element.properties; attribute; attribute = attribute->next) {
            std::string_view value = m_tree.Store(AttributeText(attribute, joined));
            m_tree.m_attributes.push_back(
                {value.data(), uint32_t(value.size()), Name(attribute->name)});
        }
        TNode& node = m_tree.m_nodes[index];
        node.attributeCount = uint32_t(m_tree.m_attributes.size()) - node.firstAttribute;
        FreeAttributes(element);
        m_open.push_back({index, &element, kNone});
    }

    // From the parser's arrays: five pointers per attribute, its local name, prefix, URI,
    // value and the value's end.
    void StartElement(xmlNode& element, const xmlChar** attributes, int count) {
        const uint32_t index = Append(Name(element.name));
        for (int i = 0; i < count; ++i) {
            const xmlChar** attribute = attributes + i * 5;
            std::string_view value = m_tree.Store(std::string_view(
                reinterpret_cast<const char*>(attribute[3]), size_t(attribute[4] - attribute[3])));
            m_tree.m_attributes.push_back(
                {value.data(), uint32_t(value.size()), Name(attribute[0])});
        }
        TNode& node = m_tree.m_nodes[index];
        node.attributeCount = uint32_t(m_tree.m_attributes.size()) - node.firstAttribute;
        m_open.push_back({index, &element, kNone});
    }

    void FreeAttributes(xmlNode& element) {
        xmlAttr* attribute = element.properties;
        element.properties = nullptr;
        while (attribute) {
            xmlAttr* next = attribute->next;
            if (attribute->atype == XML_ATTRIBUTE_ID) {
                attribute->next = m_keptIds;
                attribute->prev = nullptr;
                attribute->parent = nullptr;
                m_keptIds = attribute;
            } else {
                xmlFreeProp(attribute);
            }
            attribute = next;
        }
    }

    // The element's children are copied and nothing asks for them again. Of an open
    // element's children libxml2 looks only at the first and the last (whether blank text
    // is kept depends on them), so the one before this element goes as well.
    void EndElement(xmlNode& element) {
        m_open.pop_back();
        xmlFreeNodeList(element.children);
        element.children = nullptr;
        element.last = nullptr;
        xmlNode* parent = element.parent;
        xmlNode* before = element.prev;
        if (parent && parent->type == XML_ELEMENT_NODE && before && before != parent->children) {
            xmlUnlinkNode(before);
            xmlFreeNode(before);
        }
    }

    TXMLTree& m_tree;
    xmlParserCtxtPtr m_parser;
    TParseError& m_error;
    std::vector<TOpen> m_open;
    std::unordered_map<const xmlChar*, uint32_t> m_names;
    xmlAttr* m_keptIds = nullptr;
};

namespace {

struct TTextInput {
    std::string_view text;
    size_t offset = 0;
};

// libxml2 reads the text in pieces and drops what it has parsed, rather than holding a
// copy of all of it.
int ReadText(void* context, char* buffer, int size) {
    auto* input = static_cast<TTextInput*>(context);
    const size_t count = std::min(size_t(std::max(size, 0)), input->text.size() - input->offset);
    std::memcpy(buffer, input->text.data() + input->offset, count);
    input->offset += count;
    return int(count);
}

// Room for the nodes and attributes of the text, so that the arrays are not copied while
// they grow: each element starts with "<" and all but the empty ones end with "</", and
// each attribute has its "=".
void Reserve(std::string_view text, size_t& nodes, size_t& attributes) {
    size_t starts = 0;
    size_t ends = 0;
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        ++starts;
        if (at + 1 < text.size() && text[at + 1] == '/')
            ++ends;
    }
    nodes = starts - ends + 2;
    attributes = size_t(std::count(text.begin(), text.end(), '='));
}

}  // namespace

bool TXMLTree::Parse(std::string_view text, TParseError& error) {
    Clear();
    xmlInitParser();
    TTextInput input{text};
    xmlParserInputBufferPtr buffer =
        xmlParserInputBufferCreateIO(ReadText, nullptr, &input, XML_CHAR_ENCODING_NONE);
    xmlParserCtxtPtr parser = buffer ? xmlNewParserCtxt() : nullptr;
    xmlParserInputPtr stream =
        parser ? xmlNewIOInputStream(parser, buffer, XML_CHAR_ENCODING_NONE) : nullptr;
    if (stream == nullptr) {
        if (parser)
            xmlFreeParserCtxt(parser);
        else if (buffer)
            xmlFreeParserInputBuffer(buffer);
        return false;
    }
    inputPush(parser, stream);
    xmlCtxtUseOptions(parser, kParseOptions);
    size_t nodes = 0;
    size_t attributes = 0;
    Reserve(text, nodes, attributes);
    m_nodes.reserve(nodes);
    m_attributes.reserve(attributes);
    TBuilder builder(*this, parser, error);
    xmlParseDocument(parser);
    const bool wellFormed = parser->wellFormed && parser->myDoc;
    builder.FreeKeptIds();
    xmlFreeDoc(parser->myDoc);
    parser->myDoc = nullptr;
    xmlFreeParserCtxt(parser);
    if (!wellFormed || m_root == kNone) {
        Clear();
        return wellFormed;
    }
    return true;
}
