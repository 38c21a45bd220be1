#pragma once

#include <string>

// Tells whether another process of the same user already holds the named instance lock.
// The lock is an flock on a file in the user's runtime directory (without one of the user's
// own, the per-user data directory), so the kernel releases it when the process ends,
// however it ends.
class TSingleInstanceChecker {
public:
    explicit TSingleInstanceChecker(const std::string& name);
    ~TSingleInstanceChecker();
    TSingleInstanceChecker(const TSingleInstanceChecker&) = delete;
    TSingleInstanceChecker& operator=(const TSingleInstanceChecker&) = delete;

    bool IsAnotherRunning() const { return m_anotherRunning; }
    const std::string& LockPath() const { return m_path; }

private:
    std::string m_path;
    int m_fd = -1;
    bool m_anotherRunning = false;
};
