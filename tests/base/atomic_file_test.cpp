#include "base/atomic_file.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/log_capture.h"
#include "support/temp_directory.h"

// Every fsync of the test program passes here. While a test records, each call notes what
// was synced and which file the watched path named at that moment.
namespace {

struct TSync {
    bool directory;
    ino_t inode;
    ino_t watchedInode;
};

std::vector<TSync>* g_syncs = nullptr;
std::string g_watchedPath;

ino_t InodeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

}  // namespace

extern "C" int fsync(int fd) {
    if (g_syncs) {
        struct stat info {};
        fstat(fd, &info);
        g_syncs->push_back({S_ISDIR(info.st_mode), info.st_ino, InodeOf(g_watchedPath)});
    }
    return int(syscall(SYS_fsync, fd));
}

// While set, the next close of a stdio stream closes it and then reports a failure, as a
// close whose last write-back failed does. The sanitizers' own fclose is weak.
namespace {

std::atomic<bool> g_failNextClose{false};

}  // namespace

extern "C" int fclose(FILE* stream) {
    using TClose = int (*)(FILE*);
    static const TClose real = reinterpret_cast<TClose>(dlsym(RTLD_NEXT, "fclose"));
    const int result = real(stream);
    if (!g_failNextClose.exchange(false)) return result;
    errno = EIO;
    return EOF;
}

namespace {

size_t FileCount(const TTempDirectory& directory) {
    return size_t(std::distance(std::filesystem::directory_iterator(directory.Path()), {}));
}

std::set<std::string> Names(const TTempDirectory& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory.Path())) {
        names.insert(entry.path().filename().string());
    }
    return names;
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

// Every byte is on disk before the rename: a close that fails after it leaves the new file
// complete in its place, which is a save that succeeded.
TEST(ReplacingFileTest, ACloseThatFailsAfterTheRenameIsStillACommit) {
    TTempDirectory directory;
    directory.Write("save.zek", "old");
    TLogCapture log;
    TReplacingFile file;
    ASSERT_TRUE(file.Open(directory.File("save.zek")));
    std::fputs("new", file.Stream());
    g_failNextClose = true;
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(directory.Read("save.zek"), "new");
    EXPECT_EQ(Names(directory), std::set<std::string>{"save.zek"});
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Warning: Closing " +
                                                    directory.File("save.zek") +
                                                    " after writing it failed; its content is "
                                                    "complete"});
}

TEST(ReplacingFileTest, AMissingDirectoryFailsToOpen) {
    TTempDirectory directory;
    TReplacingFile file;
    EXPECT_FALSE(file.Open(directory.File("missing/file")));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(WriteFileAtomically(directory.File("whole"), "content"));
    EXPECT_EQ(directory.Read("whole"), "content");
}

// A write killed between creating its temporary file and the rename leaves the old file and
// the temporary file; the next write of the same file takes the temporary file away.
TEST(ReplacingFileTest, TheNextWriteRemovesTheTemporaryFileOfAKilledWrite) {
    TTempDirectory directory;
    const std::string path = directory.File("savegame00.dat");
    directory.Write("savegame00.dat", "old");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TReplacingFile file;
        if (file.Open(path)) {
            std::fputs("half of the new", file.Stream());
            std::fflush(file.Stream());
        }
        kill(getpid(), SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(directory.Read("savegame00.dat"), "old");
    ASSERT_EQ(FileCount(directory), 2u);

    ASSERT_TRUE(WriteFileAtomically(path, "new"));
    EXPECT_EQ(directory.Read("savegame00.dat"), "new");
    EXPECT_THAT(Names(directory), ::testing::ElementsAre("savegame00.dat"));
}

// Only names of the target's own temporary-file pattern are taken, and only when no write
// is still filling them.
TEST(ReplacingFileTest, OnlyAbandonedTemporaryFilesOfTheSameTargetAreRemoved) {
    TTempDirectory directory;
    const std::set<std::string> kept = {
        "config.ini",
        "config.ini.backup",             // a user's copy
        "config.ini.qvtmp-abc",          // too short for the pattern
        "config.ini.qvtmp-abc-12",       // not letters and digits
        "config.ini.qvtmp-a1B2c3.old",   // more after the pattern
        "config.ini.qvtmp-dir123/",      // a directory
        "Config.ini.qvtmp-a1B2c3",       // another file's
        "other.ini.qvtmp-a1B2c3",
        "config.ini.XYZabc",
    };
    for (const std::string& name : kept) {
        if (name.ends_with('/')) {
            std::filesystem::create_directory(directory.File(name));
        } else {
            directory.Write(name, "kept");
        }
    }
    directory.Write("config.ini.qvtmp-a1B2c3", "left over");
    directory.Write("config.ini.qvtmp-ZZZZZZ", "left over");

    // A write in progress holds its temporary file.
    TReplacingFile running;
    ASSERT_TRUE(running.Open(directory.File("config.ini")));
    std::fputs("from the running write", running.Stream());
    std::set<std::string> expected = Names(directory);
    expected.erase("config.ini.qvtmp-a1B2c3");
    expected.erase("config.ini.qvtmp-ZZZZZZ");

    ASSERT_TRUE(WriteFileAtomically(directory.File("config.ini"), "second"));
    EXPECT_EQ(Names(directory), expected);
    EXPECT_EQ(directory.Read("config.ini"), "second");

    ASSERT_TRUE(running.Commit());
    EXPECT_EQ(directory.Read("config.ini"), "from the running write");
}

// The new name is only lasting once the directory is on disk: the directory is synced after
// the rename, when its entry names the new file.
TEST(ReplacingFileTest, TheDirectoryIsSyncedAfterTheRename) {
    TTempDirectory directory;
    directory.Write("config.ini", "old");
    std::vector<TSync> syncs;
    g_watchedPath = directory.File("config.ini");
    g_syncs = &syncs;
    bool written = WriteFileAtomically(directory.File("config.ini"), "new");
    g_syncs = nullptr;
    ASSERT_TRUE(written);

    ino_t writtenInode = InodeOf(directory.File("config.ini"));
    ino_t directoryInode = InodeOf(directory.Path());
    auto content = std::find_if(syncs.begin(), syncs.end(),
                                [&](const TSync& s) { return s.inode == writtenInode; });
    ASSERT_NE(content, syncs.end()) << "the content is synced";
    auto entry = std::find_if(content, syncs.end(), [&](const TSync& s) {
        return s.directory && s.inode == directoryInode;
    });
    ASSERT_NE(entry, syncs.end()) << "the directory is synced after the content";
    EXPECT_EQ(entry->watchedInode, writtenInode) << "the directory is synced after the rename";
}

}  // namespace
