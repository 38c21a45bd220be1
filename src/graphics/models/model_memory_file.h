#pragma once

#include <assimp/cfileio.h>

#include <string>

// A file the importer reads from memory, with the importer's callbacks over the bytes.
// Closed with CloseModelMemoryFile.
aiFile* OpenModelMemoryFile(std::string data);
void CloseModelMemoryFile(aiFile* file);
