#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/log.h"

namespace {

// Signals the player handles or ignores that the child must meet with their default
// action: an ignored disposition would pass through the exec.
constexpr int kDefaultSignals[] = {SIGPIPE, SIGXCPU, SIGTERM, SIGINT, SIGCHLD};

// A spawn whose child starts with no signal blocked and the signals above at their default,
// and with no descriptor of the player's but the socket and the standard output and error:
// a descriptor that a library opened without close-on-exec would pass through the exec.
class TSpawnSettings {
public:
    TSpawnSettings(int childSocket) {
        posix_spawn_file_actions_init(&m_actions);
        posix_spawn_file_actions_adddup2(&m_actions, childSocket, STDIN_FILENO);
        posix_spawn_file_actions_addclosefrom_np(&m_actions, STDERR_FILENO + 1);
        posix_spawnattr_init(&m_attributes);
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        for (int number : kDefaultSignals) sigaddset(&defaults, number);
        posix_spawnattr_setsigmask(&m_attributes, &none);
        posix_spawnattr_setsigdefault(&m_attributes, &defaults);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~TSpawnSettings() {
        posix_spawnattr_destroy(&m_attributes);
        posix_spawn_file_actions_destroy(&m_actions);
    }
    TSpawnSettings(const TSpawnSettings&) = delete;
    TSpawnSettings& operator=(const TSpawnSettings&) = delete;

    const posix_spawn_file_actions_t* Actions() const { return &m_actions; }
    const posix_spawnattr_t* Attributes() const { return &m_attributes; }

private:
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

}  // namespace

TChildProcess::~TChildProcess() { Kill(); }

bool TChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments) {
    Kill();
    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
        LogError("Could not make a socket for \"%s\": %s", program, std::strerror(errno));
        return false;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const TSpawnSettings settings(sockets[1]);
    // Nothing of the player's environment: a preloaded library or a search path set for the
    // player would otherwise be loaded into the helper, which needs none.
    char* environment[] = {nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), settings.Actions(),
                                   settings.Attributes(), argv.data(), environment);
    close(sockets[1]);
    if (failed != 0) {
        close(sockets[0]);
        LogError("Could not start \"%s\": %s", program, std::strerror(failed));
        return false;
    }
    fcntl(sockets[0], F_SETFL, fcntl(sockets[0], F_GETFL) | O_NONBLOCK);
    m_pid = pid;
    m_socket = sockets[0];
    m_ended = false;
    return true;
}

bool TChildProcess::HasEnded(int& status) {
    if (m_pid > 0 && !m_ended) {
        int waited = 0;
        pid_t result;
        while ((result = waitpid(m_pid, &waited, WNOHANG)) < 0 && errno == EINTR) {
        }
        if (result == m_pid || (result < 0 && errno == ECHILD)) {
            m_ended = true;
            m_status = waited;
        }
    }
    status = m_status;
    return m_ended;
}

void TChildProcess::Kill() {
    if (m_socket >= 0) close(m_socket);
    m_socket = -1;
    if (m_pid > 0 && !m_ended) {
        kill(m_pid, SIGKILL);
        while (waitpid(m_pid, &m_status, 0) < 0 && errno == EINTR) {
        }
        m_ended = true;
    }
}
