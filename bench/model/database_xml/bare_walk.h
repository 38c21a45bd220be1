#pragma once

#include <libxml/SAX2.h>
#include <libxml/parser.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// The bare library doing the work a database load does with a document: parse the file,
// visit every element and every attribute, and convert each attribute's value to its
// number. Gives the number of attributes read, or -1 when the file does not parse.
inline int64_t BareParseAndWalk(const std::string& path) {
    xmlDoc* document = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NOBLANKS | XML_PARSE_NONET);
    if (!document)
        return -1;
    int64_t attributes = 0;
    int64_t sum = 0;
    xmlNode* node = xmlDocGetRootElement(document);
    while (node) {
        if (node->type == XML_ELEMENT_NODE) {
            for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
                const xmlNode* text = attribute->children;
                if (text && text->content) {
                    sum += std::strtol(reinterpret_cast<const char*>(text->content), nullptr, 10);
                }
                ++attributes;
            }
        }
        // Depth first, without recursion.
        if (node->children) {
            node = node->children;
            continue;
        }
        while (node && !node->next) node = node->parent;
        if (node)
            node = node->next;
    }
    xmlFreeDoc(document);
    // The sum keeps the conversions from being left out.
    return sum == INT64_MIN ? -1 : attributes;
}

// What a file holds, counted alike from the bare parse and from the loaded database: the
// objects (the game and the children of the table elements), their fields (attributes
// besides name, id, order and lastModified, and child elements) and their values (one per
// attribute and per element that has attributes, one per item of a list element).
struct TLoadCounts {
    int64_t objects = 0;
    int64_t fields = 0;
    int64_t values = 0;

    bool operator==(const TLoadCounts&) const = default;
};

// The work any tree of the file needs, done with libxml2's streaming parser: every element
// name stored with its depth, and every attribute's name and value stored with its value
// converted to a number. Nothing else is built.
class TBareStore {
public:
    struct TElement {
        int depth;
        std::string name;
        size_t firstAttribute;
        size_t attributeCount;
    };
    struct TAttribute {
        std::string name;
        std::string value;
        long number;
    };

    // False when the file does not parse.
    bool Parse(const std::string& path) {
        xmlSAXHandler handler{};
        handler.initialized = XML_SAX2_MAGIC;
        handler.startElementNs = [](void* context, const xmlChar* name, const xmlChar*,
                                    const xmlChar*, int, const xmlChar**, int count, int,
                                    const xmlChar** attributes) {
            static_cast<TBareStore*>(context)->Start(name, count, attributes);
        };
        handler.endElementNs = [](void* context, const xmlChar*, const xmlChar*,
                                  const xmlChar*) { --static_cast<TBareStore*>(context)->m_depth; };
        return xmlSAXUserParseFile(&handler, this, path.c_str()) == 0 && !m_elements.empty();
    }

    TLoadCounts Count() const {
        TLoadCounts counts;
        // The depth-1 element that holds the current depth-2 elements: the game's fields, or
        // a table's objects.
        bool inTable = false;
        for (size_t i = 0; i < m_elements.size(); ++i) {
            const TElement& element = m_elements[i];
            if (element.depth == 1) {
                inTable = i != FirstAtDepthOne();
                if (!inTable)
                    CountObject(i, counts);
            } else if (element.depth == 2 && inTable) {
                CountObject(i, counts);
            }
        }
        return counts;
    }

private:
    static const char* Text(const xmlChar* text) { return reinterpret_cast<const char*>(text); }

    void Start(const xmlChar* name, int count, const xmlChar** attributes) {
        m_elements.push_back(TElement{m_depth++, Text(name), m_attributes.size(), size_t(count)});
        // Five pointers per attribute: name, prefix, URI, value and the value's end.
        for (int i = 0; i < count; ++i) {
            const xmlChar** attribute = attributes + i * 5;
            std::string value(Text(attribute[3]), size_t(attribute[4] - attribute[3]));
            const long number = std::strtol(value.c_str(), nullptr, 10);
            m_attributes.push_back(TAttribute{Text(attribute[0]), std::move(value), number});
        }
    }

    size_t FirstAtDepthOne() const {
        for (size_t i = 0; i < m_elements.size(); ++i) {
            if (m_elements[i].depth == 1)
                return i;
        }
        return m_elements.size();
    }

    bool IsObjectAttribute(const TAttribute& attribute) const {
        return attribute.name == "name" || attribute.name == "id" || attribute.name == "order" ||
               attribute.name == "lastModified";
    }

    void CountObject(size_t index, TLoadCounts& counts) const {
        const TElement& object = m_elements[index];
        ++counts.objects;
        for (size_t a = 0; a < object.attributeCount; ++a) {
            if (!IsObjectAttribute(m_attributes[object.firstAttribute + a])) {
                ++counts.fields;
                ++counts.values;
            }
        }
        for (size_t i = index + 1; i < m_elements.size() && m_elements[i].depth > object.depth;
             ++i) {
            const TElement& field = m_elements[i];
            if (field.depth != object.depth + 1)
                continue;
            ++counts.fields;
            if (field.attributeCount > 0) {
                ++counts.values;
                continue;
            }
            for (size_t j = i + 1; j < m_elements.size() && m_elements[j].depth > field.depth;
                 ++j) {
                counts.values += m_elements[j].depth == field.depth + 1;
            }
        }
    }

    std::vector<TElement> m_elements;
    std::vector<TAttribute> m_attributes;
    int m_depth = 0;
};
