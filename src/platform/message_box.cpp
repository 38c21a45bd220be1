#include "platform/message_box.h"

#include <SDL.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "base/log.h"

namespace {

static_assert(sizeof(pid_t) <= sizeof(sig_atomic_t), "a process id fits a signal flag");

// The argument that starts the player as its own message box, followed by the player's
// process id, the title and the message.
constexpr const char* kBoxArgument = "--show-message-box-for";
constexpr const char* kThisProgram = "/proc/self/exe";

// Set once this program's main has offered to serve as the box's process.
std::atomic<bool> g_boxesShownByThisProgram{false};

// SDL's box waits for its button inside SDL, where no signal reaches it, and SDL may show it
// from a process of its own. So the box's process leads a process group of its own, and an
// end asked for while it is up ends that group: the box and whatever SDL started.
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
    return g_boxesShownByThisProgram && !(off && *off);
}

// Between fork and exec only what a signal handler may call: the player has threads. The
// box's process holds nothing of the player's (no descriptor but the standard ones, no
// blocked signals), leads a group of its own, and is ended by the kernel when the player
// ends, however it ends.
[[noreturn]] void ExecTheBox(pid_t player, char* const* argv) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != player) _exit(1);
    setpgid(0, 0);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    close_range(3, ~0U, 0);
    execv(kThisProgram, argv);
    _exit(127);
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

// True when the box was shown, also when an end signal took it down; false when its process
// could not show one.
bool ShowInBoxProcess(const std::string& title, const std::string& message) {
    const pid_t player = getpid();
    std::string playerId = std::to_string(player);
    std::vector<char*> argv = {const_cast<char*>("qvplayer"), const_cast<char*>(kBoxArgument),
                               playerId.data(), const_cast<char*>(title.c_str()),
                               const_cast<char*>(message.c_str()), nullptr};
    TEndSignalsKillTheBox endSignals;
    const pid_t box = fork();
    if (box < 0) return false;
    if (box == 0) ExecTheBox(player, argv.data());
    // Both sides set the group, so that it exists before the handler may use it.
    setpgid(box, box);
    g_boxGroup = box;
    if (g_endAsked) kill(-box, SIGKILL);
    const int status = WaitForTheBox(box);
    return !(WIFEXITED(status) && WEXITSTATUS(status) != 0);
}

// The box's process ends its whole group, SDL's own box process with it.
void EndTheGroup(int) { kill(0, SIGKILL); }

int RunTheBox(pid_t player, const char* title, const char* message) {
    struct sigaction action = {};
    action.sa_handler = EndTheGroup;
    sigemptyset(&action.sa_mask);
    for (int number : {SIGTERM, SIGINT, SIGHUP}) sigaction(number, &action, nullptr);
    // The player may have ended before the signal that its end sends was asked for.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != player) return 1;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, message, nullptr) == 0 ? 0 : 1;
}

}  // namespace

void BecomeMessageBoxWhenAsked(int argc, char** argv) {
    if (argc != 5 || std::strcmp(argv[1], kBoxArgument) != 0) {
        g_boxesShownByThisProgram = true;
        return;
    }
    const pid_t player = pid_t(std::strtol(argv[2], nullptr, 10));
    // No exit handlers: this process made nothing that they would undo.
    std::_Exit(RunTheBox(player, argv[3], argv[4]));
}

void ShowMessageBox(const std::string& title, const std::string& message) {
    if (DialogsAllowed() && ShowInBoxProcess(title, message)) return;
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
}

void FatalError(const std::string& message) {
    LogError("%s", message);
    ShowMessageBox("Fatal Error", message);
    std::abort();
}
