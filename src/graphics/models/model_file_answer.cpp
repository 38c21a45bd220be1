/*
 * Sends one answer through a single buffer, which SetLine or SetFile fills first. Send drains the
 * buffer and refills it from the file until both are used up; the position is kept in the object,
 * so after eUnfinished another Send goes on at the next unsent byte. A new answer drops whatever
 * was left of the one before.
 */
#include "graphics/models/model_file_answer.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

#include "model/files/file.h"

namespace {

using TClock = std::chrono::steady_clock;

// What is read from a file at once: enough to keep the socket busy, little to hold.
constexpr size_t kPieceSize = 256 * 1024;

bool WouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }

// Waits for room in the socket, at most until the time.
bool WaitForRoom(int socket, TClock::time_point until) {
    // The cast rounds down, so less than a whole millisecond counts as no time left.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - TClock::now());
    if (left.count() <= 0) return false;
    pollfd writable{socket, POLLOUT, 0};
    return poll(&writable, 1, int(left.count())) > 0;
}

}  // namespace

// Defined here, where TFile is complete, as the unique_ptr needs that to delete it.
TModelFileAnswer::TModelFileAnswer() = default;
TModelFileAnswer::~TModelFileAnswer() = default;

bool TModelFileAnswer::IsEmpty() const { return m_pieceSent == m_piece.size() && !m_file; }

void TModelFileAnswer::SetLine(std::string_view line) {
    Clear();
    m_piece.assign(line.begin(), line.end());
    m_piece.push_back('\n');
}

void TModelFileAnswer::SetFile(std::unique_ptr<TFile> file) {
    // Must come first: SetLine clears the file and the count set below.
    SetLine(std::to_string(file->GetLength()));
    m_fileLeft = uint64_t(file->GetLength());
    m_file = std::move(file);
}

TModelFileAnswer::TProgress TModelFileAnswer::Send(int socket, TClock::time_point until) {
    while (true) {
        if (m_pieceSent == m_piece.size()) {
            if (!m_file) return eSent;
            // A file of 600 KiB is read as 256, 256 and 88 KiB; one more call then closes it and
            // leaves an empty piece, and the next round returns eSent.
            if (!ReadNextPiece()) {
                Clear();
                return eUnreadable;
            }
        }
        const TProgress progress = SendPiece(socket, until);
        if (progress != eSent) return progress;
        // A socket that keeps taking bytes never reaches WaitForRoom, so the time is checked after
        // each piece too.
        if (TClock::now() >= until && !IsEmpty()) return eUnfinished;
    }
}

TModelFileAnswer::TProgress TModelFileAnswer::SendPiece(int socket, TClock::time_point until) {
    while (m_pieceSent < m_piece.size()) {
        // Without MSG_NOSIGNAL a closed peer would raise SIGPIPE, which by default ends the
        // process, instead of an error that becomes eGone.
        const ssize_t sent = send(socket, m_piece.data() + m_pieceSent,
                                  m_piece.size() - m_pieceSent, MSG_NOSIGNAL);
        if (sent > 0) {
            m_pieceSent += size_t(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && WouldBlock()) {
            if (!WaitForRoom(socket, until)) return eUnfinished;
        } else {
            Clear();
            return eGone;
        }
    }
    return eSent;
}

// The file's end closes it; a file that ends before its size breaks the answer, as the
// helper was promised that many bytes.
bool TModelFileAnswer::ReadNextPiece() {
    if (m_fileLeft == 0) {
        m_file.reset();
        m_piece.clear();
        m_pieceSent = 0;
        return true;
    }
    m_piece.resize(size_t(std::min<uint64_t>(m_fileLeft, kPieceSize)));
    m_pieceSent = 0;
    if (m_file->ReadFully(m_piece.data(), m_piece.size()) != m_piece.size()) return false;
    m_fileLeft -= m_piece.size();
    return true;
}

void TModelFileAnswer::Clear() {
    m_piece.clear();
    m_pieceSent = 0;
    m_file.reset();
    m_fileLeft = 0;
}
