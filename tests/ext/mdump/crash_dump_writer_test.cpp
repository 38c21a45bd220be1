/*
 * Crashes child processes on purpose and checks the dump file and the messages they leave behind.
 * CrashChild forks, points the child's standard error at a file, runs the given crash there and
 * returns the signal that ended the child with the text it wrote. The tests then look for the dump
 * in the temporary directory. Since the crash and the choice of dump directory happen in the
 * child, the test process keeps running and its own settings stay as they were.
 */
#include "ext/mdump/crash_dump_writer.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "base/thread_start.h"
#include "support/temp_directory.h"

namespace {

TCrashDumpWriter& Writer() {
    // One writer serves all tests; its name gives the dump its file name, crashtest.dmp.
    static TCrashDumpWriter writer("crashtest");
    return writer;
}

[[noreturn]] void FaultOnProtectedPage() {
    // A page without access rights makes the write below raise SIGSEGV. Should the write go
    // through, abort ends the child with SIGABRT instead, which the tests tell apart.
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
    std::abort();
}

// Recurses until the thread's stack is used up; the depth keeps the compiler from seeing an
// endless recursion.
[[gnu::noinline]] int OverflowTheStack(int depth) {
    // The volatile array makes every call use over 1 KB of stack, and reading it after the
    // recursive call keeps that call from becoming a jump that reuses the frame.
    volatile char frame[1024];
    frame[0] = char(depth);
    if (depth < 0) return 0;
    return OverflowTheStack(depth + 1) + frame[0];
}

struct TCrash {
    int signal = 0;
    std::string stderrText;
};

// Runs the crash in a child process whose working directory is `cwd`; standard error goes
// to a file so the messages can be read.
TCrash CrashChild(const TTempDirectory& dir, const std::string& cwd,
                  const std::function<void()>& crash) {
    // The writer must exist before the fork, so that the child starts with it in place.
    Writer();
    std::string errPath = dir.File("stderr.txt");
    pid_t pid = fork();
    if (pid == 0) {
        // _exit skips the exit handlers and the buffered output inherited from the test process.
        // Codes 100 (setup failed) and 101 (the crash returned) are normal exits, so both show up
        // as signal 0.
        if (!freopen(errPath.c_str(), "w", stderr) || chdir(cwd.c_str()) != 0) _exit(100);
        crash();
        _exit(101);
    }
    int status = 0;
    // The child has ended once this returns, so the files it wrote can be read.
    waitpid(pid, &status, 0);
    TCrash result;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.stderrText = dir.Read("stderr.txt");
    return result;
}

}  // namespace

TEST(CrashDumpWriterTest, WithoutDirectoryTheDumpGoesToTheWorkingDirectory) {
    TTempDirectory dir;
    TCrash crash = CrashChild(dir, dir.Path(), [] {
        TCrashDumpWriter::SetDumpDirectory("");
        FaultOnProtectedPage();
    });
    EXPECT_EQ(crash.signal, SIGSEGV);
    ASSERT_TRUE(dir.Exists("crashtest.dmp"));
    std::string report = dir.Read("crashtest.dmp");
    EXPECT_NE(report.find("Signal: 11 (SIGSEGV)"), std::string::npos) << report;
    EXPECT_NE(report.find("Back trace:"), std::string::npos);
    EXPECT_NE(crash.stderrText.find(
                  "Error: Abnormal program termination. Saved dump file to 'crashtest.dmp'"),
              std::string::npos)
        << crash.stderrText;
    EXPECT_NE(crash.stderrText.find("Error: Executable: Quorvellan "), std::string::npos);
}

// The overflow case needs more than a handler: with the thread's stack used up, a handler can run
// only on an alternate signal stack, which belongs to a single thread. It therefore depends on
// what StartThread prepares.
TEST(CrashDumpWriterTest, DumpDirectoryAndOtherSignals) {
    struct Case {
        const char* name;
        int signal;
        std::function<void()> crash;
    } cases[] = {
        {"abort", SIGABRT, [] { std::abort(); }},
        {"fpe", SIGFPE, [] { raise(SIGFPE); }},
        // Threads the program starts get the writer's preparation without asking for it.
        {"thread", SIGSEGV,
         [] { ThreadStart::StartThread([] { FaultOnProtectedPage(); }).join(); }},
        {"stack overflow", SIGSEGV,
         [] { ThreadStart::StartThread([] { OverflowTheStack(0); }).join(); }},
    };
    for (const Case& c : cases) {
        TTempDirectory dir;
        mkdir(dir.File("base").c_str(), 0700);
        // The writer gets the directory with its closing slash, and the message is expected to
        // show the two joined as they are.
        std::string base = dir.File("base") + "/";
        TCrash crash = CrashChild(dir, dir.Path(), [&] {
            TCrashDumpWriter::SetDumpDirectory(base);
            c.crash();
        });
        // Writing the dump must not hide the cause: the process still ends by the signal that
        // started it.
        EXPECT_EQ(crash.signal, c.signal) << c.name;
        EXPECT_TRUE(dir.Exists("base/crashtest.dmp")) << c.name;
        EXPECT_FALSE(dir.Exists("crashtest.dmp")) << c.name;
        EXPECT_NE(crash.stderrText.find("Saved dump file to '" + base + "crashtest.dmp'"),
                  std::string::npos)
            << c.name << crash.stderrText;
    }
}

TEST(CrashDumpWriterTest, UnwritableDirectoryIsReported) {
    TTempDirectory dir;
    // This directory is not created, so opening the dump fails with error 2, ENOENT.
    std::string missing = dir.File("missing") + "/";
    TCrash crash = CrashChild(dir, dir.Path(), [&] {
        TCrashDumpWriter::SetDumpDirectory(missing);
        FaultOnProtectedPage();
    });
    EXPECT_EQ(crash.signal, SIGSEGV);
    EXPECT_NE(crash.stderrText.find("Abnormal program termination. Failed to create dump file '" +
                                    missing + "crashtest.dmp' (error 2)"),
              std::string::npos)
        << crash.stderrText;
}
