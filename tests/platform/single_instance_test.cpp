/*
 * Checks where the single-instance lock is put and how long it counts as held. The fixture points
 * XDG_DATA_HOME into its own temporary directory before each test, while the tests set or unset
 * XDG_RUNTIME_DIR themselves. Both variables belong to the whole process, so the values found at
 * the start are kept and put back for the tests that follow.
 */
#include "platform/single_instance.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/temp_directory.h"

namespace {

// The user's runtime and data directories for one test, put back afterwards.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Remember("XDG_RUNTIME_DIR", m_runtime);
        Remember("XDG_DATA_HOME", m_data);
        setenv("XDG_DATA_HOME", m_home.File("data").c_str(), 1);
    }
    void TearDown() override {
        Restore("XDG_RUNTIME_DIR", m_runtime);
        Restore("XDG_DATA_HOME", m_data);
    }

    // A null value records that the variable was unset, which differs from set but empty. The text
    // is copied, as a later setenv may invalidate what getenv returned.
    static void Remember(const char* name, std::unique_ptr<std::string>& value) {
        if (const char* set = std::getenv(name)) value = std::make_unique<std::string>(set);
    }
    static void Restore(const char* name, const std::unique_ptr<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // mkdir's mode is cut by the umask: under 022, 0770 would become 0750 and the group could not
    // write. chmod then sets the exact bits the case needs.
    std::string Directory(const std::string& name, mode_t mode) const {
        const std::string path = m_home.File(name);
        mkdir(path.c_str(), mode);
        chmod(path.c_str(), mode);
        return path;
    }
    static std::string DirectoryOf(const std::string& path) {
        return path.substr(0, path.rfind('/'));
    }

    TTempDirectory m_home;
    std::unique_ptr<std::string> m_runtime;
    std::unique_ptr<std::string> m_data;
};

// A lock where another user may write could be taken first, and every start would end, or
// made unreadable, and the check would be off: without a runtime directory of the user's
// own, the lock goes into the per-user data directory, which is made for the user alone.
TEST_F(SingleInstanceTest, TheLockLiesWhereOnlyTheUserCanWrite) {
    const struct {
        const char* name;
        const char* runtime;  // null: unset
        mode_t mode;
        bool inRuntime;
    } cases[] = {
        {"the user's runtime directory", "run", 0700, true},
        {"no runtime directory", nullptr, 0, false},
        {"a runtime directory anyone may write", "shared", 01777, false},
        {"a runtime directory the group may write", "group", 0770, false},
        {"a runtime directory that is missing", "missing", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string runtime;
        if (c.runtime) {
            // Mode 0 with a name gives a path that is set in the environment but never created.
            runtime = c.mode ? Directory(c.runtime, c.mode) : m_home.File(c.runtime);
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        // The checker ends with each round. Four cases share the data directory, so a lock that
        // outlived its round would make the next check fail.
        TSingleInstanceChecker checker("Quorvellan Player-tester");
        EXPECT_FALSE(checker.IsAnotherRunning());
        EXPECT_EQ(DirectoryOf(checker.LockPath()), c.inRuntime ? runtime : m_home.File("data"));
        struct stat info {};
        ASSERT_EQ(stat(DirectoryOf(checker.LockPath()).c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, getuid());
        // 022 holds the write bits of group and others: 0700 leaves 0, while 0770 would leave 020.
        EXPECT_EQ(info.st_mode & 022, 0u);
        EXPECT_EQ(access(checker.LockPath().c_str(), F_OK), 0);
    }
}

TEST_F(SingleInstanceTest, ASecondCheckerSeesTheFirstUntilItEnds) {
    unsetenv("XDG_RUNTIME_DIR");
    auto first = std::make_unique<TSingleInstanceChecker>("Quorvellan Player-tester");
    EXPECT_FALSE(first->IsAnotherRunning());
    // This checker lives only for the statement, while the first still holds the lock.
    EXPECT_TRUE(TSingleInstanceChecker("Quorvellan Player-tester").IsAnotherRunning());
    EXPECT_FALSE(TSingleInstanceChecker("Quorvellan Player-other").IsAnotherRunning());
    first.reset();
    EXPECT_FALSE(TSingleInstanceChecker("Quorvellan Player-tester").IsAnotherRunning());
}

}  // namespace
