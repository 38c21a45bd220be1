/*
 * Writes small files byte by byte and checks the lines the reader returns for them. The same two
 * lines must come out of every encoding and line end, and the reader must refuse paths that are
 * missing, too large or not regular files.
 */
#include "base/text_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/temp_directory.h"

TEST(TextFileTest, EncodingsAndLineEndsGiveTheSameLines) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        // A std::string carries the zero bytes of UTF-16, which would end a C string; the s suffix
        // on those literals keeps their full length.
        std::string bytes;
    } cases[] = {
        {"utf8 lf", "A = 1\nB = \xC3\xA4\n"},
        {"utf8 crlf", "A = 1\r\nB = \xC3\xA4\r\n"},
        {"utf8 bom", "\xEF\xBB\xBF" "A = 1\r\nB = \xC3\xA4"},
        {"utf16le", "\xFF\xFE" "A\0 \0=\0 \0" "1\0\r\0\n\0B\0 \0=\0 \0\xE4\0"s},
        {"utf16be", "\xFE\xFF\0A\0 \0=\0 \0" "1\0\n\0B\0 \0=\0 \0\xE4"s},
    };
    for (const Case& c : cases) {
        TTempDirectory dir;
        dir.Write("f.txt", c.bytes);
        std::vector<std::string> lines;
        ASSERT_TRUE(ReadTextFileLines(dir.File("f.txt"), lines)) << c.name;
        // The byte order mark is not part of the first line, and a final line end adds no empty
        // third line.
        EXPECT_EQ(lines, (std::vector<std::string>{"A = 1", "B = \xC3\xA4"})) << c.name;
    }
}

TEST(TextFileTest, MissingFileIsReported) {
    std::vector<std::string> lines;
    EXPECT_FALSE(ReadTextFileLines("/nonexistent/file.txt", lines));
}

TEST(TextFileTest, OnlyRegularFilesUpToTheLimitAreRead) {
    TTempDirectory dir;
    dir.Write("limit.txt", std::string(kMaxTextFileSize, 'a'));
    dir.Write("over.txt", std::string(kMaxTextFileSize + 1, 'a'));
    // No writer opens this pipe, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    struct Case {
        std::string path;
        bool ok;
    } cases[] = {
        {dir.File("limit.txt"), true},
        {dir.File("over.txt"), false},
        // Neither may keep the reader waiting or reading without end.
        {dir.File("fifo"), false},
        {"/dev/zero", false},
        {dir.Path(), false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        EXPECT_EQ(ReadTextFileLines(c.path, lines), c.ok) << c.path;
    }
}
