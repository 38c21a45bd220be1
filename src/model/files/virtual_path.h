#pragma once

#include <string>
#include <string_view>

// The kinds of containers, with the letter that names each in a virtual path. The letters
// are lowercase and case-sensitive.
enum TContainerKind : int {
    eContainerMain = 0,       // v: the compiled game file itself
    eContainerScene = 1,      // s: scene data
    eContainerCharacter = 2,  // c: character data
    eContainerMovie = 3,      // m: numbered external movie files, not containers
    eContainerSaveGame = 4,   // g: the savegame file being read
    eContainerInterface = 5,  // i: interface data
    eContainerOther = 6,      // o: other game files
};

// The letter of a kind code ('?' for a code that names no kind), and the reverse (-1).
char ContainerKindLetter(int kind);
int ContainerKindFromLetter(char letter);

// A virtual path names one entry of a container: the source path with its extension, then
// "#" kind letter "#" container number (three digits, -1 as "-01") "#" entry index (five
// digits) "#", as in "scene.png#s#-01#00003#". A source without an extension gets a dot
// before the first "#".
std::string MakeVirtualPath(std::string_view sourcePath, int kind, int number, int index);

// Reads the fields of a virtual path, from its end. False for a plain path: too short, not
// shaped like the suffix, numbers that do not convert, or a letter that names no kind. The
// characters between the fields are not examined.
bool ParseVirtualPath(std::string_view path, int& index, int& number, int& kind);

// The source path of a virtual path, without its suffix; any other path as it is.
std::string_view VirtualPathSource(std::string_view path);
