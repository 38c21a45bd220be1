// Compiles a project file into a game file: a container holding every picture, sound and
// other file the project names, then the project document, compressed and enciphered, as the
// last entry, where the player looks for it. In the stored document each packed file's path
// is the virtual path of its entry, so the game plays from the game file alone.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "base/path.h"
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

// An attribute value that names a file beside the project, relative to it: the only values
// the document holds that are files. Values with entities or a "#" are left alone.
bool NamesProjectFile(const std::string& value) {
    if (value.empty() || Paths::IsAbsolute(value) ||
        value.find_first_of("#&") != std::string::npos) {
        return false;
    }
    std::error_code error;
    return std::filesystem::is_regular_file(value, error);
}

uint32_t EntryFlags(const std::string& path) {
    return Paths::ExtensionOf(path) == "png" ? uint32_t(eEntryPngSizeHidden) : 0u;
}

// Adds every file the document names to the container, once each, and gives the document
// with their paths replaced by the entries' virtual paths; false when a file could not be
// added. Runs in the project's directory.
bool PackNamedFiles(TComposedFile& container, const std::string& document,
                    std::string& outDocument) {
    static const std::regex kAttributeValue("=\"([^\"<>]*)\"");
    outDocument.clear();
    auto copied = document.cbegin();
    for (std::sregex_iterator match(document.begin(), document.end(), kAttributeValue), end;
         match != end; ++match) {
        const std::string value = (*match)[1].str();
        if (!NamesProjectFile(value)) continue;
        std::string virtualPath;
        if (!container.AddFile(value, EntryFlags(value), true, virtualPath)) {
            std::fprintf(stderr, "qv_make_game_file: cannot add %s\n", value.c_str());
            return false;
        }
        const auto valueStart = document.cbegin() + (*match).position(1);
        outDocument.append(copied, valueStart);
        outDocument += virtualPath;
        copied = valueStart + value.size();
    }
    outDocument.append(copied, document.cend());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qv_make_game_file PROJECT.xml GAME.qvg\n");
        return 2;
    }
    const std::string target = Paths::MakeAbsolute(argv[2]);
    std::string document;
    if (!ReadWholeFile(argv[1], document) || document.empty()) {
        std::fprintf(stderr, "qv_make_game_file: cannot read the project file %s\n", argv[1]);
        return 1;
    }
    const std::string projectDirectory = Paths::DirectoryOf(Paths::MakeAbsolute(argv[1]));
    TComposedFile container;
    container.Setup(-1, eContainerMain, true);
    std::string packed;
    if (!Paths::SetCurrentDirectory(projectDirectory) ||
        !PackNamedFiles(container, document, packed)) {
        return 1;
    }
    TMemoryBuffer text;
    text.AppendBytes(packed.data(), packed.size());
    std::string virtualPath;
    if (!container.AddMemoryBuffer(text, "game.xml", eEntryCompressed | eEntryEnciphered,
                                   virtualPath) ||
        !container.Write(target, kGameKeyString)) {
        std::fprintf(stderr, "qv_make_game_file: cannot write the game file %s\n", argv[2]);
        return 1;
    }
    return 0;
}
