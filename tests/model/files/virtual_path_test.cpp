/*
 * Checks both directions of the text form that names an entry of a container: ParseVirtualPath
 * takes the suffix apart, MakeVirtualPath writes it, and the second test feeds each path made back
 * into the parser.
 */
#include "model/files/virtual_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VirtualPathTest, ParsesTheSuffixFromTheEnd) {
    // The suffix has a fixed length of 13: '#', kind letter, '#', three characters of number, '#',
    // five of index, '#'. Counting from the end is what allows other '#' characters in the file
    // name before it.
    struct Case {
        std::string path;
        bool isVirtual;
        int index = 0;
        int number = 0;
        int kind = 0;
    } cases[] = {
        {"a.png#s#-01#00003#", true, 3, -1, eContainerScene},
        {"a.png#s#001#00003#", true, 3, 1, eContainerScene},
        {"#v#-01#00003#", true, 3, -1, eContainerMain},  // 13 characters
        {"v#-01#00003#", false},                          // 12 characters: plain
        {"dir/game.qvg#v#-01#00123#", true, 123, -1, eContainerMain},
        {"zrm_savedata.xml#g#-01#00000#", true, 0, -1, eContainerSaveGame},
        {"c.png#c#000#99999#", true, 99999, 0, eContainerCharacter},
        {"m.avi#m#007#00000#", true, 0, 7, eContainerMovie},
        {"i.png#i#012#00001#", true, 1, 12, eContainerInterface},
        {"o.txt#o#-01#00002#", true, 2, -1, eContainerOther},
        {"with#hash#s#-01#00004#", true, 4, -1, eContainerScene},
        {"x#q#000#00000#", false},  // a letter that names no kind
        {"x#S#000#00000#", false},  // letters are case-sensitive
        {"x#s#0a0#00000#", false},  // the number does not convert
        {"x#s#000#0000x#", false},  // nor the index
        {"x#s#000#00000", false},   // no closing '#'
        {"x.s.000#00000#", false},  // no '#' where the suffix starts
        {"scenes/a.png", false},
        {"", false},
        // The separators between the fields are not examined.
        {"a.png#s!001!00003#", true, 3, 1, eContainerScene},
    };
    for (const Case& c : cases) {
        // No case expects 77, so an output that still holds it was not written.
        int index = 77, number = 77, kind = 77;
        ASSERT_EQ(ParseVirtualPath(c.path, index, number, kind), c.isVirtual) << c.path;
        if (!c.isVirtual) {
            EXPECT_EQ(index + number + kind, 3 * 77) << c.path;  // outputs untouched
            continue;
        }
        EXPECT_EQ(index, c.index) << c.path;
        EXPECT_EQ(number, c.number) << c.path;
        EXPECT_EQ(kind, c.kind) << c.path;
    }
}

TEST(VirtualPathTest, IsMadeWithTheSourcesExtensionAndPaddedNumbers) {
    // Numbers are padded to three places and indexes to five, with the sign taking one place: -1
    // becomes -01 and 41 becomes 00041. A source without an extension still gets a dot before the
    // suffix, and the dot in the directory name dir.d does not count as one.
    struct Case {
        std::string source;
        int kind;
        int number;
        int index;
        const char* path;
    } cases[] = {
        {"game.qvg", eContainerMain, -1, 41, "game.qvg#v#-01#00041#"},
        {"pics/a.png", eContainerScene, 3, 7, "pics/a.png#s#003#00007#"},
        {"noext", eContainerCharacter, 0, 0, "noext.#c#000#00000#"},
        {"dir.d/noext", eContainerOther, -1, 12345, "dir.d/noext.#o#-01#12345#"},
    };
    for (const Case& c : cases) {
        std::string path = MakeVirtualPath(c.source, c.kind, c.number, c.index);
        EXPECT_EQ(path, c.path);
        int index = 0, number = 0, kind = 0;
        ASSERT_TRUE(ParseVirtualPath(path, index, number, kind));
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(kind, c.kind);
    }
}

}  // namespace
