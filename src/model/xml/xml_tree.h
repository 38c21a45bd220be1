#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The nodes of a parsed XML document that a cursor walks, without the rest of libxml2's
// tree: element names, attribute names and values, and the places of the other nodes (text,
// comments, processing instructions, entity references) among them. Held in flat arrays it
// takes about one and a half times the size of the text, where libxml2's tree of a database
// document takes fifteen times that; the parse frees libxml2's nodes as soon as they are copied
// here.
class TXMLTree {
public:
    static constexpr uint32_t kNone = UINT32_MAX;
    // Index of the node that stands for the document; its children are the root element
    // and the comments and processing instructions around it.
    static constexpr uint32_t kDocument = 0;

    // The first error the parser reported, for the one log line of a failed parse.
    struct TParseError {
        bool seen = false;
        int line = 0;
        std::string message;
    };

    // False, with the parser's first error, when the text is not a well-formed document.
    // The tree is empty then, and Root() is kNone.
    bool Parse(std::string_view text, TParseError& error);

    bool IsElement(uint32_t node) const { return Node(node).name != kNone; }
    // Null for a node that is not an element.
    const char* Name(uint32_t node) const {
        return IsElement(node) ? m_names[Node(node).name].get() : nullptr;
    }
    uint32_t Parent(uint32_t node) const { return Node(node).parent; }
    uint32_t FirstChild(uint32_t node) const { return Node(node).firstChild; }
    uint32_t Next(uint32_t node) const { return Node(node).next; }
    // The first element child of the document; kNone before a successful parse.
    uint32_t Root() const { return m_root; }

    // The value of the element's attribute of that name; false when it has none.
    bool FindAttribute(uint32_t node, const char* name, std::string_view& value) const;
    // The same by the name's number in this document (FindName).
    bool FindAttribute(uint32_t node, uint32_t name, std::string_view& value) const;
    // The number of an element or attribute name in this document, which NameOf gives for
    // its elements; kNone for a name the document does not use.
    uint32_t FindName(std::string_view name) const;
    // The name number of an element; kNone for a node that is not an element.
    uint32_t NameOf(uint32_t node) const { return Node(node).name; }

    // Calls visit(name, value) for each of the element's attributes in document order.
    template <typename Visit>
    void ForEachAttribute(uint32_t node, Visit visit) const {
        const TNode& element = Node(node);
        for (uint32_t i = 0; i < element.attributeCount; ++i) {
            const TAttribute& attribute = m_attributes[element.firstAttribute + i];
            visit(m_names[attribute.name].get(), std::string_view(attribute.value, attribute.size));
        }
    }

private:
    class TBuilder;

    // Names are indices into m_names, values are views into m_blocks: a node takes 24 bytes
    // and an attribute 16.
    struct TNode {
        uint32_t name = kNone;
        uint32_t parent = kNone;
        uint32_t firstChild = kNone;
        uint32_t next = kNone;
        uint32_t firstAttribute = 0;
        uint32_t attributeCount = 0;
    };
    struct TAttribute {
        const char* value;
        uint32_t size;
        uint32_t name;
    };

    const TNode& Node(uint32_t node) const { return m_nodes[node]; }
    void Clear();
    uint32_t Intern(const char* name);
    std::string_view Store(std::string_view value);

    std::vector<TNode> m_nodes;
    std::vector<TAttribute> m_attributes;
    // Values are copied into blocks that never move, so the views stay valid.
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_block = nullptr;
    size_t m_blockLeft = 0;
    size_t m_blockBytes = 0;
    // One copy of each distinct element and attribute name.
    std::vector<std::unique_ptr<char[]>> m_names;
    std::unordered_map<std::string_view, uint32_t> m_nameIndex;
    uint32_t m_root = kNone;
};
