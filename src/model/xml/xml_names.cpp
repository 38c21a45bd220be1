/*
 * Maps XML name ids to their texts and back through one process-wide vector. An id is a position
 * plus one, so names have to arrive in id order without gaps. The core names and the filler go in
 * first, later names are appended behind them, and the lookups only read. Nothing here takes a
 * lock.
 */
#include "model/xml/xml_names.h"

#include <vector>

#include "platform/message_box.h"

namespace {

// Names are UTF-8 throughout, so one list serves both the name and its UTF-8 form; the id
// of element i is i + 1.
std::vector<std::string>& Names() {
    // Built on the first call, so it is ready even if a static initialiser elsewhere asks first.
    static std::vector<std::string> names;
    return names;
}

const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

bool IsRegistered(int32_t id) {
    return id >= 1 && size_t(id) <= Names().size();
}

// clang-format off
constexpr const char* kCoreNames[] = {
    /*  1 */ "x", "y", "top", "left", "bottom", "right", "path", "position",
    /*  9 */ "cutting", "transparent", "areaInFront", "name", "id", "order", "Link", "Links",
    /* 17 */ "version", "newId", "tableId", "field", "parentLink", "rect", "motiv", "point",
    /* 25 */ "string", "text", "int", "standing", "sprite", "spritepart", "spriteparts", "pause",
    /* 33 */ "SaveGame", "float", "SavedObject", "LinkAny", "Clipboard", "ClipboardObjects",
    /* 39 */ "type", "Structures", "Structure", "Attribute", "Field", "value", "ValidLinks",
    /* 46 */ "tablecount", "ObjFilter", "ObjFilterPair", "ObjFilterArray", "Transparency",
    /* 51 */ "TranspColor", "versionedId", "projectType", "revision", "lastModified",
    /* 56 */ "ClipboardParentTable", "ClipboardParentField",
};
// clang-format on
static_assert(std::size(kCoreNames) == eXMLNameFirstUnused - 1);

}  // namespace

bool AddXMLName(std::string_view name, int32_t id) {
    std::vector<std::string>& names = Names();
    // With 57 names held only id 58 passes. The text is not compared with earlier names, since the
    // filler repeats one text.
    if (id < 1 || size_t(id) != names.size() + 1) {
        FatalError("AddXMLName failed: " + std::string(name));
    }
    names.emplace_back(name);
    return true;
}

void RegisterCoreXMLNames() {
    // Any registered name counts as done, so this has to run before other names are added.
    if (!Names().empty())
        return;
    int32_t id = 1;
    for (const char* name : kCoreNames) AddXMLName(name, id++);
    while (id < eXMLNameFirstSchema) AddXMLName("DSunused", id++);
}

const std::string& GetXMLName(int32_t id) {
    return IsRegistered(id) ? Names()[id - 1] : EmptyName();
}

const char* GetXMLNameUtf8(int32_t id) {
    return GetXMLName(id).c_str();
}

int32_t GetXMLNameId(std::string_view name) {
    const std::vector<std::string>& names = Names();
    // Scanning from the front makes the first duplicate win: "DSunused" gives 58.
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name)
            return int32_t(i + 1);
    }
    return -1;
}

void FreeXMLNames() {
    // Swapping releases the memory too, and references from GetXMLName dangle afterwards.
    std::vector<std::string>().swap(Names());
}
