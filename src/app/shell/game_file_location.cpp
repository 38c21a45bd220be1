/*
 * Normalises an absolute name, and cuts any other, say data/a.bin, down to a.bin before joining it
 * to the program directory.
 */
#include "app/shell/game_file_location.h"

#include "base/path.h"

std::string LocateGameFile(const std::string& name, const std::string& programDirectory) {
    if (Paths::IsAbsolute(name)) return Paths::Normalize(name);
    std::string fileName = Paths::FileNameOf(name);
    if (fileName.empty() || fileName == "." || fileName == "..") return {};
    return Paths::Join(programDirectory, fileName);
}
