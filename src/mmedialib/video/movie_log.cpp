#include "mmedialib/video/movie_log.h"

#include <cstdarg>
#include <string>

#include "base/log.h"
#include "mmedialib/video/movie_library.h"

namespace {

// FFmpeg may give one line in pieces; a thread's pieces are joined until the line ends.
// A damaged movie makes a decoder say the same thing for every picture: a line like the one
// before is counted, not written again.
thread_local std::string t_line;
thread_local std::string t_lastLine;
thread_local int t_repeats = 0;
thread_local int t_printPrefix = 1;

TLogLevel GameLevel(int level) { return level <= AV_LOG_ERROR ? eLogError : eLogWarning; }

void WriteLine(int level) {
    while (!t_line.empty() && (t_line.back() == '\n' || t_line.back() == '\r')) t_line.pop_back();
    if (t_line.empty()) return;
    if (t_line == t_lastLine) {
        ++t_repeats;
    } else {
        if (t_repeats > 0) {
            TLog::Write(GameLevel(level),
                        fmt::sprintf("FFmpeg: last message repeated %d times", t_repeats));
        }
        TLog::Write(GameLevel(level), "FFmpeg: " + t_line);
        t_lastLine = t_line;
        t_repeats = 0;
    }
    t_line.clear();
}

void LogCallback(void* context, int level, const char* format, va_list arguments) {
    if (level > Av().av_log_get_level()) return;
    char piece[1024];
    Av().av_log_format_line2(context, level, format, arguments, piece, sizeof piece,
                             &t_printPrefix);
    t_line += piece;
    if (!t_line.empty() && t_line.back() == '\n') WriteLine(level);
}

}  // namespace

void RouteMovieLogToGameLog() {
    Av().av_log_set_flags(AV_LOG_SKIP_REPEATED);
    Av().av_log_set_level(AV_LOG_WARNING);
    Av().av_log_set_callback(&LogCallback);
}

void SilenceMovieLog() { Av().av_log_set_level(AV_LOG_QUIET); }
