#include "base/log.h"

#include <atomic>
#include <ctime>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct TLogState {
    std::mutex mutex;
    int threshold = eLogWarning;
    std::FILE* file = nullptr;
    std::string path;
    bool stderrUsed = false;
    TLog::TTimeSource timeSource = &FormatTimeOfDay;
    std::string lastError;
};

std::atomic<int> g_fileDescriptor{-1};

TLogState& State() {
    static TLogState state;
    return state;
}

const char* LevelPrefix(int level) {
    switch (level) {
        case eLogError: return "Error: ";
        case eLogWarning: return "Warning: ";
        default: return "";
    }
}

void WriteLine(std::FILE* stream, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

}  // namespace

std::string FormatTimeOfDay() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

void TLog::SetThreshold(int level) {
    std::lock_guard lock(State().mutex);
    State().threshold = level;
}

int TLog::GetThreshold() {
    std::lock_guard lock(State().mutex);
    return State().threshold;
}

bool TLog::IsEnabled(int level) { return level <= GetThreshold(); }

std::FILE* TLog::OpenFile(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return nullptr;
    // Lines written to a FIFO that is read wait for their reader, as in any other file.
    std::FILE* file = fcntl(fd, F_SETFL, 0) == 0 ? fdopen(fd, "w") : nullptr;
    if (!file) close(fd);
    return file;
}

void TLog::SetFile(std::FILE* file, std::string path) {
    std::lock_guard lock(State().mutex);
    if (State().file) std::fclose(State().file);
    State().file = file;
    g_fileDescriptor.store(file ? fileno(file) : -1);
    State().path = file ? std::move(path) : std::string();
}

std::string TLog::GetFilePath() {
    std::lock_guard lock(State().mutex);
    return State().path;
}

bool TLog::HasFile() {
    std::lock_guard lock(State().mutex);
    return State().file != nullptr;
}

void TLog::CloseFile() { SetFile(nullptr, {}); }

bool TLog::TruncateFile() {
    std::lock_guard lock(State().mutex);
    std::FILE* file = State().file;
    if (!file || std::fflush(file) != 0 || ftruncate(fileno(file), 0) != 0) return false;
    std::rewind(file);
    return true;
}

int TLog::FileDescriptor() { return g_fileDescriptor.load(); }

void TLog::Write(int level, std::string_view message) {
    TLogState& state = State();
    std::lock_guard lock(state.mutex);
    if (level > state.threshold) return;
    if (level == eLogError) state.lastError = message;
    std::string line = state.timeSource();
    line += ": ";
    line += LevelPrefix(level);
    line += message;
    line += '\n';
    if (state.file) WriteLine(state.file, line);
    if (!state.file || state.stderrUsed) {
        state.stderrUsed = true;
        WriteLine(stderr, line);
    }
}

void TLog::SetTimeSource(TTimeSource source) {
    std::lock_guard lock(State().mutex);
    State().timeSource = source ? source : &FormatTimeOfDay;
}

void TLog::Reset() {
    CloseFile();
    std::lock_guard lock(State().mutex);
    State().threshold = eLogWarning;
    State().stderrUsed = false;
    State().timeSource = &FormatTimeOfDay;
    State().lastError.clear();
}

std::string TLog::GetLastError() {
    std::lock_guard lock(State().mutex);
    return State().lastError;
}
