#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A helper program run as a child process, spoken to through a socket that is its standard
// input (both ways). It goes with the object: killed and reaped, so that no child outlives
// the work it was started for. Started by exec, never as a bare copy of the threaded player,
// with an empty environment, and given no descriptor of the player's above the standard three.
class TChildProcess {
public:
    TChildProcess() = default;
    ~TChildProcess();
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    // Runs the program with the arguments (after its own name); false, logged, when it
    // could not be started. A helper that ties itself to its parent ends with the thread
    // that started it, so start it from the main thread.
    bool Start(const std::string& program, const std::vector<std::string>& arguments);
    // The player's end of the socket, non-blocking; -1 before the start.
    int GetSocket() const { return m_socket; }
    pid_t GetPid() const { return m_pid; }
    // Whether the child has ended, without waiting; its wait status then.
    bool HasEnded(int& status);
    // Ends the child at once and reaps it.
    void Kill();

private:
    pid_t m_pid = -1;
    int m_socket = -1;
    bool m_ended = false;
    int m_status = 0;
};
