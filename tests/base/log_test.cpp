#include "base/log.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_directory.h"

namespace {

std::string FixedTime() { return "12:34:56"; }

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        TLog::Reset();
        TLog::SetTimeSource(&FixedTime);
    }
    void TearDown() override { TLog::Reset(); }

    void UseFile() { TLog::SetFile(std::fopen(m_dir.File("log").c_str(), "w"), m_dir.File("log")); }
    std::string FileText() { return m_dir.Read("log"); }

    TTempDirectory m_dir;
};

}  // namespace

TEST_F(LogTest, LinesCarryTimeAndLevelPrefix) {
    UseFile();
    TLog::SetThreshold(eLogInfo);
    LogError("bad %s", "file");
    LogWarning("odd %d", 3);
    LogDetail("detail");
    LogInfo("note");
    EXPECT_EQ(FileText(),
              "12:34:56: Error: bad file\n12:34:56: Warning: odd 3\n12:34:56: detail\n"
              "12:34:56: note\n");
}

TEST_F(LogTest, ThresholdDropsHigherLevels) {
    struct Case {
        int threshold;
        const char* expected;
    } cases[] = {
        {eLogError, "12:34:56: Error: E\n"},
        {eLogWarning, "12:34:56: Error: E\n12:34:56: Warning: W\n"},
        {eLogInfo, "12:34:56: Error: E\n12:34:56: Warning: W\n12:34:56: D\n12:34:56: I\n"},
    };
    for (const Case& c : cases) {
        UseFile();
        TLog::SetThreshold(c.threshold);
        LogError("E");
        LogWarning("W");
        LogDetail("D");
        LogInfo("I");
        EXPECT_EQ(FileText(), c.expected) << c.threshold;
    }
}

TEST_F(LogTest, StandardErrorKeepsLinesOnceItWasUsed) {
    testing::internal::CaptureStderr();
    LogWarning("before the file");
    UseFile();
    LogWarning("after the file");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("before the file"), std::string::npos);
    EXPECT_NE(err.find("after the file"), std::string::npos);
    EXPECT_EQ(FileText(), "12:34:56: Warning: after the file\n");
}

TEST_F(LogTest, NothingOnStandardErrorWhenTheFileCameFirst) {
    UseFile();
    testing::internal::CaptureStderr();
    LogError("only in the file");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Repeats of a recent message are counted: one line with the count comes before the next
// other message, or when the file is closed, so a message failing every frame, alone or
// with another one, writes its lines once.
TEST_F(LogTest, RepeatsOfRecentMessagesAreCountedNotWritten) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, const char*>> messages;  // written in order, then closed
        const char* expected;
    } cases[] = {
        {"one message", {{eLogError, "boom"}, {eLogError, "boom"}, {eLogError, "boom"},
                         {eLogWarning, "next"}},
         "T: Error: boom\nT: Error: Repeated 2 more times: boom\nT: Warning: next\n"},
        {"a pair", {{eLogError, "a"}, {eLogError, "b"}, {eLogError, "a"}, {eLogError, "b"},
                    {eLogError, "a"}},
         "T: Error: a\nT: Error: b\nT: Error: Repeated 2 more times: a\n"
         "T: Error: Repeated 1 more time: b\n"},
        {"another level", {{eLogError, "same"}, {eLogWarning, "same"}},
         "T: Error: same\nT: Warning: same\n"},
        {"after the count", {{eLogError, "a"}, {eLogError, "a"}, {eLogError, "b"},
                             {eLogError, "a"}},
         "T: Error: a\nT: Error: Repeated 1 more time: a\nT: Error: b\nT: Error: a\n"},
    };
    TLog::SetTimeSource([] { return std::string("T"); });
    for (const Case& c : cases) {
        UseFile();
        for (const auto& [level, message] : c.messages) TLog::Write(level, message);
        TLog::CloseFile();
        EXPECT_EQ(FileText(), c.expected) << c.name;
    }
}

TEST_F(LogTest, ACountLineQuotesTheStartOfALongMessage) {
    UseFile();
    const std::string text = std::string(99, 'a') + "\xC3\xA9" + std::string(50, 'b');
    for (int i = 0; i < 3; ++i) LogError("%s", text);
    TLog::CloseFile();
    EXPECT_EQ(FileText(), "12:34:56: Error: " + text +
                              "\n12:34:56: Error: Repeated 2 more times: " +
                              std::string(99, 'a') + "...\n");
}

// Long messages are compared whole, though only their start is kept: two that differ only
// far behind it are two messages.
TEST_F(LogTest, LongMessagesThatDifferOnlyAtTheirEndAreNoRepeats) {
    UseFile();
    const std::string start(5000, 'a');
    for (const char* end : {"x", "y", "y"}) LogError("%s%s", start, end);
    TLog::CloseFile();
    EXPECT_EQ(FileText(), "12:34:56: Error: " + start + "x\n12:34:56: Error: " + start +
                              "y\n12:34:56: Error: Repeated 1 more time: " +
                              std::string(100, 'a') + "...\n");
}

// A log takes 32 MB, the line that says it is full included: lines that pass it, a long one
// or one as long as a script's memory holds, are cut there, and nothing more comes until a
// new file.
TEST_F(LogTest, AFullLogSaysSoOnceAndTakesNoMore) {
    constexpr size_t kCap = size_t{32} << 20;
    const std::string line(30000, 'x');
    const std::string huge(size_t{100} << 20, 'y');
    const std::string full =
        "12:34:56: The log has reached 32 MB: later messages are not written.\n";
    struct Case {
        const char* name;
        std::function<void()> write;
        char cutAt;  // the character the line cut at the end is made of
    } cases[] = {
        {"many lines", [&] { for (int i = 0; i < 1200; ++i) LogWarning("%d %s", i, line); }, 'x'},
        {"one line", [&] { TLog::Write(eLogWarning, huge); }, 'y'},
        {"repeats counted", [&] {
             TLog::Write(eLogWarning, huge);
             TLog::Write(eLogWarning, huge);
         }, 'y'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseFile();
        c.write();
        LogError("after the limit");
        const std::string path = m_dir.File("log");
        const size_t size = std::filesystem::file_size(path);
        EXPECT_LE(size, kCap);
        EXPECT_GT(size, kCap - 4);
        // The file is read from its end only: read whole, it takes the sanitizer build seconds.
        std::ifstream file(path, std::ios::binary);
        std::string end(200, '\0');
        file.seekg(std::streamoff(size - end.size()));
        file.read(end.data(), std::streamsize(end.size()));
        EXPECT_EQ(end, std::string(end.size() - full.size() - 1, c.cutAt) + "\n" + full);
    }
    UseFile();
    LogError("a new file");
    EXPECT_EQ(FileText(), "12:34:56: Error: a new file\n");
}
