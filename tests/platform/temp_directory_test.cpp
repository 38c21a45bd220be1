/*
 * Checks the life of the private temporary directory: made once per process with an owner file
 * inside, and removed by a later call when its process has ended. The removal test fills a
 * directory of its own with one entry for each reason to remove or keep, points TMPDIR there for
 * the single call, and compares the names that are left.
 */
#include "platform/temp_directory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/memory_status.h"
#include "support/temp_directory.h"

namespace {

TEST(TempDirectoryTest, IsPrivateToThisUserAndMadeOnce) {
    std::string path = TempDirectory::PrivatePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path, TempDirectory::PrivatePath());
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(path).parent_path(),
                                            std::filesystem::temp_directory_path()));
    // lstat does not follow a symbolic link, so a link to a directory would fail the check below.
    struct stat info {};
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, getuid());
}

// The directory says which process made it, in a file that process holds locked.
TEST(TempDirectoryTest, SaysWhichProcessMadeIt) {
    std::ifstream owner(TempDirectory::PrivatePath() + "/owner");
    pid_t pid = 0;
    owner >> pid;
    EXPECT_EQ(pid, getpid());
}

// Only directories of this user named like ours, whose owner file nobody holds locked,
// are left behind; anything else under $TMPDIR stays as it is.
TEST(TempDirectoryTest, RemovesOnlyTheDirectoriesOfPlayersThatHaveEnded) {
    TTempDirectory tmp;
    tmp.Write("qvplayer-ended1/owner", "1\n");
    // A second file beside the owner file: the directory has to go with all its contents.
    tmp.Write("qvplayer-ended1/model-1.assbin", "scene");
    tmp.Write("qvplayer-ended2/owner", "2\n");
    tmp.Write("qvplayer-living/owner", "3\n");
    // There is no file named owner here yet, only owner.new, and the directory has to stay.
    tmp.Write("qvplayer-making/owner.new", "4\n");
    tmp.Write("qvplayer-others/owner", "5\n");
    // Only root can give a directory away. For other users chown fails, the directory remains
    // theirs with an unlocked owner file, and it is removed like the ended ones.
    ASSERT_EQ(chown(tmp.File("qvplayer-others").c_str(), 65534, 65534), getuid() == 0 ? 0 : -1);
    tmp.Write("elsewhere/owner", "6\n");
    std::filesystem::create_directory_symlink(tmp.File("elsewhere"), tmp.File("qvplayer-linked"));
    tmp.Write("qvplayer-ownlnk/keep", "");
    std::filesystem::create_symlink(tmp.File("elsewhere/owner"), tmp.File("qvplayer-ownlnk/owner"));
    tmp.Write("qvplayer-file01", "");
    // The other names have six characters after the prefix; this one has eleven and so does not
    // match.
    tmp.Write("qvplayer-longer-name/owner", "7\n");
    // flock belongs to the open file, not to the process, so this descriptor conflicts with a lock
    // tried through another open, even in the same process.
    const int living = open(tmp.File("qvplayer-living/owner").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(living, LOCK_EX), 0);

    const char* previous = std::getenv("TMPDIR");
    const std::string kept = previous ? previous : "";
    setenv("TMPDIR", tmp.Path().c_str(), 1);
    TempDirectory::RemoveLeftBehind();
    previous ? setenv("TMPDIR", kept.c_str(), 1) : unsetenv("TMPDIR");
    close(living);

    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(tmp.Path())) {
        left.push_back(entry.path().filename().string());
    }
    // A directory is listed in no particular order, so both lists are sorted before they are
    // compared.
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = {"elsewhere",       "qvplayer-file01", "qvplayer-linked",
                                         "qvplayer-living", "qvplayer-longer-name",
                                         "qvplayer-making", "qvplayer-ownlnk"};
    if (getuid() == 0) expected.push_back("qvplayer-others");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(tmp.Exists("elsewhere/owner"));
}

TEST(MemoryStatusTest, ReportsAvailableMemory) { EXPECT_GT(MemoryStatus::AvailableBytes(), 0u); }

}  // namespace
