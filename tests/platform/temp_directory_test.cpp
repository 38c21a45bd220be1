#include "platform/temp_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/memory_status.h"

namespace {

TEST(TempDirectoryTest, IsPrivateToThisUserAndMadeOnce) {
    std::string path = TempDirectory::PrivatePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path, TempDirectory::PrivatePath());
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(path).parent_path(),
                                            std::filesystem::temp_directory_path()));
    struct stat info {};
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, getuid());
}

TEST(MemoryStatusTest, ReportsAvailableMemory) { EXPECT_GT(MemoryStatus::AvailableBytes(), 0u); }

}  // namespace
