#include "base/log.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <functional>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "base/saturated_int.h"

namespace {

// A message written lately, and how often it came again since. A message may be as long as a
// script's memory: only its start is kept, with its length and a hash of the whole.
struct TRecentMessage {
    int level;
    std::string start;
    size_t size;
    size_t hash;
    int repeats = 0;
};

// Repeats of one of the last few messages are counted rather than written: a script that
// fails every frame writes the same two lines each time.
constexpr size_t kRecentMessages = 8;
// What one log receives at most, the line that says it is full included; a count line
// quotes this much of its message.
constexpr size_t kMaxLogBytes = size_t{32} << 20;
constexpr size_t kQuotedBytes = 100;
// The last error is kept for a message box, which shows no more than this.
constexpr size_t kLastErrorBytes = 4096;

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

// The start of the text that takes at most that many bytes, cut at a character's start.
std::string_view CutAtCharacter(std::string_view text, size_t bytes) {
    if (text.size() <= bytes) return text;
    size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// One line with the time and the level's prefix. A line that would take the room the log
// has left is cut to it, and one line saying the log is full ends the log.
void Emit(TLogState& state, int level, std::string_view message) {
    if (state.full) return;
    const std::string time = state.timeSource();
    std::string line = time + ": " + LevelPrefix(level);
    const std::string fullLine = time + ": The log has reached " +
                                 std::to_string(kMaxLogBytes >> 20) +
                                 " MB: later messages are not written.\n";
    const size_t room = kMaxLogBytes - std::min(kMaxLogBytes, state.written + fullLine.size());
    if (line.size() + message.size() < room) {
        line += message;
        line += '\n';
        WriteToTargets(state, line);
        state.written += line.size();
        return;
    }
    if (line.size() < room) {
        line += CutAtCharacter(message, room - line.size() - 1);
        line += '\n';
        WriteToTargets(state, line);
    }
    WriteToTargets(state, fullLine);
    state.full = true;
}

// A line with the count of every recent message that came again; the messages are then
// forgotten, so a count line always follows the lines it counts.
void WriteRepeats(TLogState& state) {
    bool repeated = false;
    for (const TRecentMessage& recent : state.recent) {
        if (recent.repeats == 0) continue;
        repeated = true;
        Emit(state, recent.level,
             "Repeated " + std::to_string(recent.repeats) +
                 (recent.repeats == 1 ? " more time: " : " more times: ") + recent.start +
                 (recent.start.size() < recent.size ? "..." : ""));
    }
    if (repeated) state.recent.clear();
}

// Counts the message when it is one of the recent ones; false when it is to be written.
bool CountRepeat(TLogState& state, int level, std::string_view message, size_t hash) {
    auto same = [&](const TRecentMessage& recent) {
        return recent.level == level && recent.size == message.size() && recent.hash == hash &&
               message.starts_with(recent.start);
    };
    auto found = std::find_if(state.recent.begin(), state.recent.end(), same);
    if (found == state.recent.end()) return false;
    found->repeats = SaturatedAdd(found->repeats, 1);
    return true;
}

void Remember(TLogState& state, int level, std::string_view message, size_t hash) {
    if (state.recent.size() == kRecentMessages) state.recent.erase(state.recent.begin());
    state.recent.push_back(
        {level, std::string(CutAtCharacter(message, kQuotedBytes)), message.size(), hash});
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
    if (level == eLogError) state.lastError = CutAtCharacter(message, kLastErrorBytes);
    const size_t hash = std::hash<std::string_view>{}(message);
    if (CountRepeat(state, level, message, hash)) return;
    WriteRepeats(state);
    Remember(state, level, message, hash);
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
