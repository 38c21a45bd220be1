#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class TFile;

// The player's answer to one request of the import helper, sent over the socket as the
// helper reads it: a line, or a file's size and then its bytes. A file is read a piece at
// a time just before the piece is sent, so that however large it is, no poll waits long
// for it and only one piece of it is held.
class TModelFileAnswer {
public:
    enum TProgress {
        eSent,
        // The socket takes no more now; the rest goes with a later poll.
        eUnfinished,
        // The helper's socket is closed.
        eGone,
        // The file could not be read to the size told.
        eUnreadable,
    };

    TModelFileAnswer();
    ~TModelFileAnswer();
    TModelFileAnswer(const TModelFileAnswer&) = delete;
    TModelFileAnswer& operator=(const TModelFileAnswer&) = delete;

    bool IsEmpty() const;
    // An answer of one line, given without its "\n".
    void SetLine(std::string_view line);
    // The open file's size and bytes.
    void SetFile(std::unique_ptr<TFile> file);
    // Sends until the answer is out, the socket takes no more after the time or it broke.
    TProgress Send(int socket, std::chrono::steady_clock::time_point until);

private:
    TProgress SendPiece(int socket, std::chrono::steady_clock::time_point until);
    bool ReadNextPiece();
    void Clear();

    std::vector<char> m_piece;
    size_t m_pieceSent = 0;
    std::unique_ptr<TFile> m_file;
    uint64_t m_fileLeft = 0;
};
