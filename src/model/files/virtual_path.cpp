/*
 * Builds and takes apart the fixed-width suffix that addresses a container entry. Parsing counts
 * back from the end, so a "#" in the source path does no harm.
 */
#include "model/files/virtual_path.h"

#include <fmt/printf.h>

#include "base/path.h"
#include "base/text.h"

namespace {

constexpr char kKindLetters[] = "vscmgio";

// The suffix "#k#nnn#iiiii#" is 13 characters; a virtual path is longer than 12.
constexpr size_t kSuffixLength = 13;

}  // namespace

char ContainerKindLetter(int kind) {
    // The array's size includes the terminating zero, hence the - 1: kinds 0 to 6 are valid.
    return kind >= 0 && kind < int(sizeof kKindLetters - 1) ? kKindLetters[kind] : '?';
}

int ContainerKindFromLetter(char letter) {
    for (int kind = 0; kKindLetters[kind]; ++kind) {
        if (kKindLetters[kind] == letter) return kind;
    }
    return -1;
}

std::string MakeVirtualPath(std::string_view sourcePath, int kind, int number, int index) {
    std::string source(sourcePath);
    if (Paths::ExtensionOf(source).empty() && !source.ends_with('.')) source += '.';
    // The widths are minimums. Only numbers from -99 to 999 and indexes up to 99999 keep the 13
    // characters that ParseVirtualPath expects.
    return fmt::sprintf("%s#%c#%03d#%05d#", source, ContainerKindLetter(kind), number, index);
}

bool ParseVirtualPath(std::string_view path, int& index, int& number, int& kind) {
    if (path.size() < kSuffixLength || path.back() != '#' ||
        path[path.size() - kSuffixLength] != '#') {
        return false;
    }
    std::string_view suffix = path.substr(path.size() - kSuffixLength);
    // In "#s#-01#00003#" the letter is at 1, the number at 3 to 5 and the index at 7 to 11.
    auto parsedIndex = Text::ParseInteger(suffix.substr(7, 5));
    auto parsedNumber = Text::ParseInteger(suffix.substr(3, 3));
    int parsedKind = ContainerKindFromLetter(suffix[1]);
    if (!parsedIndex || !parsedNumber || parsedKind < 0) return false;
    // The outputs are written only once every field has converted.
    index = int(*parsedIndex);
    number = int(*parsedNumber);
    kind = parsedKind;
    return true;
}

std::string_view VirtualPathSource(std::string_view path) {
    int index = 0, number = 0, kind = 0;
    if (!ParseVirtualPath(path, index, number, kind)) return path;
    return path.substr(0, path.size() - kSuffixLength);
}
