/*
 * Turns a fatal signal into a text report on disk and two lines in the log, then lets the signal
 * end the process. The constructor fills the globals that the handler reads (name, dump path, UTC
 * offset) and installs the handlers last, once all of that is ready. OnFatalSignal lets one thread
 * through to ReportAndWriteDump; an unhandled exception gets there too, through the abort in
 * OnTerminate. Code on that path builds its text in TSafeText buffers on the stack and writes it
 * to plain file descriptors.
 */
#include "ext/mdump/crash_dump_writer.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>

#include "base/log.h"
#include "base/thread_start.h"
#include "build_info.h"
#include "platform/message_box.h"

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kMessageSize = 1000;

char g_appName[64] = "Application";
char g_dumpPath[PATH_MAX] = "Application.dmp";
// Taken once at construction, because localtime_r is not async-signal-safe and the handler needs
// local time.
long g_utcOffset = 0;
std::atomic<bool> g_crashing{false};
bool g_constructed = false;

// A tiny async-signal-safe text builder: no allocation, no stdio.
class TSafeText {
public:
    // Text beyond 999 characters is cut off; one byte stays free for the terminator.
    TSafeText& operator<<(const char* text) {
        while (*text && m_length + 1 < sizeof m_buffer) m_buffer[m_length++] = *text++;
        m_buffer[m_length] = 0;
        return *this;
    }
    TSafeText& operator<<(long value) {
        char digits[24];
        int count = 0;
        // Negating in unsigned arithmetic gives the right magnitude for the smallest long too,
        // whose positive value does not fit a long.
        unsigned long magnitude = value < 0 ? 0ul - static_cast<unsigned long>(value) : value;
        do {
            digits[count++] = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        if (value < 0) *this << "-";
        while (count) {
            char one[2] = {digits[--count], 0};
            *this << one;
        }
        return *this;
    }
    TSafeText& Hex(unsigned long value) {
        char digits[2 + 16 + 1] = "0x";
        // Takes four bits at a time from the top, so the result has 16 digits with leading zeros:
        // 0x1f becomes 0x000000000000001f.
        for (int i = 0; i < 16; ++i) digits[2 + i] = "0123456789abcdef"[(value >> (60 - 4 * i)) & 15];
        digits[18] = 0;
        return *this << digits;
    }
    TSafeText& TwoDigits(long value) {
        char digits[3] = {char('0' + value / 10 % 10), char('0' + value % 10), 0};
        return *this << digits;
    }
    const char* c_str() const { return m_buffer; }
    size_t size() const { return m_length; }

private:
    char m_buffer[kMessageSize];
    size_t m_length = 0;
};

void WriteAll(int fd, const char* data, size_t size) {
    while (fd >= 0 && size > 0) {
        ssize_t written = write(fd, data, size);
        if (written <= 0) return;
        data += written;
        size -= size_t(written);
    }
}

void WriteText(int fd, const TSafeText& text) { WriteAll(fd, text.c_str(), text.size()); }

// A log line as the log writes it, made without the log's lock: the faulting thread may
// hold it.
void LogCrashLine(const char* message) {
    // Second of the local day: 82800 (23:00 UTC) with an offset of 7200 gives 90000 % 86400 =
    // 3600, printed as 01:00:00.
    long seconds = (static_cast<long>(time(nullptr)) + g_utcOffset) % 86400;
    TSafeText line;
    line.TwoDigits(seconds / 3600) << ":";
    line.TwoDigits(seconds / 60 % 60) << ":";
    line.TwoDigits(seconds % 60) << ": Error: " << message << "\n";
    WriteAll(TLog::FileDescriptor(), line.c_str(), line.size());
    WriteAll(STDERR_FILENO, line.c_str(), line.size());
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        case SIGABRT: return "SIGABRT";
        default: return "signal";
    }
}

void CopyMemoryMap(int fd) {
    int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0) return;
    char buffer[4096];
    ssize_t count;
    while ((count = read(maps, buffer, sizeof buffer)) > 0) WriteAll(fd, buffer, size_t(count));
    close(maps);
}

bool WriteReport(int fd, int signal, const siginfo_t* info) {
    TSafeText header;
    header << "Crash report of " << g_appName << " " << BuildInfo::kVersion << " (Build date: "
           << BuildInfo::kDate << ", Build " << long(BuildInfo::kNumber) << ")\n";
    header << "Signal: " << long(signal) << " (" << SignalName(signal) << "), code "
           << long(info ? info->si_code : 0) << ", address ";
    header.Hex(info ? reinterpret_cast<unsigned long>(info->si_addr) : 0) << "\n";
    header << "Process: " << long(getpid()) << ", thread: " << long(syscall(SYS_gettid)) << "\n";
    header << "\nBack trace:\n";
    // The header reaches the file before the stack is walked, so it is kept even if the walk
    // through a damaged stack fails.
    WriteText(fd, header);
    void* frames[64];
    int depth = backtrace(frames, 64);
    // Writes straight to the descriptor; backtrace_symbols would allocate its result with malloc.
    backtrace_symbols_fd(frames, depth, fd);
    WriteAll(fd, "\nMemory map:\n", 13);
    CopyMemoryMap(fd);
    // EINVAL means that the target does not support fsync, as with a pipe, and does not count as a
    // failure to save.
    return fsync(fd) == 0 || errno == EINVAL;
}

void ReportAndWriteDump(int signal, const siginfo_t* info) {
    TSafeText message;
    // Replaces the content of an earlier dump at the same path; a newly created file is readable
    // by its owner only.
    int fd = open(g_dumpPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        message << "Abnormal program termination. Failed to create dump file '" << g_dumpPath
                << "' (error " << long(errno) << ")";
    } else if (WriteReport(fd, signal, info)) {
        message << "Abnormal program termination. Saved dump file to '" << g_dumpPath << "'";
    } else {
        message << "Abnormal program termination. Failed to save dump file to '" << g_dumpPath
                << "' (error " << long(errno) << ")";
    }
    if (fd >= 0) close(fd);
    LogCrashLine(message.c_str());
    TSafeText executable;
    executable << "Executable: Quorvellan " << BuildInfo::kVersion << " (Build date: "
               << BuildInfo::kDate << ", Build " << long(BuildInfo::kNumber) << ")";
    LogCrashLine(executable.c_str());
}

void OnFatalSignal(int signal, siginfo_t* info, void*) {
    if (g_crashing.exchange(true)) {
        // Another thread is writing the report; it ends the process.
        for (;;) pause();
    }
    int savedErrno = errno;
    ReportAndWriteDump(signal, info);
    errno = savedErrno;
    // The signal is blocked while its handler runs, so the raise stays pending until the handler
    // returns; by then the default action is back and ends the process with this same signal.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

void OnTerminate() {
    LogCrashLine("Abnormal program termination. An exception was not handled.");
    // abort raises SIGABRT, whose handler writes the report.
    std::abort();
}

void InstallHandlers() {
    struct sigaction action {};
    action.sa_sigaction = &OnFatalSignal;
    // SA_ONSTACK moves the handler to the thread's alternate stack; after a stack overflow the
    // normal stack has no room for it.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
    std::set_terminate(&OnTerminate);
}

void BuildDumpPath(const std::string& directory) {
    // The directory is joined without adding a separator: "logs/" and the name qvplayer give
    // logs/qvplayer.dmp.
    std::string path = directory + g_appName + ".dmp";
    if (path.size() >= sizeof g_dumpPath) {
        LogWarning("Crash dump path too long, dumps go to the current directory: %s", path);
        path = std::string(g_appName) + ".dmp";
    }
    // Block the signals while the path changes, so a crash never reads it half written.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    std::memcpy(g_dumpPath, path.c_str(), path.size() + 1);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

long LocalUtcOffset() {
    time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

}  // namespace

TCrashDumpWriter::TCrashDumpWriter(const char* appName) {
    if (g_constructed) FatalError("m_szAppName == NULL");
    g_constructed = true;
    if (appName && *appName) {
        // At most 63 characters are copied, so the last byte stays zero and ends the name.
        std::strncpy(g_appName, appName, sizeof g_appName - 1);
    }
    g_utcOffset = LocalUtcOffset();
    BuildDumpPath("");
    // The first call of backtrace loads the unwinder; doing it here keeps that allocation
    // out of the signal handler.
    void* warmUp[1];
    backtrace(warmUp, 1);
    PrepareThread();
    ThreadStart::SetHook(&TCrashDumpWriter::PrepareThread);
    InstallHandlers();
}

void TCrashDumpWriter::SetDumpDirectory(const std::string& directory) { BuildDumpPath(directory); }

std::string TCrashDumpWriter::DumpFilePath() { return g_dumpPath; }

namespace {

// The alternate stack of one thread, handed back when the thread ends.
class TAlternateStack {
public:
    TAlternateStack() {
        m_memory = std::malloc(kSize);
        if (!m_memory) return;
        stack_t stack{};
        stack.ss_sp = m_memory;
        stack.ss_size = kSize;
        if (sigaltstack(&stack, nullptr) != 0) {
            std::free(m_memory);
            m_memory = nullptr;
        }
    }
    ~TAlternateStack() {
        if (!m_memory) return;
        stack_t disable{};
        disable.ss_flags = SS_DISABLE;
        // The kernel has to let go of the memory before it is freed, or a later signal would run
        // on freed memory.
        sigaltstack(&disable, nullptr);
        std::free(m_memory);
    }

private:
    static constexpr size_t kSize = 64 * 1024;
    void* m_memory = nullptr;
};

}  // namespace

// The first call on a thread builds its stack object, later calls there do nothing, and the end of
// the thread destroys it.
void TCrashDumpWriter::PrepareThread() { thread_local TAlternateStack stack; }
