#include "graphics/models/model_file_system.h"

#include <vector>

#include "base/path.h"
#include "model/core/quorvellan_object.h"
#include "model/core/quorvellan_object_list.h"
#include "model/core/structure.h"
#include "model/core/value_kind.h"
#include "model/database/quorvellan.h"
#include "model/database/table.h"
#include "model/files/container_registry.h"
#include "model/files/memory_file.h"
#include "model/files/virtual_path.h"

namespace {

// A plain file that is not there fails quietly: the load reports the model it could not
// import, once.
bool ReadWhole(const std::string& path, std::string& data) {
    int index = 0, number = 0, kind = 0;
    if (!ParseVirtualPath(path, index, number, kind) && !Paths::Exists(path)) return false;
    TMemoryFile memory;
    if (!Containers().ReadFileToMemory(memory, path)) return false;
    data.assign(reinterpret_cast<const char*>(memory.GetData()), memory.GetSize());
    return true;
}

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

TModelFileSystem::TModelFileSystem(std::string modelPath, const TQuorvellan* game)
    : m_modelPath(std::move(modelPath)),
      m_importName(Paths::Normalize(VirtualPathSource(m_modelPath))),
      m_game(game) {}

bool TModelFileSystem::ReadFile(const std::string& path, std::string& data) const {
    const std::string name = Paths::Normalize(path);
    if (name == m_importName) return ReadWhole(m_modelPath, data);
    return ReadCompanion(name, data);
}

// A companion lies beside the model on disk, or, for a model inside a container, in the
// entry the game names by the companion's path. The importer also asks for files that may
// not be there, so a missing one is not an error of its own.
bool TModelFileSystem::ReadCompanion(const std::string& name, std::string& data) const {
    if (Paths::Exists(name)) return ReadWhole(name, data);
    int index = 0, number = 0, kind = 0;
    if (!m_game || !ParseVirtualPath(m_modelPath, index, number, kind)) return false;
    const std::string path = FindGameVirtualPath(*m_game, name);
    return !path.empty() && ReadWhole(path, data);
}
