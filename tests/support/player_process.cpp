#include "support/player_process.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "support/player_window.h"

namespace {

std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The test's own environment without what the child gets in its place: its directories,
// and every variable the extra entries set.
std::vector<std::string> ChildEnvironment(const std::string& home,
                                          const std::vector<std::string>& extra) {
    std::set<std::string> replaced;
    for (const std::string& entry : extra) replaced.insert(NameOf(entry));
    std::vector<std::string> env;
    // The child shows its windows on the caller's display with the caller's authority. X
    // clients without XAUTHORITY read the cookie from ~/.Xauthority, which the child's own
    // home does not hold: the caller's file is named for it.
    const char* callerHome = std::getenv("HOME");
    const std::string callerAuthority =
        callerHome ? std::string(callerHome) + "/.Xauthority" : std::string();
    if (!std::getenv("XAUTHORITY") && !replaced.count("XAUTHORITY") && !callerAuthority.empty() &&
        access(callerAuthority.c_str(), R_OK) == 0) {
        env.push_back("XAUTHORITY=" + callerAuthority);
    }
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        if (text.rfind("HOME=", 0) == 0 || text.rfind("XDG_", 0) == 0) continue;
        if (replaced.count(NameOf(text))) continue;
        env.push_back(text);
    }
    mkdir((home + "/run").c_str(), 0700);
    env.push_back("HOME=" + home);
    env.push_back("XDG_DATA_HOME=" + home + "/data");
    if (!replaced.count("XDG_RUNTIME_DIR")) env.push_back("XDG_RUNTIME_DIR=" + home + "/run");
    if (!replaced.count("QVPLAYER_NO_DIALOGS")) env.push_back("QVPLAYER_NO_DIALOGS=1");
    // No sound card is needed: the sound library plays into nothing unless a test says where.
    if (!replaced.count("ALSOFT_DRIVERS")) env.push_back("ALSOFT_DRIVERS=null");
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The image's pixels as 0xRRGGBB, row by row. A grab must be quick next to the player's
// frames, or a test sampling a motion sees too few of them on a busy machine: the server's
// usual layout is copied row by row, any other goes through XGetPixel.
void CopyPixels(XImage& image, std::vector<uint32_t>& pixels) {
    const size_t width = size_t(image.width);
    pixels.resize(width * size_t(image.height));
    const bool native = image.bits_per_pixel == 32 && image.byte_order == LSBFirst &&
                        image.red_mask == 0xFF0000 && image.green_mask == 0xFF00 &&
                        image.blue_mask == 0xFF;
    for (int y = 0; y < image.height; ++y) {
        uint32_t* row = pixels.data() + size_t(y) * width;
        if (native) {
            std::memcpy(row, image.data + size_t(y) * size_t(image.bytes_per_line), width * 4);
            for (size_t x = 0; x < width; ++x) row[x] &= 0xFFFFFF;
            continue;
        }
        for (int x = 0; x < image.width; ++x) {
            row[x] = uint32_t(XGetPixel(&image, x, y)) & 0xFFFFFF;
        }
    }
}

// True when the X server shows a top-level window of the process.
bool PlayerWindowShown(pid_t pid) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const bool shown = PlayerWindow::IsShown(display, pid);
    XCloseDisplay(display);
    return shown;
}

// PlayerWindow::UseGrab on a connection of its own.
bool UseGrab(pid_t pid, int x, int y, int width, int height,
             const PlayerWindow::TImageUse& use) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const bool grabbed = PlayerWindow::UseGrab(display, pid, x, y, width, height, use);
    XCloseDisplay(display);
    return grabbed;
}

std::string FileText(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

std::string TPlayerProcess::PlayerPath() { return QVPLAYER_PATH; }

TPlayerProcess::TPlayerProcess(const TOptions& options) {
    m_stdoutPath = options.home + "/stdout.txt";
    m_stderrPath = options.home + "/stderr.txt";
    std::vector<std::string> argv = {options.program.empty() ? PlayerPath() : options.program};
    argv.insert(argv.end(), options.args.begin(), options.args.end());
    std::vector<std::string> env = ChildEnvironment(options.home, options.environment);
    std::vector<char*> argPointers = Pointers(argv);
    std::vector<char*> envPointers = Pointers(env);
    m_pid = fork();
    if (m_pid == 0) {
        dup2(open(m_stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
        dup2(open(m_stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
        // As from a terminal: a test runner may have started the test with SIGINT and
        // SIGQUIT ignored, as a shell starts a background job, and the player inherits that.
        signal(SIGINT, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
        if (chdir(options.workingDirectory.c_str()) != 0) _exit(126);
        execve(argPointers[0], argPointers.data(), envPointers.data());
        _exit(127);
    }
}

TPlayerProcess::~TPlayerProcess() {
    if (m_pid > 0 && !m_exited) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

bool TPlayerProcess::Poll() {
    if (m_exited || m_pid <= 0) return m_exited;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) != m_pid) return false;
    m_exited = true;
    if (WIFEXITED(status)) m_exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) m_termSignal = WTERMSIG(status);
    return true;
}

bool TPlayerProcess::WaitForWindow(int timeoutMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (Poll()) return false;
        if (PlayerWindowShown(m_pid)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool TPlayerProcess::WaitForExit(int timeoutMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (Poll()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_exited = true;
    return false;
}

void TPlayerProcess::Signal(int signal) {
    if (m_pid > 0 && !m_exited) kill(m_pid, signal);
}

unsigned long TPlayerProcess::WindowId() const {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 0;
    const Window window = PlayerWindow::Find(display, m_pid);
    XCloseDisplay(display);
    return window == None ? 0 : window;
}

std::string TPlayerProcess::StandardOutput() const { return FileText(m_stdoutPath); }

std::string TPlayerProcess::StandardError() const { return FileText(m_stderrPath); }

bool TPlayerProcess::GrabWindow(std::vector<uint32_t>& pixels, int& width, int& height) const {
    return UseGrab(m_pid, 0, 0, 0, 0, [&](XImage& image) {
        width = image.width;
        height = image.height;
        CopyPixels(image, pixels);
    });
}

bool TPlayerProcess::GrabPixel(int x, int y, uint32_t& colour) const {
    return UseGrab(m_pid, x, y, 1, 1, [&](XImage& image) {
        colour = uint32_t(XGetPixel(&image, 0, 0)) & 0xFFFFFF;
    });
}
