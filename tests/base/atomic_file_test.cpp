#include "base/atomic_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_directory.h"

namespace {

size_t FileCount(const TTempDirectory& directory) {
    return size_t(std::distance(std::filesystem::directory_iterator(directory.Path()), {}));
}

TEST(ReplacingFileTest, TheTargetChangesOnlyOnCommit) {
    TTempDirectory directory;
    directory.Write("config.ini", "old");
    chmod(directory.File("config.ini").c_str(), 0640);
    {
        TReplacingFile file;
        ASSERT_TRUE(file.Open(directory.File("config.ini")));
        std::fputs("abandoned", file.Stream());
        EXPECT_EQ(FileCount(directory), 2u);
    }
    EXPECT_EQ(directory.Read("config.ini"), "old");
    EXPECT_EQ(FileCount(directory), 1u);

    TReplacingFile file;
    ASSERT_TRUE(file.Open(directory.File("config.ini")));
    std::fputs("new", file.Stream());
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(directory.Read("config.ini"), "new");
    EXPECT_EQ(FileCount(directory), 1u);
    struct stat info {};
    ASSERT_EQ(stat(directory.File("config.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);  // a replaced file keeps its mode
    EXPECT_FALSE(file.Commit());
}

TEST(ReplacingFileTest, AMissingDirectoryFailsToOpen) {
    TTempDirectory directory;
    TReplacingFile file;
    EXPECT_FALSE(file.Open(directory.File("missing/file")));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(WriteFileAtomically(directory.File("whole"), "content"));
    EXPECT_EQ(directory.Read("whole"), "content");
}

}  // namespace
