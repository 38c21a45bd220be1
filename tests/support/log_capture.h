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
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            lines.push_back(text.substr(start + 2, end - start - 2));
            start = end + 1;
        }
        return lines;
    }

    // Forgets the lines so far.
    void Clear() {
        std::string path = m_dir.File("log");
        TLog::SetFile(std::fopen(path.c_str(), "w"), path);
    }

private:
    static std::string NoTime() { return {}; }

    TTempDirectory m_dir;
};
