/*
 * Checks a file on the caller's thread, then hands its open descriptor to a worker that reads it,
 * closes it and makes the scene. The worker leaves a scene or a reason and sets m_finished last;
 * until then Poll touches neither. After that Poll joins the thread and settles the state, which
 * only the caller's side writes.
 */
#include "graphics/models/model_scene_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fmt/format.h>

#include "base/thread_start.h"
#include "graphics/models/model_scene_format.h"
#include "graphics/models/model_scene_reader.h"

namespace {

// What the reading thread reads at a time before it looks whether it is to stop.
constexpr size_t kReadPiece = size_t(4) << 20;

std::string WhyNotTaken(const struct stat& status) {
    if (S_ISFIFO(status.st_mode)) return "it is a FIFO, not a regular file";
    if (!S_ISREG(status.st_mode)) return "it is not a regular file";
    if (status.st_uid != geteuid()) return "it is not the user's own";
    if (uint64_t(status.st_size) > ModelScene::kMaxFileBytes) {
        return fmt::format("it is larger than {} MiB", ModelScene::kMaxFileBytes >> 20);
    }
    return {};
}

}  // namespace

TModelSceneFile::~TModelSceneFile() {
    // The worker looks at the flag between pieces; a scene already being made is finished before
    // the join returns.
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
}

TModelSceneFile::TState TModelSceneFile::Start(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return Refuse(errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
    }
    struct stat status {};
    // Asked of the descriptor, not the path, so the answer holds for the very file that is read.
    std::string why = fstat(descriptor, &status) != 0 ? std::strerror(errno) : WhyNotTaken(status);
    if (!why.empty()) {
        close(descriptor);
        return Refuse(std::move(why));
    }
    const size_t size = size_t(status.st_size);
    m_thread = ThreadStart::StartThread([this, descriptor, size] { Read(descriptor, size); });
    return m_state;
}

TModelSceneFile::TState TModelSceneFile::Poll() {
    if (m_state != eReading || !m_finished) return m_state;
    m_thread.join();
    return m_scene ? (m_state = eRead) : Refuse(std::move(m_reason));
}

TModelSceneFile::TState TModelSceneFile::Refuse(std::string reason) {
    m_reason = std::move(reason);
    m_state = eRefused;
    return m_state;
}

void TModelSceneFile::Read(int descriptor, size_t size) {
    std::string bytes(size, '\0');
    size_t done = 0;
    while (done < size && !m_stop) {
        const ssize_t got = read(descriptor, bytes.data() + done, std::min(kReadPiece, size - done));
        // An interrupted read has taken nothing and is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += size_t(got);
    }
    close(descriptor);
    // A stop can land here too; its reason goes unread, since only the destructor sets m_stop.
    if (done < size) {
        m_reason = "it ended before the size it had when it was opened";
    } else if (!m_stop) {
        m_scene = ReadModelScene(bytes, m_reason);
    }
    // Must stay last: it hands m_scene and m_reason over to Poll.
    m_finished = true;
}
