#pragma once

#include <set>
#include <string>

class TFile;
class TQuorvellan;

// Where a file the importer may read is: a container entry or plain file by the game's
// path (isEntry), or a plain file by its real path.
struct TModelFileLocation {
    std::string path;
    bool isEntry = false;
};

// The importer's view of the game's files: the model file and its companion files are read
// through the game's containers, so that a model inside a container loads like one on disk.
// The importer runs in a process of its own, which asks the player for each file by name.
// The importer is given the model's name without a container suffix, which keeps its
// extension for choosing the format. A compiled game names every file it packs by the
// virtual path of its entry, and the entries themselves carry no names: a companion is
// found by the game's virtual path whose source is the file the importer asks for.
//
// A model file is outside input: it reaches the model file itself, the game's entries and
// the files inside the game's directory, and nothing else. A name that leads elsewhere is
// answered as a file that is not there, said once in the log.
class TModelFileSystem {
public:
    // The game may be null (a model outside a game): companions then come from disk only.
    // The game's directory is the working directory unless given: loading a game makes
    // the game file's folder the working directory.
    TModelFileSystem(std::string modelPath, const TQuorvellan* game,
                     const std::string& gameDirectory = {});
    TModelFileSystem(const TModelFileSystem&) = delete;
    TModelFileSystem& operator=(const TModelFileSystem&) = delete;

    // The name to import.
    const std::string& GetImportName() const { return m_importName; }
    // Whether the importer may read a file of that name, and there is one.
    bool Exists(const std::string& path) const;
    // Opens the file the importer asks for by that name; false when there is none for it.
    bool Open(const std::string& path, TFile& file) const;

private:
    bool Locate(const std::string& path, TModelFileLocation& location) const;
    bool LocateModel(TModelFileLocation& location) const;
    bool LocateGameEntry(const std::string& name, TModelFileLocation& location) const;
    bool LocateInGameDirectory(const std::string& name, TModelFileLocation& location) const;

    std::string m_modelPath;
    std::string m_importName;
    const TQuorvellan* m_game;
    std::string m_gameDirectory;
    std::string m_realGameDirectory;
    // The paths refused so far, each told once.
    mutable std::set<std::string> m_refused;
};
