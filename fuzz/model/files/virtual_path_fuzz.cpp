// A path text from game data: a virtual path or a plain one, the temporary file name an
// entry extracted under it gets, and the key its picture's hidden size is enciphered with.

#include <cstdint>
#include <string>

#include "base/path.h"
#include "model/files/cipher.h"
#include "model/files/temp_files.h"
#include "model/files/virtual_path.h"
#include "support/fuzz_support.h"

namespace {

// The virtual path suffix "#k#nnn#iiiii#".
constexpr size_t kSuffixLength = 13;

void CheckVirtualPath(const std::string& path) {
    int index = 0, number = 0, kind = 0;
    if (!ParseVirtualPath(path, index, number, kind)) return;
    Fuzz::Check(ContainerKindLetter(kind) != '?', "a parsed kind has a letter");
    Fuzz::Check(number >= -99 && number <= 999, "the number has three characters");
    Fuzz::Check(index >= -9999 && index <= 99999, "the index has five characters");
    std::string remade =
        MakeVirtualPath(path.substr(0, path.size() - kSuffixLength), kind, number, index);
    int index2 = 0, number2 = 0, kind2 = 0;
    Fuzz::Check(ParseVirtualPath(remade, index2, number2, kind2) && index2 == index &&
                    number2 == number && kind2 == kind,
                "a made virtual path parses to its fields");
}

// An entry extracted under a name from game data lands in the private directory, whatever
// the name holds.
void CheckTempFileName(const std::string& namePath) {
    std::string path = MakeTempFilePath(Paths::StemOf(namePath), Paths::ExtensionOf(namePath));
    std::string directory = Fuzz::Directory() + "/";
    Fuzz::Check(path.starts_with(directory), "a temporary file is in the private directory");
    std::string name = path.substr(directory.size());
    Fuzz::Check(!name.empty() && name != "." && name != ".." &&
                    name.find('/') == std::string::npos,
                "a temporary file name is one plain component");
    DeleteTempFiles();
}

// A picture entry's hidden size is enciphered under the stem of the path it is asked for.
void CheckPngSizeKey(const std::string& path) {
    TCipher cipher(Paths::StemOf(path));
    uint8_t sizes[8] = {0, 0, 1, 0, 0, 0, 0, 200};
    cipher.Apply(sizes, sizeof sizes);
    cipher.Apply(sizes, sizeof sizes);
    Fuzz::Check(sizes[2] == 1 && sizes[7] == 200, "the cipher is its own inverse");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path(reinterpret_cast<const char*>(data), size);
    CheckVirtualPath(path);
    CheckTempFileName(path);
    CheckPngSizeKey(path);
    std::string normalized = Paths::Normalize(path);
    Fuzz::Check(Paths::Normalize(normalized) == normalized, "a normal path stays as it is");
    return 0;
}
