#pragma once

class TStructure;

// The structures of the game schema, one per table, one for the game object and one for the
// editor's clipboard, alive for the whole process. Each is made from its row of the table
// list (element, table id, the kinds of file and the versions that hold it); a definition
// pass fills its fields.
//
// The structure filed under a table id, eGame or kClipboardTableIndex; null for any other
// index.
TStructure* GetSchemaStructure(int structureIndex);
