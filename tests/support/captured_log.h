#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "base/log.h"
#include "support/temp_directory.h"

// Collects what the log receives during one test, without the time of day: each line as
// "Error: message", "Warning: message" or "message".
class TCapturedLog {
public:
    explicit TCapturedLog(int threshold = eLogInfo) {
        TLog::Reset();
        TLog::SetTimeSource(&NoTime);
        TLog::SetThreshold(threshold);
        TLog::SetFile(std::fopen(m_directory.File("log").c_str(), "w"), m_directory.File("log"));
    }
    ~TCapturedLog() { TLog::Reset(); }
    TCapturedLog(const TCapturedLog&) = delete;
    TCapturedLog& operator=(const TCapturedLog&) = delete;

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::string text = m_directory.Read("log");
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            lines.push_back(text.substr(start + kPrefix.size(), end - start - kPrefix.size()));
        }
        return lines;
    }

private:
    static inline const std::string kPrefix = "-: ";
    static std::string NoTime() { return "-"; }

    TTempDirectory m_directory;
};
