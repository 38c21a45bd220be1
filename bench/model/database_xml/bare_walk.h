#pragma once

#include <libxml/SAX2.h>
#include <libxml/parser.h>

#include <cstdint>
#include <cstdlib>
#include <string>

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

// The least a parse can do: libxml2's streaming parser with no tree at all, converting each
// attribute's value to its number as it passes. Gives the number of attributes read, or -1
// when the file does not parse.
inline int64_t BareStreamAndConvert(const std::string& path) {
    struct TCount {
        int64_t attributes = 0;
        int64_t sum = 0;
    };
    xmlSAXHandler handler{};
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = [](void* context, const xmlChar*, const xmlChar*, const xmlChar*, int,
                                const xmlChar**, int count, int, const xmlChar** values) {
        auto* counted = static_cast<TCount*>(context);
        // Five pointers per attribute: name, prefix, URI, value and the value's end.
        for (int i = 0; i < count; ++i) {
            counted->sum +=
                std::strtol(reinterpret_cast<const char*>(values[i * 5 + 3]), nullptr, 10);
        }
        counted->attributes += count;
    };
    TCount counted;
    if (xmlSAXUserParseFile(&handler, &counted, path.c_str()) != 0)
        return -1;
    return counted.sum == INT64_MIN ? -1 : counted.attributes;
}
