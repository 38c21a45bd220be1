#pragma once

#include <string>
#include <string_view>

// The process-wide registry of XML element and attribute names. Every name has a small
// dense id (ids start at 1), and files, the writer, the reader and the schema address names
// by id only: a field's id is its XML name id. Main thread only.

// Appends a name under the next id; any other id is a programming error that ends the
// process.
bool AddXMLName(std::string_view name, int id);

// Registers the core names 1 to 57 and the placeholders 58 to 99; later calls do nothing.
void RegisterCoreXMLNames();

// The name of an id; empty for an id that is not registered.
const std::string& GetXMLName(int id);

// The lowest id registered under the name (exact, case-sensitive); -1 when none.
int GetXMLNameId(std::string_view name);

// Empties the registry (at shutdown).
void FreeXMLNames();
