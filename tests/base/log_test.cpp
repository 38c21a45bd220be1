#include "base/log.h"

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
