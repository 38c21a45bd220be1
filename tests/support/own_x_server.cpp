#include "support/own_x_server.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/player_window.h"

TOwnXServer::TOwnXServer() {
    int ready[2];
    if (pipe(ready) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
        close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    // The server writes its display number and a line end once it takes connections, not
    // always in one write; until then the pipe must stay open, or the server ends.
    std::string number;
    char c = 0;
    while (number.size() < 16 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (c == '\n' && !number.empty()) m_display = ":" + number;
}

void TOwnXServer::End() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

bool TOwnXServer::WaitForWindowOf(int pid, int timeoutMs) const {
    Display* display = XOpenDisplay(m_display.c_str());
    if (!display) return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() < end) {
        shown = PlayerWindow::IsShown(display, pid);
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XCloseDisplay(display);
    return shown;
}
