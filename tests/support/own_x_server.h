#pragma once

#include <sys/types.h>

#include <string>

// An X server of the test's own, which the test can take away from under the player.
class TOwnXServer {
public:
    TOwnXServer();
    ~TOwnXServer() { End(); }
    TOwnXServer(const TOwnXServer&) = delete;
    TOwnXServer& operator=(const TOwnXServer&) = delete;

    // ":n"; empty when the server did not start.
    const std::string& Name() const { return m_display; }
    void End();
    // Waits until the process shows its window on this server.
    bool WaitForWindowOf(int pid, int timeoutMs) const;

private:
    pid_t m_pid = -1;
    std::string m_display;
};
