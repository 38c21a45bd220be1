#include "platform/message_box.h"

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "base/log.h"

namespace {

static_assert(sizeof(pid_t) <= sizeof(sig_atomic_t), "a process id fits a signal flag");

// SDL's box waits for its button inside SDL, where no signal reaches it, and SDL may show it
// from a process of its own that outlives ours. So the box gets a process group of its own,
// and an end asked for while it is up ends that group: the box and whatever SDL started.
volatile sig_atomic_t g_boxGroup = 0;
volatile sig_atomic_t g_endAsked = 0;

void EndTheBox(int) {
    g_endAsked = 1;
    const pid_t group = g_boxGroup;
    if (group > 0) kill(-group, SIGKILL);
}

const int kEndSignals[] = {SIGTERM, SIGINT};

class TEndSignalsKillTheBox {
public:
    TEndSignalsKillTheBox() {
        g_endAsked = 0;
        struct sigaction action = {};
        action.sa_handler = EndTheBox;
        sigemptyset(&action.sa_mask);
        for (size_t i = 0; i < std::size(kEndSignals); ++i) {
            sigaction(kEndSignals[i], &action, &m_previous[i]);
        }
    }
    ~TEndSignalsKillTheBox() {
        for (size_t i = 0; i < std::size(kEndSignals); ++i) {
            sigaction(kEndSignals[i], &m_previous[i], nullptr);
        }
    }
    TEndSignalsKillTheBox(const TEndSignalsKillTheBox&) = delete;
    TEndSignalsKillTheBox& operator=(const TEndSignalsKillTheBox&) = delete;

private:
    struct sigaction m_previous[std::size(kEndSignals)];
};

bool DialogsAllowed() {
    const char* off = std::getenv("QVPLAYER_NO_DIALOGS");
    return !(off && *off);
}

[[noreturn]] void RunTheBox(const std::string& title, const std::string& message) {
    setpgid(0, 0);
    for (int number : kEndSignals) signal(number, SIG_DFL);
    const int shown =
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
    // No exit handlers: they belong to the player, which goes on.
    _exit(shown == 0 ? 0 : 1);
}

// Waits for the box to end. The group is forgotten before the box's process is reaped, so
// that a late signal never reaches a process group that has taken over its number.
int WaitForTheBox(pid_t box) {
    siginfo_t info;
    while (waitid(P_PID, id_t(box), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    g_boxGroup = 0;
    int status = 0;
    while (waitpid(box, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// True when the box was shown, also when an end signal took it down; false when SDL could
// not show one.
bool ShowInBoxProcess(const std::string& title, const std::string& message) {
    TEndSignalsKillTheBox endSignals;
    const pid_t box = fork();
    if (box < 0) return false;
    if (box == 0) RunTheBox(title, message);
    // Both sides set the group, so that it exists before the handler may use it.
    setpgid(box, box);
    g_boxGroup = box;
    if (g_endAsked) kill(-box, SIGKILL);
    const int status = WaitForTheBox(box);
    return !(WIFEXITED(status) && WEXITSTATUS(status) != 0);
}

}  // namespace

void ShowMessageBox(const std::string& title, const std::string& message) {
    if (DialogsAllowed() && ShowInBoxProcess(title, message)) return;
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
}

void FatalError(const std::string& message) {
    LogError("%s", message);
    ShowMessageBox("Fatal Error", message);
    std::abort();
}
