#pragma once

#include <cstdint>
#include <string_view>

// What the player and its model import helper agree on. The helper imports one model file
// in a process of its own, so that a file the game names can neither hang the game nor take
// the machine's memory, and hands back what the player draws of the scene in the scene file
// of model_scene_format.h.
//
// The helper is started as: helper <player's pid>, with an empty environment. Its standard
// input is a socket to the player. It may be started before there is a model to import, so
// that an import does not wait for a process to start: it bounds itself, then waits for its
// job, "import <name>\n" and "scene <scene file>\n", and does one import. For each file the
// importer opens it writes "exists <name>\n" and reads "yes\n" or "none\n": the importer
// opens files to see whether they are there, and many of them are never read. Before the
// first read of one it writes "open <name>\n" and reads "none\n", or the file's size in
// decimal, "\n" and the bytes. It ends with "done\n" once the scene file is written, or
// "fail <reason>\n".
namespace ModelImport {

// The bounds of one import.
constexpr uint64_t kMemoryMiB = 2048;
constexpr uint64_t kCpuSeconds = 30;
// Counted by the player from the start, the time spent waiting for its answers included.
constexpr int kSeconds = 60;
// Files one import may read (asking whether one is there does not count): a format whose
// files include each other must not go round for ever.
constexpr int kMaxFiles = 256;
// A message line longer than this is not one of the helper's.
constexpr size_t kMaxLine = 64 * 1024;

constexpr std::string_view kImport = "import ";
constexpr std::string_view kScene = "scene ";
constexpr std::string_view kExists = "exists ";
constexpr std::string_view kYes = "yes";
constexpr std::string_view kOpen = "open ";
constexpr std::string_view kNone = "none";
constexpr std::string_view kDone = "done";
constexpr std::string_view kFail = "fail ";

// The helper's program name, installed beside the player.
constexpr const char* kHelperName = "qvplayer-model-import";

}  // namespace ModelImport
