// The reader's tree against libxml2's own tree of the same text, the oracle it replaces:
// the same nodes in the same places, the same element and attribute names and values, the
// same first error. The documents hold what the tree builder treats with care: blank text
// beside elements and text, entities in content and attributes, ids, namespaces,
// encodings, nodes around the root; then seeded mutations of them, most of them broken.
#include "model/xml/xml_tree.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <random>
#include <string>
#include <vector>

#include "base/text.h"

namespace {

// Entity substitution and CDATA merging are not asked for, so references and CDATA sections stay
// nodes of their own and show up as "~". NOBLANKS lets libxml2 drop the blank text it judges
// ignorable, and the tree has to judge likewise.
constexpr int kOptions =
    XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// What libxml2 made of a text. The walk stays empty when there is no document, just as it does on
// the tree's side.
struct TOracle {
    bool parsed = false;
    TXMLTree::TParseError error;
    std::string walk;
};

// libxml2 passes its parser context here, and the context's _private points to the TParseError to
// fill, as set up in ParseWithLibxml2.
void CollectError(void* context, xmlErrorPtr error) {
    auto* first =
        static_cast<TXMLTree::TParseError*>(static_cast<xmlParserCtxtPtr>(context)->_private);
    // Warnings are below XML_ERR_ERROR and do not count. Once an error is stored, later ones,
    // often just consequences of it, are ignored.
    if (first->seen || error->level < XML_ERR_ERROR)
        return;
    first->seen = true;
    first->line = error->line;
    // Messages from libxml2 usually end in a line break, which is trimmed; inner breaks become
    // blanks. The tree must report its message in this same one-line form.
    first->message = Text::TrimBlanks(error->message ? error->message : "unknown error");
    for (char& c : first->message) {
        if (c == '\n')
            c = ' ';
    }
}

std::string AttributeText(const xmlAttr* attribute) {
    // The 1 asks for entity references to be replaced by their content, so &f;x&f; gives
    // plainxplain. A null result counts as an empty value.
    xmlChar* text = xmlNodeListGetString(attribute->doc, attribute->children, 1);
    std::string value = text ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
    return value;
}

// Every node from the root on, as the cursor sees it: elements with their names and
// attributes in order, and a mark for every other node.
void WalkLibxml2(const xmlNode* node, std::string& out) {
    for (; node; node = node->next) {
        // Marks a node without going into it. The child of an entity reference is the entity's
        // declaration, which is no part of the document's content.
        if (node->type != XML_ELEMENT_NODE) {
            out += "~";
            continue;
        }
        out += std::string("<") + reinterpret_cast<const char*>(node->name);
        // Namespace declarations are kept apart from properties, so xmlns attributes do not appear
        // in the walk.
        for (const xmlAttr* a = node->properties; a; a = a->next) {
            out +=
                std::string(" ") + reinterpret_cast<const char*>(a->name) + "=" + AttributeText(a);
        }
        // The braces are written even without children, which keeps nesting unambiguous:
        // <Root><a/></Root> becomes <Root{<a{}}.
        out += "{";
        WalkLibxml2(node->children, out);
        out += "}";
    }
}

// Must give exactly the same marks as WalkLibxml2, since the two strings are compared as a whole.
// Nodes are indices here, and kNone ends a chain of siblings.
void WalkTree(const TXMLTree& tree, uint32_t node, std::string& out) {
    for (; node != TXMLTree::kNone; node = tree.Next(node)) {
        if (!tree.IsElement(node)) {
            out += "~";
            continue;
        }
        out += std::string("<") + tree.Name(node);
        tree.ForEachAttribute(node, [&](const char* name, std::string_view value) {
            out += std::string(" ") + name + "=" + std::string(value);
        });
        out += "{";
        WalkTree(tree, tree.FirstChild(node), out);
        out += "}";
    }
}

TOracle ParseWithLibxml2(const std::string& text) {
    TOracle oracle;
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    // The handler reaches the result through this pointer, so both lines must come before the
    // read.
    parser->_private = &oracle.error;
    parser->sax->serror = CollectError;
    xmlDoc* document =
        xmlCtxtReadMemory(parser, text.data(), int(text.size()), "", nullptr, kOptions);
    // The document does not belong to the parser context. It remains valid for the walk and is
    // freed separately below; xmlFreeDoc accepts null.
    xmlFreeParserCtxt(parser);
    oracle.parsed = document != nullptr;
    if (document)
        WalkLibxml2(xmlDocGetRootElement(document), oracle.walk);
    xmlFreeDoc(document);
    return oracle;
}

void ExpectSameAsLibxml2(const std::string& text) {
    TOracle oracle = ParseWithLibxml2(text);
    TXMLTree tree;
    TXMLTree::TParseError error;
    const bool parsed = tree.Parse(text, error);
    // Stops here on a disagreement, because comparing walks makes sense only when both sides
    // parsed or both refused.
    ASSERT_EQ(parsed, oracle.parsed) << text;
    // Errors are compared after a successful parse too: an undeclared prefix such as z: in <z:u/>
    // is reported as an error, yet libxml2 still returns a document.
    EXPECT_EQ(error.seen, oracle.error.seen) << text;
    EXPECT_EQ(error.line, oracle.error.line) << text;
    EXPECT_EQ(error.message, oracle.error.message) << text;
    std::string walk;
    if (parsed && tree.Root() != TXMLTree::kNone)
        WalkTree(tree, tree.Root(), walk);
    EXPECT_EQ(walk, oracle.walk) << text;
}

// Serves both tests, as complete inputs and as seeds for the mutations. Adding an entry changes
// which texts the seeded generator produces.
const std::vector<std::string>& Documents() {
    static const std::vector<std::string> documents = {
        "<Root>just text<!-- and a comment --></Root>",
        "<?xml version=\"1.0\"?>\n<Root>\n\t<Object id=\"1\"/>text<!-- note --><?pi x?>"
        "<![CDATA[data]]>\n<Other/>\n\t<Object id=\"2\"><point/></Object>tail text</Root>",
        "<Root name=\"a &amp; &lt;b&gt; &quot;c&quot; &#9;&#10;&#38;&#x41;\" x=\"\"/>",
        "<Root name=\"a\tb\nc\"/>",
        // Blank text is kept beside text and where an element holds nothing else.
        "<Root>hi<b/>  <c/>   </Root>",
        "<Root>  <b/>  <c/>   </Root>",
        "<Root><x>   </x><y> a </y>\n</Root>",
        "<Root>" + std::string(1000, ' ') + "<a/>" + std::string(700, ' ') + "x" +
            std::string(900, ' ') + "<b/>" + std::string(5000, '\n') + "</Root>",
        "<?xml version=\"1.0\"?><!DOCTYPE Root [<!ENTITY e \"v<b x='1'/>w\">"
        "<!ENTITY f \"plain\">]><Root a=\"&f;x&f;\"><c>&e;</c> <d/>  &f; <e/>  </Root>"
        "<!-- after --><?pi after?>",
        "<?xml version=\"1.0\"?><!DOCTYPE R [<!ENTITY a \"<i/>  <j/>\"><!ENTITY b \"&a;&a; "
        "t\">]><R>&b;  <k v=\"&b;\"/> &a; </R>",
        "<?xml version=\"1.0\"?><!DOCTYPE Root [<!ATTLIST Root i ID #IMPLIED>"
        "<!ATTLIST c i ID #IMPLIED d CDATA \"def\">]><Root i=\"x\"><c i=\"y\"/><c i=\"y\"/>"
        "<c xml:id=\"z\"/><c xml:id=\"z\"/></Root>",
        "<a:Root xmlns:a=\"u\" b:x=\"1\" xmlns:c=\"v\"><c:k c:q=\"2\" r=\"3\"/><z:u/></a:Root>",
        // Ids and empty values without a document type.
        "<Root><c xml:id=\"z\" e=\"\"/><c xml:id=\"z\"/><d e=\"\" f=\"1\" g='2'/></Root>",
        "<!-- before --><Root/>  <!-- after -->",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Root name=\"Gr\xFC\xDF"
        "e\"/>",
        "<Root><Object",
        "<Root><Object></Root>",
    };
    return documents;
}

TEST(XMLTreeTest, ReadsEveryDocumentAsLibxml2sTreeDoes) {
    for (const std::string& text : Documents()) ExpectSameAsLibxml2(text);
}

// Markup pieces spliced into the documents, and chunks of them cut or repeated.
TEST(XMLTreeTest, ReadsMutatedDocumentsAsLibxml2sTreeDoes) {
    // The references &e; and &f; are declared in just one of the documents; spliced into another
    // they are undeclared entities, which is a case of its own.
    const char* pieces[] = {"<",
                            ">",
                            "/",
                            " ",
                            "  \n",
                            "&amp;",
                            "&e;",
                            "&f;",
                            "<!--x-->",
                            "<?p q?>",
                            "<![CDATA[z]]>",
                            "<a>",
                            "</a>",
                            "<b x=\"1\"/>",
                            "\"",
                            "'",
                            "=",
                            "xmlns:p=\"u\"",
                            "p:",
                            "\t"};
    // The seed is fixed and the numbers are reduced by plain modulo. The output of mt19937 is set
    // by the C++ standard, whereas that of the library's distributions is not, so a failing round
    // comes back on other platforms.
    std::mt19937 random(5);
    // The bound is included: below(3) gives 0 to 3. Indices therefore pass size - 1, while
    // positions in a text may equal its size, which insert, erase and substr accept.
    auto below = [&](size_t n) { return size_t(random() % (n + 1)); };
    for (int round = 0; round < 1500; ++round) {
        std::string text = Documents()[below(Documents().size() - 1)];
        for (int change = 0, changes = 1 + int(below(3)); change < changes; ++change) {
            const size_t at = below(text.size());
            // Of the ten kinds, 0 to 4 insert a markup piece, 5 to 7 remove one to three bytes,
            // and 8 and 9 copy a chunk of up to 40 bytes to another place. Bytes are cut without
            // regard to characters.
            const int kind = int(below(9));
            if (kind < 5) {
                text.insert(at, pieces[below(std::size(pieces) - 1)]);
            } else if (kind < 8) {
                text.erase(at, 1 + below(2));
            } else {
                const size_t from = below(text.size());
                text.insert(at, text.substr(from, 1 + below(39)));
            }
        }
        ExpectSameAsLibxml2(text);
        // An ASSERT inside ExpectSameAsLibxml2 leaves only that function. This check ends the run
        // at the first text that differs, so its output is not buried under later ones.
        if (HasFailure())
            return;
    }
}

}  // namespace
