#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "platform/child_process.h"
#include "support/log_capture.h"

namespace {

int WaitForTheEnd(TChildProcess& child) {
    int status = 0;
    while (!child.HasEnded(status)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return status;
}

// The child reads and writes through the socket that is its standard input.
TEST(ChildProcess, TheChildSpeaksThroughItsStandardInput) {
    TChildProcess child;
    ASSERT_TRUE(child.Start("/bin/sh", {"-c", "read line; echo \"got $line\" >&0"}));
    ASSERT_EQ(send(child.GetSocket(), "hello\n", 6, MSG_NOSIGNAL), 6);
    EXPECT_EQ(WaitForTheEnd(child), 0);
    char answer[32] = {};
    EXPECT_EQ(recv(child.GetSocket(), answer, sizeof answer, 0), 10);
    EXPECT_STREQ(answer, "got hello\n");
}

TEST(ChildProcess, AChildGoesWithItsObject) {
    pid_t pid = -1;
    {
        TChildProcess child;
        ASSERT_TRUE(child.Start("/bin/sleep", {"30"}));
        pid = child.GetPid();
        int status = 0;
        EXPECT_FALSE(child.HasEnded(status));
    }
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

// A descriptor the player holds without close-on-exec (a library's file) stays the
// player's; the child has its socket and the standard output and error.
TEST(ChildProcess, TheChildGetsNoDescriptorOfThePlayersAboveTheStandardOnes) {
    const int held = fcntl(STDERR_FILENO, F_DUPFD, 37);
    ASSERT_GE(held, 37);
    TChildProcess child;
    ASSERT_TRUE(child.Start("/bin/sh", {"-c", "ls /proc/self/fd >&0"}));
    EXPECT_EQ(WaitForTheEnd(child), 0);
    close(held);
    std::string listed(256, '\0');
    const ssize_t got = recv(child.GetSocket(), listed.data(), listed.size(), 0);
    listed.resize(size_t(std::max<ssize_t>(0, got)));
    // ls itself holds the directory it lists.
    EXPECT_EQ(listed, "0\n1\n2\n3\n");
}

TEST(ChildProcess, AProgramThatIsNotThereIsNotStarted) {
    TLogCapture log;
    TChildProcess child;
    EXPECT_FALSE(child.Start("/nonexistent/program", {}));
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
