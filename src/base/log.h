#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include <fmt/printf.h>

// Message levels. The threshold takes the codes 1, 2 and 5; the data model's own
// diagnostics use 3 and so appear only when the threshold is info.
enum TLogLevel : int {
    eLogError = 1,
    eLogWarning = 2,
    eLogDetail = 3,
    eLogInfo = 5,
};

// The process-wide log. Until a log file is installed, lines go to standard error; once
// any line went there, standard error keeps receiving every later line beside the file.
// A message that is one of the last eight written is counted instead of written again: the
// count comes as one line ("Repeated N more times: ...") before the next other message, or
// when the file is closed. A log takes 32 MB, the line that says it is full included: a
// line that does not fit is cut, that line follows and nothing more is written, until a new
// file or the file's truncation starts it again.
// Safe to call from any thread.
class TLog {
public:
    static void SetThreshold(int level);
    static int GetThreshold();
    static bool IsEnabled(int level);

    // Opens a file for the log, emptied, its descriptor closed on exec; null when it cannot be
    // opened. A FIFO that no one reads is refused rather than waited for.
    static std::FILE* OpenFile(const std::string& path);
    // Takes ownership of an open stream (closed by CloseFile); null leaves standard error
    // as the only target.
    static void SetFile(std::FILE* file, std::string path);
    static std::string GetFilePath();
    static bool HasFile();
    static void CloseFile();
    // Empties the log file through its own stream, so the next line starts the file again.
    // False without a log file or when the file cannot be cut.
    static bool TruncateFile();
    // The log file's descriptor, or -1; readable from a signal handler.
    static int FileDescriptor();

    static void Write(int level, std::string_view message);
    // The text of the last error written (its first 4 KB), without time and prefix; empty
    // when none was.
    static std::string GetLastError();

    // Replaces the time of day at the start of each line; tests make lines predictable.
    using TTimeSource = std::string (*)();
    static void SetTimeSource(TTimeSource source);

    // Forgets everything: threshold 2, no file, standard error not yet used.
    static void Reset();
};

// Formats the time of day as "HH:MM:SS" in local time.
std::string FormatTimeOfDay();

template <typename... Args>
void LogError(const char* format, const Args&... args) {
    if (TLog::IsEnabled(eLogError)) TLog::Write(eLogError, fmt::sprintf(format, args...));
}

template <typename... Args>
void LogWarning(const char* format, const Args&... args) {
    if (TLog::IsEnabled(eLogWarning)) TLog::Write(eLogWarning, fmt::sprintf(format, args...));
}

template <typename... Args>
void LogDetail(const char* format, const Args&... args) {
    if (TLog::IsEnabled(eLogDetail)) TLog::Write(eLogDetail, fmt::sprintf(format, args...));
}

template <typename... Args>
void LogInfo(const char* format, const Args&... args) {
    if (TLog::IsEnabled(eLogInfo)) TLog::Write(eLogInfo, fmt::sprintf(format, args...));
}
