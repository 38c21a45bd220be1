#include "graphics/models/model_file_system.h"

#include <vector>

#include <fmt/format.h>

#include "base/log.h"
#include "base/path.h"
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/structure.h"
#include "model/core/value_kind.h"
#include "model/database/quorvellan.h"
#include "model/database/table.h"
#include "model/files/container_registry.h"
#include "model/files/file.h"
#include "model/files/virtual_path.h"
#include "platform/file_status.h"
#include "platform/real_path.h"

namespace {

bool IsVirtualPathOf(const std::string& path, const std::string& name) {
    int index = 0, number = 0, kind = 0;
    return ParseVirtualPath(path, index, number, kind) &&
           Paths::Equal(Paths::Normalize(VirtualPathSource(path)), name);
}

// The virtual path among the path values of the table's objects whose source is the name.
std::string FindVirtualPathIn(const TTable& table, const std::string& name) {
    TQuorvellanObjectList objects;
    table.GetObjects(objects, false);
    std::vector<std::string> paths;
    for (const TFieldDefinition& field : table.GetStructure().GetFields()) {
        if (field.kind != eValuePath && field.kind != eValuePathList) continue;
        for (size_t i = 0; i < objects.Count(); ++i) {
            if (objects[i].IsEmpty()) continue;
            paths.clear();
            if (field.kind == eValuePath) {
                paths.push_back(objects[i].GetPath(field.id));
            } else {
                objects[i].GetPaths(field.id, paths);
            }
            for (const std::string& path : paths) {
                if (IsVirtualPathOf(path, name)) return path;
            }
        }
    }
    return {};
}

std::string FindGameVirtualPath(const TQuorvellan& game, const std::string& name) {
    for (const TTable* table : game.GetTablesInOrder()) {
        if (std::string path = FindVirtualPathIn(*table, name); !path.empty()) return path;
    }
    return {};
}

}  // namespace

TModelFileSystem::TModelFileSystem(std::string modelPath, const TQuorvellan* game,
                                   const std::string& gameDirectory)
    : m_modelPath(std::move(modelPath)),
      m_importName(Paths::Normalize(VirtualPathSource(m_modelPath))),
      m_game(game),
      m_gameDirectory(Paths::Normalize(gameDirectory.empty() ? Paths::CurrentDirectory()
                                                             : gameDirectory)),
      m_realGameDirectory(RealPath::Of(m_gameDirectory)) {}

bool TModelFileSystem::Exists(const std::string& path) const {
    TModelFileLocation location;
    return Locate(path, location);
}

bool TModelFileSystem::Open(const std::string& path, TFile& file) const {
    TModelFileLocation location;
    if (!Locate(path, location)) return false;
    if (location.isEntry) return Containers().OpenFileOrEntry(file, location.path);
    return file.OpenRead(location.path);
}

bool TModelFileSystem::Locate(const std::string& path, TModelFileLocation& location) const {
    const std::string name = Paths::Normalize(path);
    if (name == m_importName) return LocateModel(location);
    return LocateGameEntry(name, location) || LocateInGameDirectory(name, location);
}

// The model file itself is the game's wherever it lies; a plain one must be a regular file,
// which a FIFO or a device in its place is not.
bool TModelFileSystem::LocateModel(TModelFileLocation& location) const {
    int index = 0, number = 0, kind = 0;
    if (ParseVirtualPath(m_modelPath, index, number, kind)) {
        location = {m_modelPath, true};
        return true;
    }
    location = {Paths::Resolve(m_modelPath), false};
    return !location.path.empty() && FileStatus::WhyNotReadable(location.path).empty();
}

// For a model inside a container, the entry the game names by the companion's path comes
// before any file of that path on disk: the game's own file is the one it was made with.
bool TModelFileSystem::LocateGameEntry(const std::string& name,
                                       TModelFileLocation& location) const {
    int index = 0, number = 0, kind = 0;
    if (!m_game || !ParseVirtualPath(m_modelPath, index, number, kind)) return false;
    location = {FindGameVirtualPath(*m_game, name), true};
    return !location.path.empty();
}

// A relative name is the game's, relative to its directory as every path of the game is:
// the importer has already put the model's own folder in front of the name it found.
// Only a regular file whose real path lies inside the game's directory is given, so that
// neither ".." nor a symbolic link leads a model to a file that is not the game's.
bool TModelFileSystem::LocateInGameDirectory(const std::string& name,
                                             TModelFileLocation& location) const {
    const std::string wanted = Paths::Normalize(Paths::Join(m_gameDirectory, name));
    const std::string found = Paths::Resolve(wanted);
    if (found.empty()) return false;
    const std::string real = RealPath::Of(found);
    if (real.empty()) return false;
    if (m_realGameDirectory.empty() || !RealPath::IsInside(real, m_realGameDirectory)) {
        if (m_refused.insert(found).second) {
            const std::string leads =
                real == found ? "" : fmt::format(" (it leads to \"{}\")", real);
            LogInfo("The model \"%s\" may not read \"%s\"%s: it is not one of the game's files.",
                    m_importName, found, leads);
        }
        return false;
    }
    if (!FileStatus::WhyNotReadable(real).empty()) return false;
    location = {real, false};
    return true;
}
