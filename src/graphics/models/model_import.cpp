#include "graphics/models/model_import.h"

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
#include "graphics/models/model_import_spare.h"
#include "graphics/models/model_library.h"
#include "graphics/models/model_scene_file.h"
#include "model/files/file.h"
#include "platform/temp_directory.h"

namespace {

using TClock = std::chrono::steady_clock;

// Each import's scene file gets a name of its own in the player's private directory.
std::string NextSceneFile() {
    static int number = 0;
    const std::string directory = TempDirectory::PrivatePath();
    if (directory.empty()) return {};
    return fmt::format("{}/model-{}.scene", directory, ++number);
}

}  // namespace

void TModelImport::SetHelper(const std::string& path) { TModelImportSpare::SetHelper(path); }

TModelImport::TModelImport(const std::string& modelPath, const TQuorvellan* game,
                           const std::string& gameDirectory)
    : m_files(modelPath, game, gameDirectory) {}

TModelImport::~TModelImport() {
    m_helper.reset();
    ReleaseModelScene(m_scene);
    if (!m_sceneFile.empty()) std::remove(m_sceneFile.c_str());
}

// The model library is loaded with the first model: without it no scene can be read back,
// and no helper is started for one.
TModelImport::TState TModelImport::Start(TModelImportSpare* spare) {
    std::string error;
    if (!LoadModelLibrary(error)) {
        return Refuse(fmt::format("3D models cannot be read: {}.", error));
    }
    m_sceneFile = NextSceneFile();
    if (m_sceneFile.empty()) return Refuse("There is no private directory for the import.");
    const std::string& name = m_files.GetImportName();
    if (name.empty() || name.size() > ModelImport::kMaxLine ||
        name.find_first_of("\r\n") != std::string::npos) {
        return Refuse("The model's name cannot be given to the import helper.");
    }
    m_deadline = TClock::now() + std::chrono::seconds(ModelImport::kSeconds);
    m_helper = spare ? spare->Take() : TModelImportSpare::StartHelper();
    bool given = m_helper && SendJob();
    // A spare that has gone since it was looked at is replaced by a helper of its own.
    if (!given && spare) {
        m_helper = TModelImportSpare::StartHelper();
        given = m_helper && SendJob();
    }
    if (!given) {
        return Refuse(fmt::format("The import helper \"{}\" could not be started.",
                                  TModelImportSpare::GetHelper()));
    }
    m_state = eRunning;
    return m_state;
}

TModelImport::TState TModelImport::Poll(TClock::duration budget) {
    if (m_state != eRunning || !m_helper) return m_state;
    if (m_sceneRead) return PollScene();
    Converse(TClock::now() + budget, false);
    if (m_state != eRunning) return m_state;
    if (m_sceneRead) return PollScene();
    int status = 0;
    if (m_helper->HasEnded(status)) {
        // What it said before it ended comes first: its scene too.
        Converse(TClock::now() + budget, true);
        if (m_state == eRunning && m_sceneRead) return PollScene();
        return m_state == eRunning ? RefuseEnded(status) : m_state;
    }
    if (TClock::now() > m_deadline) {
        return Refuse(fmt::format("The import took more than {} s.", ModelImport::kSeconds));
    }
    return m_state;
}

const aiScene* TModelImport::TakeScene() { return std::exchange(m_scene, nullptr); }

// The helper reads nothing before its job, so the socket's buffer takes it whole.
bool TModelImport::SendJob() {
    const std::string job = fmt::format("{}{}\n{}{}\n", ModelImport::kImport,
                                        m_files.GetImportName(), ModelImport::kScene, m_sceneFile);
    ssize_t sent;
    while ((sent = send(m_helper->GetSocket(), job.data(), job.size(), MSG_NOSIGNAL)) < 0 &&
           errno == EINTR) {
    }
    return sent == ssize_t(job.size());
}

TModelImport::TState TModelImport::Refuse(std::string reason) {
    if (m_helper) m_helper->Kill();
    m_reason = std::move(reason);
    m_state = eRefused;
    return m_state;
}

// The helper asks one thing at a time and waits for the answer, so its next line is read
// once the answer is out. Once it has been answered, its next request is waited for while
// the time lasts: an importer may look for hundreds of files in a row. The lines of a helper
// that has ended are all read: they are few.
void TModelImport::Converse(TClock::time_point until, bool toTheEnd) {
    std::string line;
    bool answered = false;
    while (m_state == eRunning) {
        if (!m_answer.IsEmpty()) {
            if (!SendAnswer(until)) return;
            answered = true;
        }
        const bool waits = answered && !toTheEnd;
        if (waits && TClock::now() >= until) return;
        if (!NextLine(line, waits ? until : TClock::time_point())) return;
        HandleLine(line);
    }
}

bool TModelImport::SendAnswer(TClock::time_point until) {
    switch (m_answer.Send(m_helper->GetSocket(), until)) {
        case TModelFileAnswer::eSent:
            return true;
        case TModelFileAnswer::eUnfinished:
        // A helper that is gone is seen to have ended.
        case TModelFileAnswer::eGone:
            return false;
        case TModelFileAnswer::eUnreadable:
            break;
    }
    Refuse(fmt::format("The file \"{}\" could not be read to its end.", m_answered));
    return false;
}

bool TModelImport::NextLine(std::string& line, TClock::time_point until) {
    size_t end;
    while ((end = m_received.find('\n')) == std::string::npos) {
        if (m_received.size() > ModelImport::kMaxLine) {
            Refuse("The import helper sent a line that is not one of its messages.");
            return false;
        }
        char buffer[4096];
        const ssize_t got = recv(m_helper->GetSocket(), buffer, sizeof buffer, 0);
        if (got > 0) {
            m_received.append(buffer, size_t(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got == 0 || !WaitForLine(until)) return false;
    }
    line.assign(m_received, 0, end);
    m_received.erase(0, end + 1);
    return true;
}

bool TModelImport::WaitForLine(TClock::time_point until) const {
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - TClock::now());
    if (left.count() <= 0) return false;
    pollfd readable{m_helper->GetSocket(), POLLIN, 0};
    return poll(&readable, 1, int(left.count())) > 0;
}

void TModelImport::HandleLine(const std::string& line) {
    // The helper has nothing more to say once the scene is written.
    if (m_sceneRead) return;
    if (line.starts_with(ModelImport::kExists)) {
        const bool exists = m_files.Exists(line.substr(ModelImport::kExists.size()));
        m_answer.SetLine(exists ? ModelImport::kYes : ModelImport::kNone);
    } else if (line.starts_with(ModelImport::kOpen)) {
        AnswerOpen(line.substr(ModelImport::kOpen.size()));
    } else if (line == ModelImport::kDone) {
        m_helper->Kill();
        ReadScene();
    } else if (line.starts_with(ModelImport::kFail)) {
        Refuse(line.substr(ModelImport::kFail.size()));
    } else {
        Refuse("The import helper sent a line that is not one of its messages.");
    }
}

// Only the files actually sent count against the bound.
void TModelImport::AnswerOpen(const std::string& name) {
    auto file = std::make_unique<TFile>();
    if (!m_files.Open(name, *file)) {
        m_answer.SetLine(ModelImport::kNone);
        return;
    }
    if (++m_opened > ModelImport::kMaxFiles) {
        Refuse(fmt::format("The import read more than {} files.", ModelImport::kMaxFiles));
        return;
    }
    m_answered = name;
    m_answer.SetFile(std::move(file));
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
