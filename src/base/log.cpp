#include "base/log.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A message written lately, and how often it came again since.
struct TRecentMessage {
    int level;
    std::string text;
    int repeats = 0;
};

// Repeats of one of the last few messages are counted rather than written: a script that
// fails every frame writes the same two lines each time.
constexpr size_t kRecentMessages = 8;
// What one log receives at most; a count line quotes this much of its message.
constexpr size_t kMaxLogBytes = size_t{32} << 20;
constexpr size_t kQuotedBytes = 100;

struct TLogState {
    std::mutex mutex;
    int threshold = eLogWarning;
    std::FILE* file = nullptr;
    std::string path;
    bool stderrUsed = false;
    TLog::TTimeSource timeSource = &FormatTimeOfDay;
    std::string lastError;
    std::vector<TRecentMessage> recent;
    size_t written = 0;
    bool full = false;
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

void WriteToTargets(TLogState& state, const std::string& line) {
    if (state.file) WriteLine(state.file, line);
    if (!state.file || state.stderrUsed) {
        state.stderrUsed = true;
        WriteLine(stderr, line);
    }
}

// One line with the time and the level's prefix. Past the log's limit one line says so and
// nothing more is written.
void Emit(TLogState& state, int level, std::string_view message) {
    if (state.full) return;
    std::string line = state.timeSource();
    line += ": ";
    line += LevelPrefix(level);
    line += message;
    line += '\n';
    WriteToTargets(state, line);
    state.written += line.size();
    if (state.written < kMaxLogBytes) return;
    state.full = true;
    WriteToTargets(state, state.timeSource() + ": The log has reached " +
                              std::to_string(kMaxLogBytes >> 20) +
                              " MB: later messages are not written.\n");
}

// The start of the message, cut at a character's start.
std::string_view Quoted(std::string_view message) {
    if (message.size() <= kQuotedBytes) return message;
    size_t end = kQuotedBytes;
    while (end > 0 && (static_cast<unsigned char>(message[end]) & 0xC0) == 0x80) --end;
    return message.substr(0, end);
}

// A line with the count of every recent message that came again; the messages are then
// forgotten, so a count line always follows the lines it counts.
void WriteRepeats(TLogState& state) {
    bool repeated = false;
    for (const TRecentMessage& recent : state.recent) {
        if (recent.repeats == 0) continue;
        repeated = true;
        const std::string_view quoted = Quoted(recent.text);
        Emit(state, recent.level,
             "Repeated " + std::to_string(recent.repeats) +
                 (recent.repeats == 1 ? " more time: " : " more times: ") +
                 std::string(quoted) + (quoted.size() < recent.text.size() ? "..." : ""));
    }
    if (repeated) state.recent.clear();
}

// Counts the message when it is one of the recent ones; false when it is to be written.
bool CountRepeat(TLogState& state, int level, std::string_view message) {
    auto same = [&](const TRecentMessage& recent) {
        return recent.level == level && recent.text == message;
    };
    auto found = std::find_if(state.recent.begin(), state.recent.end(), same);
    if (found == state.recent.end()) return false;
    ++found->repeats;
    return true;
}

void Remember(TLogState& state, int level, std::string_view message) {
    if (state.recent.size() == kRecentMessages) state.recent.erase(state.recent.begin());
    state.recent.push_back({level, std::string(message)});
}

// A new log starts without recent messages and below its limit.
void StartAgain(TLogState& state) {
    state.recent.clear();
    state.written = 0;
    state.full = false;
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
    WriteRepeats(State());
    StartAgain(State());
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
    StartAgain(State());
    return true;
}

int TLog::FileDescriptor() { return g_fileDescriptor.load(); }

void TLog::Write(int level, std::string_view message) {
    TLogState& state = State();
    std::lock_guard lock(state.mutex);
    if (level > state.threshold) return;
    if (level == eLogError) state.lastError = message;
    if (CountRepeat(state, level, message)) return;
    WriteRepeats(state);
    Remember(state, level, message);
    Emit(state, level, message);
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
