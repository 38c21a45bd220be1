#pragma once

#include <string>

class TQuorvellan;

// The importer's view of the game's files: the model file and its companion files are read
// through the game's containers, so that a model inside a container loads like one on disk.
// The importer runs in a process of its own, which asks the player for each file by name.
// The importer is given the model's name without a container suffix, which keeps its
// extension for choosing the format. A compiled game names every file it packs by the
// virtual path of its entry, and the entries themselves carry no names: a companion is
// found by the game's virtual path whose source is the file the importer asks for.
class TModelFileSystem {
public:
    // The game may be null (a model outside a game): companions then come from disk only.
    TModelFileSystem(std::string modelPath, const TQuorvellan* game);
    TModelFileSystem(const TModelFileSystem&) = delete;
    TModelFileSystem& operator=(const TModelFileSystem&) = delete;

    // The name to import.
    const std::string& GetImportName() const { return m_importName; }
    // The whole file the importer asks for by that name; false when there is none.
    bool ReadFile(const std::string& path, std::string& data) const;

private:
    bool ReadCompanion(const std::string& name, std::string& data) const;

    std::string m_modelPath;
    std::string m_importName;
    const TQuorvellan* m_game;
};
