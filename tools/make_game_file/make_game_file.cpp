// Compiles a project file into a game file: a container whose only entry is the project
// document, compressed and enciphered, as the player reads compiled games. The pictures and
// sounds stay beside the game file, where its paths name them.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "model/files/composed_file.h"
#include "model/files/file.h"
#include "model/files/key_strings.h"
#include "model/files/memory_buffer.h"
#include "model/files/virtual_path.h"

namespace {

bool ReadWholeFile(const std::string& path, std::string& outBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    outBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qv_make_game_file PROJECT.xml GAME.qvg\n");
        return 2;
    }
    std::string document;
    if (!ReadWholeFile(argv[1], document) || document.empty()) {
        std::fprintf(stderr, "qv_make_game_file: cannot read the project file %s\n", argv[1]);
        return 1;
    }
    TComposedFile container;
    container.Setup(-1, eContainerMain, true);
    TMemoryBuffer text;
    text.AppendBytes(document.data(), document.size());
    std::string virtualPath;
    if (!container.AddMemoryBuffer(text, "game.xml", eEntryCompressed | eEntryEnciphered,
                                   virtualPath) ||
        !container.Write(argv[2], kGameKeyString)) {
        std::fprintf(stderr, "qv_make_game_file: cannot write the game file %s\n", argv[2]);
        return 1;
    }
    return 0;
}
