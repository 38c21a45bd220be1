#pragma once

#include <assimp/cfileio.h>

#include <functional>
#include <string>

// A file the importer reads from memory, with the importer's callbacks over the bytes.
// Closed with CloseModelMemoryFile.
aiFile* OpenModelMemoryFile(std::string data);
// The same with bytes loaded at the file's first use (read, size, position or seek): the
// importer opens many files only to see whether they are there.
aiFile* OpenModelMemoryFile(std::function<std::string()> load);
void CloseModelMemoryFile(aiFile* file);
