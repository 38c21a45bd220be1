/*
 * Checks the path helpers, partly on strings alone and partly on real entries below a temporary
 * directory. Normalizing, sanitizing and replacing extensions are tested as text work, with input
 * beside expected output. Resolving and creating directories need a disk, so those tests first set
 * up a directory of their own and look inside it.
 */
#include "base/path.h"

#include <gtest/gtest.h>

#include "support/temp_directory.h"

TEST(PathTest, NormalizeResolvesSeparatorsAndDots) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a\\b\\c.png", "a/b/c.png"}, {"a/./b", "a/b"},     {"a/b/../c", "a/c"},
        {"../x", "../x"},             {"/../x", "/x"},      {"a//b/", "a/b"},
        {".", "."},                   {"a/..", "."},        {"/", "/"},
    };
    for (const Case& c : cases) EXPECT_EQ(Paths::Normalize(c.in), c.out) << c.in;
    EXPECT_TRUE(Paths::Equal("Pics\\Room.PNG", "pics/room.png"));
}

TEST(PathTest, ResolveFindsFilesInAnyLetterCase) {
    TTempDirectory dir;
    dir.Write("Scenes/Room1/Back.png", "x");
    // Lookups remembered from before must not answer for the tree just written.
    Paths::ClearResolveCache();
    EXPECT_EQ(Paths::Resolve(dir.File("scenes\\ROOM1\\back.PNG")), dir.File("Scenes/Room1/Back.png"));
    EXPECT_EQ(Paths::Resolve(dir.File("Scenes/Room1/Back.png")), dir.File("Scenes/Room1/Back.png"));
    EXPECT_EQ(Paths::Resolve(dir.File("scenes/missing.png")), "");
    EXPECT_EQ(Paths::Resolve("C:\\games\\x.png"), "");
}

TEST(PathTest, SanitizedComponentsStayInsideTheirDirectory) {
    EXPECT_EQ(Paths::SanitizeComponent("My Company"), "My Company");
    EXPECT_EQ(Paths::SanitizeComponent(".."), "__");
    // Each of the three slashes becomes an underscore; the dots may stay, as without separators
    // the result is one plain name.
    EXPECT_EQ(Paths::SanitizeComponent("a/../../etc"), "a_.._.._etc");
    EXPECT_EQ(Paths::SanitizeComponent("x\ny"), "x_y");
}

TEST(PathTest, CreateDirectoriesMakesMissingParents) {
    TTempDirectory dir;
    EXPECT_TRUE(Paths::CreateDirectories(dir.File("a/b/c")));
    EXPECT_TRUE(dir.Exists("a/b/c"));
    // The second call finds the whole chain in place and must still report success.
    EXPECT_TRUE(Paths::CreateDirectories(dir.File("a/b/c")));
}

TEST(PathTest, ExtensionsAreReplacedInTheFileNameOnly) {
    struct Case {
        const char* path;
        const char* replaced;  // extension "qm007"
        const char* stem;
    } cases[] = {
        {"movies/film.qm", "movies/film.qm007", "film"},
        {"movies/film", "movies/film.qm007", "film"},
        {"dir.d/film", "dir.d/film.qm007", "film"},
        {"dir.d\\film", "dir.d\\film.qm007", "film"},
        {"a.b.png", "a.b.qm007", "a.b"},
        {"", ".qm007", ""},
    };
    // The last dot after the last separator, of either kind, starts the extension: a.b.png keeps
    // a.b, while the dot in dir.d/film belongs to the directory.
    for (const Case& c : cases) {
        EXPECT_EQ(Paths::ReplaceExtension(c.path, "qm007"), c.replaced) << c.path;
        EXPECT_EQ(Paths::StemOf(c.path), c.stem) << c.path;
    }
}
