#include "graphics/models/model_import.h"

#include <assimp/cimport.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fmt/format.h>

#include "graphics/models/model_import_protocol.h"
#include "graphics/models/model_scene_file.h"
#include "platform/temp_directory.h"
#include "platform/user_directories.h"

namespace {

using TClock = std::chrono::steady_clock;

// What one poll may spend handing a file over while the helper reads it.
constexpr auto kSendBudget = std::chrono::milliseconds(8);

std::string& HelperPath() {
    static std::string path;
    return path;
}

std::string Helper() {
    if (!HelperPath().empty()) return HelperPath();
    return UserDirectories::ProgramDirectory() + "/" + ModelImport::kHelperName;
}

// Each import's scene file gets a name of its own in the player's private directory.
std::string NextSceneFile() {
    static int number = 0;
    const std::string directory = TempDirectory::PrivatePath();
    if (directory.empty()) return {};
    return fmt::format("{}/model-{}.scene", directory, ++number);
}

bool WouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }

}  // namespace

void TModelImport::SetHelper(const std::string& path) { HelperPath() = path; }

TModelImport::TModelImport(const std::string& modelPath, const TQuorvellan* game)
    : m_files(modelPath, game) {}

TModelImport::~TModelImport() {
    m_helper.Kill();
    if (m_scene) aiReleaseImport(m_scene);
    if (!m_sceneFile.empty()) std::remove(m_sceneFile.c_str());
}

TModelImport::TState TModelImport::Start() {
    m_sceneFile = NextSceneFile();
    if (m_sceneFile.empty()) return Refuse("There is no private directory for the import.");
    m_deadline = TClock::now() + std::chrono::seconds(ModelImport::kSeconds);
    const std::string helper = Helper();
    if (!m_helper.Start(helper, {std::to_string(getpid()), m_files.GetImportName(), m_sceneFile})) {
        return Refuse(fmt::format("The import helper \"{}\" could not be started.", helper));
    }
    m_state = eRunning;
    return m_state;
}

TModelImport::TState TModelImport::Poll() {
    if (m_state != eRunning) return m_state;
    if (m_sceneRead) return PollScene();
    SendPending();
    ReceiveAvailable();
    SendPending();
    if (m_state != eRunning) return m_state;
    if (m_sceneRead) return PollScene();
    int status = 0;
    if (m_helper.HasEnded(status)) {
        // What it said before it ended comes first.
        ReceiveAvailable();
        return m_state == eRunning ? RefuseEnded(status) : m_state;
    }
    if (TClock::now() > m_deadline) {
        return Refuse(fmt::format("The import took more than {} s.", ModelImport::kSeconds));
    }
    return m_state;
}

const aiScene* TModelImport::TakeScene() { return std::exchange(m_scene, nullptr); }

TModelImport::TState TModelImport::Refuse(std::string reason) {
    m_helper.Kill();
    m_reason = std::move(reason);
    m_state = eRefused;
    return m_state;
}

void TModelImport::SendPending() {
    const int socket = m_helper.GetSocket();
    const TClock::time_point until = TClock::now() + kSendBudget;
    while (m_sent < m_pending.size()) {
        const ssize_t sent =
            send(socket, m_pending.data() + m_sent, m_pending.size() - m_sent, MSG_NOSIGNAL);
        if (sent > 0) {
            m_sent += size_t(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        // A helper that is gone is seen to have ended.
        if (sent == 0 || !WouldBlock()) return;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - TClock::now());
        if (left.count() <= 0) return;
        pollfd writable{socket, POLLOUT, 0};
        poll(&writable, 1, int(left.count()));
    }
    m_pending.clear();
    m_sent = 0;
}

void TModelImport::ReceiveAvailable() {
    char buffer[4096];
    while (m_state == eRunning) {
        const ssize_t got = recv(m_helper.GetSocket(), buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        m_received.append(buffer, size_t(got));
        size_t end;
        while (m_state == eRunning && (end = m_received.find('\n')) != std::string::npos) {
            const std::string line = m_received.substr(0, end);
            m_received.erase(0, end + 1);
            HandleLine(line);
        }
        if (m_received.size() > ModelImport::kMaxLine) {
            Refuse("The import helper sent a line that is not one of its messages.");
        }
    }
}

void TModelImport::HandleLine(const std::string& line) {
    // The helper has nothing more to say once the scene is written.
    if (m_sceneRead) return;
    if (line.starts_with(ModelImport::kOpen)) {
        if (++m_opened > ModelImport::kMaxFiles) {
            Refuse(fmt::format("The import opened more than {} files.", ModelImport::kMaxFiles));
            return;
        }
        AnswerOpen(line.substr(ModelImport::kOpen.size()));
    } else if (line == ModelImport::kDone) {
        m_helper.Kill();
        ReadScene();
    } else if (line.starts_with(ModelImport::kFail)) {
        Refuse(line.substr(ModelImport::kFail.size()));
    } else {
        Refuse("The import helper sent a line that is not one of its messages.");
    }
}

void TModelImport::AnswerOpen(const std::string& name) {
    std::string data;
    if (!m_files.ReadFile(name, data)) {
        m_pending = std::string(ModelImport::kNone) + "\n";
    } else {
        m_pending = std::to_string(data.size()) + "\n" + data;
    }
    m_sent = 0;
}

void TModelImport::ReadScene() {
    m_sceneRead = std::make_unique<TModelSceneFile>();
    m_sceneRead->Start(m_sceneFile);
    std::remove(m_sceneFile.c_str());
}

TModelImport::TState TModelImport::PollScene() {
    switch (m_sceneRead->Poll()) {
        case TModelSceneFile::eReading:
            return m_state;
        case TModelSceneFile::eRead:
            m_scene = m_sceneRead->TakeScene().release();
            m_state = eImported;
            break;
        case TModelSceneFile::eRefused:
            Refuse(fmt::format("The imported scene could not be read back: {}.",
                               m_sceneRead->GetReason()));
            break;
    }
    m_sceneRead.reset();
    return m_state;
}

TModelImport::TState TModelImport::RefuseEnded(int status) {
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU) {
        return Refuse(fmt::format("The import took more than {} s of processor time.",
                                  ModelImport::kCpuSeconds));
    }
    if (WIFSIGNALED(status)) {
        return Refuse(fmt::format("The import ended on signal {} ({}).", WTERMSIG(status),
                                  strsignal(WTERMSIG(status))));
    }
    return Refuse(fmt::format("The import ended with exit code {}.", WEXITSTATUS(status)));
}
