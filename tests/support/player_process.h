#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How long a test waits for the player's window, a frame or its end before it calls it a
// hang: far past what the sanitizer build takes on a busy 2-core machine, where four display
// tests share the cores and a start alone can take twenty seconds.
inline constexpr int kPlayerHangMs = 120000;

// The real player, started as a child process for integration tests: its own home, data and
// runtime directories (so tests never share the single-instance lock), its working
// directory, standard error captured into a file.
class TPlayerProcess {
public:
    struct TOptions {
        std::string home;              // HOME, XDG_DATA_HOME below it, XDG_RUNTIME_DIR below it
        std::string workingDirectory;  // where the player starts
        std::vector<std::string> args;
        std::vector<std::string> environment = {};  // NAME=value entries, replacing inherited ones
        std::string program = {};  // what is started in the player's place; the player when empty
    };

    explicit TPlayerProcess(const TOptions& options);
    ~TPlayerProcess();
    TPlayerProcess(const TPlayerProcess&) = delete;
    TPlayerProcess& operator=(const TPlayerProcess&) = delete;

    // Waits until the player has opened its window; false when it ended or timed out.
    bool WaitForWindow(int timeoutMs);
    // Waits for the end; false on a timeout (the player is then killed).
    bool WaitForExit(int timeoutMs);
    // True once the player has ended; it is left running otherwise.
    bool HasExited() { return Poll(); }
    void Signal(int signal);
    // The player window's pixels as 0xRRGGBB, row by row from the top; false while it has
    // no window.
    bool GrabWindow(std::vector<uint32_t>& pixels, int& width, int& height) const;
    // One pixel of the player's window as 0xRRGGBB, read without the rest of the window, so
    // that watching it costs the X server next to nothing; false while it has no window or
    // the pixel lies outside it.
    bool GrabPixel(int x, int y, uint32_t& colour) const;

    // The X id of the player's window; 0 while it has none.
    unsigned long WindowId() const;
    int Pid() const { return m_pid; }
    bool Exited() const { return m_exited; }
    int ExitCode() const { return m_exitCode; }
    int TermSignal() const { return m_termSignal; }
    std::string StandardOutput() const;
    std::string StandardError() const;

    static std::string PlayerPath();

private:
    bool Poll();

    int m_pid = -1;
    std::string m_stdoutPath;
    std::string m_stderrPath;
    bool m_exited = false;
    int m_exitCode = -1;
    int m_termSignal = 0;
};
