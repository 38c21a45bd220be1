// Loads one project file the way the player does and ends, so that the bench program can
// read the peak memory of exactly that load from the finished process:
//   qv_model_database_xml_probe load FILE   both loading steps of the game database
//   qv_model_database_xml_probe bare FILE   a bare libxml2 parse and walk of the same file
// Prints the number of action parts (load) or attributes (bare) read and the process's peak
// resident memory in KiB; exits 1 on failure.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "bare_walk.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "model/xml/xml_file_reader.h"

namespace {

int64_t LoadBothSteps(const std::string& path) {
    TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
    auto reader = std::make_unique<TXMLFileReader>();
    if (!db.LoadGame(path, *reader) || !db.LoadFromReader(*reader, nullptr, {}))
        return -1;
    // The player lets the reader go once the game is initialised.
    reader.reset();
    return db.GetObjectCount(eActionParts);
}

// The high-water mark of this process's own memory, which begins at its start.
long PeakKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s load|bare FILE\n", argv[0]);
        return 2;
    }
    const std::string path = argv[2];
    const int64_t count =
        std::strcmp(argv[1], "bare") == 0 ? BareParseAndWalk(path) : LoadBothSteps(path);
    std::printf("%lld %ld\n", static_cast<long long>(count), PeakKib());
    return count > 0 ? 0 : 1;
}
