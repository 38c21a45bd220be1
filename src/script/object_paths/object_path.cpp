/*
 * Resolves a text path to a database object by consuming it from the front: each helper cuts its
 * piece off a shared string view and leaves the remainder for the next. ParseObjectPath chooses
 * between the tuple form and the table form. The table form finds a starting object, then replaces
 * the handle with a linked object segment by segment until no text is left. The lookups go through
 * one database pointer, which must be set before a path is parsed.
 */
#include "script/object_paths/object_path.h"

#include <algorithm>
#include <string>

#include "base/log.h"
#include "base/text.h"
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/structure.h"
#include "model/database/quorvellan.h"
#include "model/schema/game_schema_names.h"
#include "model/schema/game_schema_structures.h"
#include "model/xml/xml_names.h"

namespace {

// Borrowed, never deleted here. While it is null, ParseObjectPath fails without touching its
// output.
TQuorvellan* g_pathDatabase = nullptr;

constexpr const char* kMissingIndex =
    "You must give an object-name or a number in square-brackets.";

// The structure of a table id (-1 the game object's); null for any other id.
const TStructure* GetTableDescriptorByIndex(int tableIndex) {
    // The range is checked before the schema is asked, so the id of an empty or foreign handle
    // gives null rather than a bad lookup.
    if (tableIndex < eGame || tableIndex >= kTableCount) return nullptr;
    return GetSchemaStructure(tableIndex);
}

const TFieldDefinition* FindFieldDefinition(const TStructure* descriptor, int fieldId) {
    // A null structure or a negative id counts as "no such field", so the caller needs only one
    // check for an unknown name.
    if (!descriptor || fieldId < 0) return nullptr;
    for (const TFieldDefinition& field : descriptor->GetFields()) {
        if (field.id == fieldId) return &field;
    }
    return nullptr;
}

// A name runs up to the next ".", "[" or the end; the rest is left in the text. A plain loop:
// find_first_of searches its set of two characters once for every character of the text.
std::string_view TakeName(std::string_view& text) {
    size_t end = 0;
    while (end < text.size() && text[end] != '.' && text[end] != '[') ++end;
    std::string_view name = text.substr(0, end);
    text.remove_prefix(end);
    return name;
}

// Missing and unclosed are kept apart because they are logged with different messages; in both
// cases the text is left unconsumed.
enum class TIndex { eNone, eUnclosed, eFound };

// "[" index "]" at the start of the text; the index text goes to the output.
TIndex TakeIndex(std::string_view& text, std::string_view& index) {
    if (text.empty() || text.front() != '[') return TIndex::eNone;
    size_t close = text.find(']');
    if (close == std::string_view::npos) return TIndex::eUnclosed;
    // For "[12].Home" the bracket closes at 3, so the index is "12" and ".Home" remains. Dots and
    // opening brackets inside the index belong to it, and "[]" is found with an empty index.
    index = text.substr(1, close - 1);
    text.remove_prefix(close + 1);
    return TIndex::eFound;
}

// A decimal number names an object id.
bool ParseObjectIdIndex(std::string_view index, int32_t& objectId) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // A sign or a blank makes the index a name: "12" is an id, "-12" and "12a" are names.
    if (index.empty() || !std::all_of(index.begin(), index.end(), isDigit)) return false;
    std::optional<int64_t> number = Text::ParseInteger(index);
    // Digits too large for an id, such as "3000000000", are also looked up as a name. The output
    // is written only on success.
    if (!number || *number > INT32_MAX) return false;
    objectId = static_cast<int32_t>(*number);
    return true;
}

// An index is required; logs the error when it is missing or unclosed.
bool TakeRequiredIndex(std::string_view& text, std::string_view& index, const char* missing) {
    switch (TakeIndex(text, index)) {
        case TIndex::eNone:
            LogError("%s %s", missing, kMissingIndex);
            return false;
        case TIndex::eUnclosed:
            LogError("Missing closing bracket.");
            return false;
        case TIndex::eFound:
            return true;
    }
    return false;
}

bool FindInTable(std::string_view index, int32_t tableId, TQuorvellanObject& output) {
    int32_t objectId = -1;
    if (ParseObjectIdIndex(index, objectId)) {
        // The lookup itself stays silent, since the caller logs the warning with the index and
        // table name.
        return g_pathDatabase->GetObject(TObjectId{objectId, tableId}, output, false);
    }
    return g_pathDatabase->FindObjectByName(std::string(index), tableId, output);
}

bool FindLinked(std::string_view index, int fieldId, TQuorvellanObject& object) {
    // The result is collected separately because the object is still the source of the links, and
    // it must keep its value when nothing matches.
    TQuorvellanObject found;
    int32_t objectId = -1;
    if (ParseObjectIdIndex(index, objectId)) {
        TQuorvellanObjectList links;
        object.GetLinks(fieldId, 0, links);
        for (size_t i = 0; i < links.Count(); ++i) {
            // The search runs through the whole list, so if several links share the id, the last
            // one is taken.
            if (links[i].GetId().objectId == objectId) found = links[i];
        }
    } else {
        object.FindLinkedObjectByName(std::string(index), fieldId, found);
    }
    if (found.IsEmpty()) return false;
    object = found;
    return true;
}

bool FollowLinkList(std::string_view& rest, std::string_view fieldName, int fieldId,
                    TQuorvellanObject& object, bool warn) {
    std::string_view index;
    if (!TakeRequiredIndex(rest, index, "Field is missing \"index\".")) return false;
    if (FindLinked(index, fieldId, object)) return true;
    if (warn) LogWarning("Can't find object \"%s\" in field \"%s\".", index, fieldName);
    return false;
}

// One segment "." field-name [index] from the object.
bool FollowField(std::string_view& rest, TQuorvellanObject& object, bool warn) {
    const TStructure* descriptor = GetTableDescriptorByIndex(object.GetId().tableId);
    // The text must not be empty here; the loop in ParseObjectPathFields guarantees that. Text
    // directly after a bracket, as in "[3]Home", ends up in this error.
    if (rest.front() != '.') {
        LogError("Expecting '.' before next field-name in path.");
        return false;
    }
    rest.remove_prefix(1);
    std::string_view fieldName = TakeName(rest);
    // A link that holds nothing cannot be followed further, whatever field comes next: an
    // empty object has no table whose fields the name could be looked up in.
    if (object.IsEmpty()) {
        if (warn) LogWarning("Can't follow field \"%s\" of an empty object.", fieldName);
        return false;
    }
    int fieldId = GetXMLNameId(fieldName);
    const TFieldDefinition* field = FindFieldDefinition(descriptor, fieldId);
    if (!field) {
        LogError("Unknown data-field \"%s\".", fieldName);
        return false;
    }
    if (field->kind == eValueLink) {
        if (!rest.empty() && rest.front() == '[') {
            LogError("Field \"%s\" must not be indexed.", fieldName);
            return false;
        }
        // An empty link is still a success: a path may end on it, and only a further segment
        // fails.
        object = object.GetLink(fieldId);
        return true;
    }
    if (field->kind == eValueLinkList) {
        return FollowLinkList(rest, fieldName, fieldId, object, warn);
    }
    LogError("Field \"%s\" is not a link-field.", fieldName);
    return false;
}

// "(" table-id "," object-id ")" as sscanf's "(%d,%d)" reads it: white space (line breaks
// too) before a number is skipped and a number that cannot be read stays -1, as does
// everything after it.
void ReadTuple(std::string_view text, int32_t& tableId, int32_t& objectId) {
    auto readNumber = [&text](int32_t& output) {
        size_t blanks = text.find_first_not_of(" \t\n\v\f\r");
        text.remove_prefix(blanks == std::string_view::npos ? text.size() : blanks);
        size_t sign = (!text.empty() && (text.front() == '-' || text.front() == '+')) ? 1 : 0;
        size_t end = sign;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        if (end == sign) return false;
        // The sign is left out of the parsed digits and applied below: for "-1" the digits are "1"
        // and the result is -1.
        std::optional<int64_t> number = Text::ParseInteger(text.substr(sign, end - sign));
        if (!number || *number > INT32_MAX) return false;
        output = static_cast<int32_t>(text.front() == '-' ? -*number : *number);
        text.remove_prefix(end);
        return true;
    };
    text.remove_prefix(1);
    if (!readNumber(tableId)) return;
    // The comma must follow the number directly: "(3 ,5)" gives table 3 and leaves the object id
    // at -1, while "(3, 5)" reads both.
    if (text.empty() || text.front() != ',') return;
    text.remove_prefix(1);
    readNumber(objectId);
}

bool ParseTuple(std::string_view path, TQuorvellanObject& output, bool warn) {
    int32_t tableId = -1;
    int32_t objectId = -1;
    ReadTuple(path, tableId, objectId);
    // Reading stops at the first number that fails, so "(x,5)" arrives here as (-1,-1) too.
    if (tableId == -1 && objectId == -1) return true;
    // There is one game object, so the object id is ignored: "(-1,7)" gives it as well.
    if (tableId == -1) {
        output = g_pathDatabase->GetGameObject();
        return true;
    }
    return g_pathDatabase->GetObject(TObjectId{objectId, tableId}, output, warn);
}

}  // namespace

void SetObjectPathDatabase(TQuorvellan* database) { g_pathDatabase = database; }

bool ParseObjectPath(std::string_view path, TQuorvellanObject& output, bool warn) {
    if (path.empty() || !g_pathDatabase) return false;
    bool tuple = path.front() == '(' && path.back() == ')';
    bool resolved =
        tuple ? ParseTuple(path, output, warn) : ParseObjectPathTable(path, output, warn);
    // The table form may fail halfway with an intermediate object in the handle; clearing it keeps
    // that from passing as the result.
    if (!resolved) output.Clear(true);
    return resolved;
}

bool ParseObjectPathTable(std::string_view path, TQuorvellanObject& output, bool warn) {
    std::string_view rest = path;
    std::string_view tableName = TakeName(rest);
    int32_t tableId = g_pathDatabase->GetTableIdByName(tableName, true);
    // An unknown name is reported as -2, because -1 is the id of the game object.
    if (tableId == -2) {
        LogError("Path must start with a valid table-name.");
        return false;
    }
    if (tableId == eGame) {
        if (!rest.empty() && rest.front() == '[') {
            LogError("Table \"Game\" must not be indexed. There is only one game-object.");
            return false;
        }
        output = g_pathDatabase->GetGameObject();
    } else {
        std::string_view index;
        if (!TakeRequiredIndex(rest, index, "Table is missing \"index\".")) return false;
        if (!FindInTable(index, tableId, output)) {
            if (warn) LogWarning("Can't find object \"%s\" in table \"%s\".", index, tableName);
            return false;
        }
    }
    return ParseObjectPathFields(rest, output, warn);
}

bool ParseObjectPathFields(std::string_view rest, TQuorvellanObject& object, bool warn) {
    while (!rest.empty()) {
        // Each successful step removes at least the dot, so the loop ends.
        if (!FollowField(rest, object, warn)) return false;
    }
    return true;
}
