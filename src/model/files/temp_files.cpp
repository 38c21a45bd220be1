/*
 * Hands out paths in the private temporary directory and records each in one process-wide list. No
 * file is created here: the caller writes it, and DeleteTempFiles later unlinks whatever the list
 * names.
 */
#include "model/files/temp_files.h"

#include <unistd.h>

#include <vector>

#include "base/path.h"
#include "platform/temp_directory.h"

namespace {

// The files made so far; only the main thread makes and deletes them.
std::vector<std::string>& TempFiles() {
    static std::vector<std::string> files;
    return files;
}

}  // namespace

std::string MakeTempFilePath(std::string_view name, std::string_view extension) {
    std::string directory = TempDirectory::PrivatePath();
    if (directory.empty()) return {};
    std::string fileName = Paths::SanitizeComponent(Paths::FileNameOf(name));
    std::string safeExtension = Paths::SanitizeComponent(Paths::FileNameOf(extension));
    // "unnamed" is used only if both parts are empty; an empty name with "png" gives ".png".
    if (!safeExtension.empty()) fileName += "." + safeExtension;
    if (fileName.empty()) fileName = "unnamed";
    std::string path = directory + "/" + fileName;
    // A repeated name yields the same path, listed twice; the second unlink then finds nothing.
    TempFiles().push_back(path);
    return path;
}

void DeleteTempFiles() {
    for (const std::string& path : TempFiles()) unlink(path.c_str());
    TempFiles().clear();
    Paths::ClearResolveCache();
}
