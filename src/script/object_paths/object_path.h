#pragma once

#include <string_view>

class TQuorvellan;
class TQuorvellanObject;

// Object paths: the texts by which scripts name database objects.
//   path   = tuple | table-part { "." field-name [ "[" index "]" ] }
//   tuple  = "(" table-id "," object-id ")"
//   table-part = "Game" | table-name "[" index "]"
// A table name is the plural name ("Characters"); an index is an object name, or a
// decimal number that names the object id. A link field is followed without an index, a
// link-list field takes one. Syntax errors are logged as errors; an object that is not found
// is a warning, written only when warn is set.

// The database that paths are resolved in; set at script start-up.
void SetObjectPathDatabase(TQuorvellan* database);

// Resolves the path into the output handle; on failure the handle is empty. An empty text
// fails and leaves the handle alone; the tuple (-1,-1) succeeds and leaves it alone too.
bool ParseObjectPath(std::string_view path, TQuorvellanObject& output, bool warn);
// The table part, then the field segments.
bool ParseObjectPathTable(std::string_view path, TQuorvellanObject& output, bool warn);
// Follows the field segments from the object; the handle holds the last object reached,
// also after a failure.
bool ParseObjectPathFields(std::string_view rest, TQuorvellanObject& object, bool warn);
