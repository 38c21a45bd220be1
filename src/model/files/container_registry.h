#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/files/composed_file.h"

class TFile;
class TMemoryFile;

// The extra containers a compiled game names in its game object: counts and paths of the
// other, scene, character and interface containers, and of the external movie files.
struct TContainerSetup {
    int otherCount = 0;
    std::string otherPath;
    int sceneCount = 0;
    std::string scenePath;
    int characterCount = 0;
    std::string characterPath;
    int interfaceCount = 0;
    std::string interfacePath;
    int movieCount = 0;
    std::string movieBasePath;
};

// The game's containers by kind, and the operations that open, read or extract a file
// whatever its path is: a virtual path is served from its container, a plain path from the
// disk. One instance serves the process (Containers()).
//
// There is no lock: containers are set up, replaced and freed on the main thread, and their
// entry lists are only read afterwards, so the picture loader threads open entries while
// the main thread uses the same containers.
class TContainerRegistry {
public:
    // More numbered containers of one kind cannot be addressed by a virtual path.
    static constexpr int kMaxNumberedContainers = 1000;

    TContainerRegistry() = default;
    TContainerRegistry(const TContainerRegistry&) = delete;
    TContainerRegistry& operator=(const TContainerRegistry&) = delete;

    // Notes whether the game file is a container and opens it as the main container.
    bool InitMainContainer(const std::string& gameFilePath, std::string_view keyString);
    bool IsComposedGameFile() const { return m_composedGame; }
    TComposedFile& GetMainContainer() { return m_main; }

    // Opens the extra containers once the game's database is loaded; nothing for a game
    // that is not a compiled game file. A container that fails to open stays empty.
    void SetupContainers(const TContainerSetup& setup, std::string_view keyString);
    // Drops the scene, character and interface containers (at the end of a game).
    void FreeContainers();
    bool InitSaveGameContainer(const std::string& saveGamePath, std::string_view keyString);

    // The container a virtual path's kind and number name, or null. For scenes, characters
    // and interfaces, number -1 names the only container when there is exactly one.
    const TComposedFile* GetContainer(int kind, int number) const;

    // Opens a virtual path's entry or a plain file; the file records the path as asked for.
    bool OpenFileOrEntry(TFile& file, const std::string& path) const;
    // Reads a whole entry or plain file into the memory file.
    bool ReadFileToMemory(TMemoryFile& memoryFile, const std::string& path) const;
    // Copies a virtual path's entry into a temporary file named like the name path.
    bool ExtractToTempFile(const std::string& virtualPath, const std::string& namePath,
                           std::string& outPath) const;

    // The external movie file of a movie virtual path: the movie base path with its
    // extension replaced by "qm" and the three-digit number (the entry index is not used).
    // A file that exists under another letter case is given as it exists.
    bool GetMovieFilePath(const std::string& virtualPath, std::string& outPath) const;
    const std::string& GetMovieBasePath() const { return m_movieBasePath; }

private:
    static void SetupNumbered(std::vector<TComposedFile>& containers, int count,
                              const std::string& path, std::string_view keyString, int kind);
    static const TComposedFile* FindNumbered(const std::vector<TComposedFile>& containers,
                                             int number);

    TComposedFile m_main;
    TComposedFile m_saveGame;
    TComposedFile m_other;
    std::vector<TComposedFile> m_scenes;
    std::vector<TComposedFile> m_characters;
    std::vector<TComposedFile> m_interfaces;
    std::string m_movieBasePath;
    bool m_composedGame = false;
};

// The process's registry.
TContainerRegistry& Containers();

// Whether the file starts with the container magic "QVG3" (looked for at offset 0 only).
bool HasComposedFileMagic(const std::string& path);
