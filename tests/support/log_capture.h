#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "base/log.h"
#include "support/temp_directory.h"

// Collects the log lines written while it lives, without their time of day, at the given
// threshold (detail by default, so that the data model's own messages appear too).
class TLogCapture {
public:
    explicit TLogCapture(int threshold = eLogDetail) {
        TLog::Reset();
        TLog::SetTimeSource(&NoTime);
        TLog::SetThreshold(threshold);
        Clear();
    }
    ~TLogCapture() { TLog::Reset(); }
    TLogCapture(const TLogCapture&) = delete;
    TLogCapture& operator=(const TLogCapture&) = delete;

    // The lines so far, each as "Warning: text", "Error: text" or just the text.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::string text = m_dir.Read("log");
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            lines.push_back(text.substr(start + kPrefix.size(), end - start - kPrefix.size()));
        }
        return lines;
    }

    // Forgets the lines so far, also the count of a repeat still to be written.
    void Clear() {
        TLog::CloseFile();
        std::string path = m_dir.File("log");
        TLog::SetFile(std::fopen(path.c_str(), "w"), path);
    }

private:
    // The time of day is left out, so each line starts with the separator alone.
    static inline const std::string kPrefix = ": ";
    static std::string NoTime() { return {}; }

    TTempDirectory m_dir;
};
