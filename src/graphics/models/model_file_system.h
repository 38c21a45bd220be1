#pragma once

#include <assimp/cfileio.h>

#include <string>

// The importer's view of the game's files: the model file and its companion files are read
// through the game's containers, so that a model inside a container loads like one on disk.
// The importer is given the model's name without a container suffix, which keeps its
// extension for choosing the format.
class TModelFileSystem {
public:
    explicit TModelFileSystem(std::string modelPath);
    TModelFileSystem(const TModelFileSystem&) = delete;
    TModelFileSystem& operator=(const TModelFileSystem&) = delete;

    // The name to import.
    const std::string& GetImportName() const { return m_importName; }
    aiFileIO* GetIO() { return &m_io; }

private:
    static aiFile* Open(aiFileIO* io, const char* path, const char* mode);
    static void Close(aiFileIO* io, aiFile* file);
    bool ReadFile(const std::string& name, std::string& data) const;
    bool ReadCompanion(const std::string& name, std::string& data) const;

    std::string m_modelPath;
    std::string m_importName;
    aiFileIO m_io;
};
