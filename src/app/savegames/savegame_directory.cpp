/*
 * Builds one savegame path, either from the game's names or from the place of its file, and keeps
 * it for later readers. The local-or-roaming choice is read while the path is built, so it must be
 * set first.
 */
#include "app/savegames/savegame_directory.h"

#include "base/path.h"
#include "platform/user_directories.h"

namespace SavegameDirectory {
namespace {

bool g_useLocal = true;

// A local static is constructed on first use, whatever the order in which other files' statics are
// initialized.
std::string& Directory() {
    static std::string directory;
    return directory;
}

}  // namespace

void SetUseLocalSavegameDir(bool useLocal) { g_useLocal = useLocal; }

void SetSavegameDir(const std::string& company, const std::string& gameName) {
    std::string base = g_useLocal ? UserDirectories::LocalDataDirectory()
                                  : UserDirectories::RoamingDataDirectory();
    std::string directory = Paths::WithTrailingSlash(base);
    if (!company.empty()) directory += Paths::SanitizeComponent(company) + "/";
    Directory() = directory + Paths::SanitizeComponent(gameName) + "/Savegames";
}

void SetSavegameDirFromPath(const std::string& gameFilePath) {
    Directory() = Paths::Join(Paths::DirectoryOf(gameFilePath), "Savegames");
}

const std::string& GetSavegameDir() { return Directory(); }

}  // namespace SavegameDirectory
