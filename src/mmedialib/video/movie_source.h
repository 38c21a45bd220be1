#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/files/cipher.h"
#include "model/files/file.h"

struct AVIOContext;

// The bytes of one movie, read in place for the decoder: a container entry's window, an
// external movie file whose first bytes are enciphered (deciphered while they are read), or
// a plain file. Nothing is written to disk, so the files stay as they are whatever happens
// during playback.
class TMovieSource {
public:
    TMovieSource() = default;
    ~TMovieSource();
    TMovieSource(const TMovieSource&) = delete;
    TMovieSource& operator=(const TMovieSource&) = delete;

    // Finds the movie a path names and opens it. With headers enciphered, a movie virtual
    // path names an external movie file with an enciphered header; otherwise a container
    // entry's path is read from its container, a movie virtual path from its external file
    // as it is, and any other path as a file. False when there is nothing to read.
    bool Open(const std::string& path, bool headersEnciphered);

    // The file read, for messages: the external or plain file, or the entry's virtual path.
    const std::string& GetName() const { return m_name; }
    // The reader the demultiplexer is given; it stays the source's.
    AVIOContext* GetContext() const { return m_context; }

private:
    bool OpenFile(const std::string& path, bool headersEnciphered);
    bool CreateContext();
    int Read(uint8_t* bytes, int size);
    int64_t Seek(int64_t offset, int whence);

    static int ReadPacket(void* opaque, uint8_t* bytes, int size);
    static int64_t SeekPacket(void* opaque, int64_t offset, int whence);

    TFile m_file;
    std::unique_ptr<TCipher> m_headerCipher;
    int64_t m_position = 0;
    AVIOContext* m_context = nullptr;
    std::string m_name;
};
