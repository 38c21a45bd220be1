/*
 * Lets FFmpeg read a movie through callbacks instead of opening a file itself. Open chooses what
 * the path stands for, opens it and then builds the I/O context, whose callbacks lead back to Read
 * and Seek. Both keep m_position, which decides where the movie ends and which bytes the header
 * cipher is applied to.
 */
#include "mmedialib/video/movie_source.h"

#include <cerrno>

#include "mmedialib/video/movie_library.h"
#include "model/files/container_registry.h"
#include "model/files/key_strings.h"
#include "model/files/virtual_path.h"

namespace {

constexpr int kReadBufferSize = 32768;

bool IsMoviePath(const std::string& path) {
    int index = 0, number = 0, kind = 0;
    return ParseVirtualPath(path, index, number, kind) && kind == eContainerMovie;
}

bool IsContainerEntry(const std::string& path) {
    int index = 0, number = 0, kind = 0;
    return ParseVirtualPath(path, index, number, kind) &&
           Containers().GetContainer(kind, number) != nullptr;
}

}  // namespace

// A source that never opened has touched nothing of FFmpeg, which may not even be loaded.
TMovieSource::~TMovieSource() {
    if (!m_context) return;
    // Freed through the context, as FFmpeg may have replaced the buffer it was given, and before
    // the context, which does not free it.
    Av().av_freep(&m_context->buffer);
    Av().avio_context_free(&m_context);
}

bool TMovieSource::Open(const std::string& path, bool headersEnciphered) {
    std::string moviePath;
    // The order matters: an enciphered external file comes before a container entry, and an entry
    // before a plain external file.
    if (headersEnciphered && IsMoviePath(path) &&
        Containers().GetMovieFilePath(path, moviePath)) {
        if (!OpenFile(moviePath, true)) return false;
    } else if (IsContainerEntry(path)) {
        // Set before opening, so that a failure message can name the entry.
        m_name = path;
        if (!Containers().OpenFileOrEntry(m_file, path)) return false;
    } else if (IsMoviePath(path) && Containers().GetMovieFilePath(path, moviePath)) {
        if (!OpenFile(moviePath, false)) return false;
    } else if (!OpenFile(path, false)) {
        return false;
    }
    return CreateContext();
}

bool TMovieSource::OpenFile(const std::string& path, bool headersEnciphered) {
    m_name = path;
    if (headersEnciphered) m_headerCipher = std::make_unique<TCipher>(kMovieKeyString);
    return m_file.OpenRead(path);
}

bool TMovieSource::CreateContext() {
    auto* buffer = static_cast<uint8_t*>(Av().av_malloc(kReadBufferSize));
    if (!buffer) return false;
    // The zero makes the context read-only. It keeps this object's address, so the source must
    // stay in place while the context lives.
    m_context = Av().avio_alloc_context(buffer, kReadBufferSize, 0, this, &ReadPacket, nullptr,
                                        &SeekPacket);
    if (!m_context) Av().av_free(buffer);
    return m_context != nullptr;
}

// A short read before the window's end is a read error, not the end of the movie.
int TMovieSource::Read(uint8_t* bytes, int size) {
    if (m_position >= m_file.GetLength()) return AVERROR_EOF;
    const size_t got = m_file.Read(bytes, size_t(size));
    if (got == 0) return AVERROR(EIO);
    // The cipher needs the position of the first byte read, so this comes before m_position moves
    // on.
    if (m_headerCipher) m_headerCipher->ApplyToHeader(bytes, got, uint64_t(m_position));
    m_position += int64_t(got);
    return int(got);
}

int64_t TMovieSource::Seek(int64_t offset, int whence) {
    const int64_t length = m_file.GetLength();
    // AVSEEK_FORCE is only a flag added to the mode; AVSEEK_SIZE asks for the length and moves
    // nothing.
    switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE: return length;
        case SEEK_SET: break;
        case SEEK_CUR: offset += m_position; break;
        case SEEK_END: offset += length; break;
        default: return AVERROR(EINVAL);
    }
    // The end itself is allowed, and the next Read there reports the end of file. With a length of
    // 1000, SEEK_END and -100 give 900.
    if (offset < 0 || offset > length) return AVERROR(EINVAL);
    m_file.Seek(offset, 0);
    m_position = offset;
    return offset;
}

int TMovieSource::ReadPacket(void* opaque, uint8_t* bytes, int size) {
    return static_cast<TMovieSource*>(opaque)->Read(bytes, size);
}

int64_t TMovieSource::SeekPacket(void* opaque, int64_t offset, int whence) {
    return static_cast<TMovieSource*>(opaque)->Seek(offset, whence);
}
