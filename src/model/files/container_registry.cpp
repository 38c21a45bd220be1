/*
 * Keeps the process's containers and turns a path into a file, bytes or a temporary copy through
 * them. The main container comes first, because its magic check decides whether the extra
 * containers are set up at all. The path operations first parse the path as virtual: its kind and
 * number choose a container and its index an entry there, while a movie leads to a file outside
 * the containers. A path that does not parse is taken as a plain file when opening or reading, and
 * refused when extracting or asking for a movie.
 */
#include "model/files/container_registry.h"

#include <algorithm>
#include <cstring>

#include "base/log.h"
#include "base/path.h"
#include "model/files/file.h"
#include "model/files/memory_file.h"
#include "model/files/virtual_path.h"

TContainerRegistry& Containers() {
    static TContainerRegistry registry;
    return registry;
}

bool HasComposedFileMagic(const std::string& path) {
    TFile file;
    char magic[4];
    // A file shorter than four bytes fails the count check, so the comparison never looks at
    // unfilled bytes.
    return file.OpenRead(path) && file.Read(magic, sizeof magic) == sizeof magic &&
           std::memcmp(magic, "QVG3", sizeof magic) == 0;
}

bool TContainerRegistry::InitMainContainer(const std::string& gameFilePath,
                                           std::string_view keyString) {
    // Taken from the magic alone: it stays true even if Init then fails on the index, and
    // SetupContainers still opens the extra containers.
    m_composedGame = HasComposedFileMagic(gameFilePath);
    return m_main.Init(gameFilePath, keyString, -1);
}

void TContainerRegistry::SetupContainers(const TContainerSetup& setup,
                                         std::string_view keyString) {
    if (!m_composedGame) return;
    if (setup.otherCount > 0) m_other.Init(setup.otherPath, keyString, -1);
    SetupNumbered(m_scenes, setup.sceneCount, setup.scenePath, keyString, eContainerScene);
    SetupNumbered(m_characters, setup.characterCount, setup.characterPath, keyString,
                  eContainerCharacter);
    SetupNumbered(m_interfaces, setup.interfaceCount, setup.interfacePath, keyString,
                  eContainerInterface);
    if (setup.movieCount > 0) m_movieBasePath = setup.movieBasePath;
}

void TContainerRegistry::SetupNumbered(std::vector<TComposedFile>& containers, int count,
                                       const std::string& path, std::string_view keyString,
                                       int kind) {
    if (count > kMaxNumberedContainers) {
        LogWarning("The game names %d containers of kind '%c'; only the first %d can be used.",
                   count, ContainerKindLetter(kind), kMaxNumberedContainers);
        count = kMaxNumberedContainers;
    }
    containers.clear();
    // A negative count becomes 0 here; cast directly to size_t it would ask for an enormous
    // vector.
    containers.resize(size_t(std::max(count, 0)));
    // A single container uses the path as written. With a count of 3 and the extension qv, the
    // loop below opens qv000, qv001 and qv002.
    if (count == 1) {
        containers[0].Init(path, keyString, -1);
        return;
    }
    // A container whose Init fails keeps its slot, so the position in the vector stays equal to
    // the number in virtual paths.
    for (int i = 0; i < count; ++i) containers[size_t(i)].Init(path, keyString, i);
}

// Pointers from GetContainer to these kinds are invalid afterwards. The main, savegame and other
// containers and the movie base path stay.
void TContainerRegistry::FreeContainers() {
    m_scenes.clear();
    m_characters.clear();
    m_interfaces.clear();
}

bool TContainerRegistry::InitSaveGameContainer(const std::string& saveGamePath,
                                               std::string_view keyString) {
    return m_saveGame.Init(saveGamePath, keyString, -1);
}

const TComposedFile* TContainerRegistry::FindNumbered(
    const std::vector<TComposedFile>& containers, int number) {
    int count = int(containers.size());
    // With one container, both 0 and -1 reach it; with three, 0 to 2 are valid and -1 gives null.
    if (number >= 0 && number < count) return &containers[size_t(number)];
    if (number == -1 && count == 1) return &containers[0];
    return nullptr;
}

// The three single kinds ignore the number and give a non-null pointer even before their Init.
// Movies have no case, so a movie path cannot be opened or read as an entry.
const TComposedFile* TContainerRegistry::GetContainer(int kind, int number) const {
    switch (kind) {
        case eContainerMain: return &m_main;
        case eContainerSaveGame: return &m_saveGame;
        case eContainerOther: return &m_other;
        case eContainerScene: return FindNumbered(m_scenes, number);
        case eContainerCharacter: return FindNumbered(m_characters, number);
        case eContainerInterface: return FindNumbered(m_interfaces, number);
        default: return nullptr;
    }
}

bool TContainerRegistry::OpenFileOrEntry(TFile& file, const std::string& path) const {
    int index = 0, number = 0, kind = 0;
    if (ParseVirtualPath(path, index, number, kind)) {
        const TComposedFile* container = GetContainer(kind, number);
        // A virtual path that finds no container or entry fails here; it is not tried on disk.
        return container && container->OpenEntry(file, path, index);
    }
    file.SetRequestedPath(path);
    return file.OpenRead(path);
}

bool TContainerRegistry::ReadFileToMemory(TMemoryFile& memoryFile,
                                          const std::string& path) const {
    int index = 0, number = 0, kind = 0;
    if (ParseVirtualPath(path, index, number, kind)) {
        const TComposedFile* container = GetContainer(kind, number);
        return container && container->ReadEntry(memoryFile, path, index);
    }
    TFile file;
    if (!file.OpenRead(path)) {
        LogError("Could not open file '%s'", path);
        return false;
    }
    return memoryFile.ReadWhole(file, "'" + path + "'");
}

bool TContainerRegistry::ExtractToTempFile(const std::string& virtualPath,
                                           const std::string& namePath,
                                           std::string& outPath) const {
    int index = 0, number = 0, kind = 0;
    if (!ParseVirtualPath(virtualPath, index, number, kind)) return false;
    const TComposedFile* container = GetContainer(kind, number);
    return container && container->ExtractEntry(index, outPath, Paths::StemOf(namePath),
                                                Paths::ExtensionOf(namePath));
}

bool TContainerRegistry::GetMovieFilePath(const std::string& virtualPath,
                                          std::string& outPath) const {
    int index = 0, number = 0, kind = 0;
    // A negative number would not give the three digits the extension needs.
    if (!ParseVirtualPath(virtualPath, index, number, kind) || kind != eContainerMovie ||
        number < 0 || m_movieBasePath.empty()) {
        return false;
    }
    std::string path = Paths::ReplaceExtension(m_movieBasePath, fmt::sprintf("qm%03d", number));
    std::string existing = Paths::Resolve(path);
    // The result is true even when no such file exists: the caller then gets the normalized path
    // and must handle the failed open. Number 7 gives the extension qm007.
    outPath = existing.empty() ? Paths::Normalize(path) : existing;
    return true;
}
