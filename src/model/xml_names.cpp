/*
 * Names sit in one vector where an id is the index plus one, so finding a name by id is direct
 * while finding an id by name scans from the front. Core names must be registered before others,
 * because RegisterCoreXMLNames does nothing once the list holds a name.
 */
#include "xml_names.h"

#include <vector>

#include "platform/message_box.h"

namespace {

// Built on first use, so calls during static initialisation find it constructed.
std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    return names;
}

// Position fixes the id: "x" is 1, "y" is 2. Inserting or removing an entry shifts the ids after
// it.
constexpr const char* kCoreNames[] = {
    "x",
    "y",
    "top",
    "left",
    "bottom",
    "right",
    "path",
    "position",
    "cutting",
    "transparent",
    "areaInFront",
    "name",
    "id",
    "order",
    "Link",
    "Links",
    "version",
    "newId",
    "tableId",
    "field",
    "parentLink",
    "rect",
    "motiv",
    "point",
    "string",
    "text",
    "int",
    "standing",
    "sprite",
    "spritepart",
    "spriteparts",
    "pause",
    "SaveGame",
    "float",
    "SavedObject",
    "LinkAny",
    "Clipboard",
    "ClipboardObjects",
    "type",
    "Structures",
    "Structure",
    "Attribute",
    "Field",
    "value",
    "ValidLinks",
    "tablecount",
    "ObjFilter",
    "ObjFilterPair",
    "ObjFilterArray",
    "Transparency",
    "TranspColor",
    "versionedId",
    "projectType",
    "revision",
    "lastModified",
    "ClipboardParentTable",
    "ClipboardParentField",
};

// Padding up to here makes 100 the next id AddXMLName accepts.
constexpr int kLastCoreId = 99;

}  // namespace

bool AddXMLName(std::string_view name, int id) {
    std::vector<std::string>& names = Names();
    if (id != static_cast<int>(names.size()) + 1) {
        FatalError("AddXMLName failed: " + std::string(name));
    }
    names.emplace_back(name);
    return true;
}

void RegisterCoreXMLNames() {
    if (!Names().empty()) return;
    int id = 1;
    for (const char* name : kCoreNames) AddXMLName(name, id++);
    while (id <= kLastCoreId) AddXMLName("DSunused", id++);
}

// The reference lasts only until the next AddXMLName or FreeXMLNames, which may move or destroy
// the strings.
const std::string& GetXMLName(int id) {
    static const std::string empty;
    const std::vector<std::string>& names = Names();
    if (id < 1 || id > static_cast<int>(names.size())) return empty;
    return names[id - 1];
}

int GetXMLNameId(std::string_view name) {
    const std::vector<std::string>& names = Names();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i) + 1;
    }
    return -1;
}

void FreeXMLNames() { Names().clear(); }
