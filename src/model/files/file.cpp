/*
 * Reads plain files and container entries through one window of base offset, length and position,
 * and writes new files through a replacing output. Every open closes what was open before, and the
 * mode then decides which calls work and which stream they use. Reading keeps the stream at base
 * offset plus position, so a seek must move both. Writing remembers a short write until Commit,
 * which then refuses to replace the target. Data is moved in steps, with the running offset passed
 * to the cipher, except for compression, which needs the whole source in memory.
 */
#include "model/files/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "base/log.h"
#include "base/path.h"
#include "model/files/cipher.h"
#include "model/files/memory_buffer.h"
#include "platform/user_directories.h"

namespace {

// The path made absolute, with "." and ".." resolved and a leading "~" taken as home.
std::string NormalizeForWriting(const std::string& path) {
    // Only "~" itself and "~/..." are expanded; a name such as "~abc" stays an ordinary relative
    // path.
    if (path == "~" || path.starts_with("~/")) {
        return Paths::MakeAbsolute(UserDirectories::HomeDirectory() + path.substr(1));
    }
    return Paths::MakeAbsolute(path);
}

bool WriteAll(int fd, const uint8_t* bytes, size_t count) {
    while (count) {
        // One call may take only part of the bytes, so the loop goes on with the rest; a result of
        // 0 counts as failure and cannot loop forever.
        ssize_t written = write(fd, bytes, count);
        if (written <= 0) return false;
        bytes += written;
        count -= size_t(written);
    }
    return true;
}

}  // namespace

TFile::~TFile() { Close(); }

// The part shared by plain files and entries: it sets the window to the whole file and clears
// flags, uncompressed size and key. Callers must therefore set those after opening. The requested
// path is kept, so it may be set before.
bool TFile::OpenStream(const std::string& path) {
    Close();
    std::string resolved = Paths::Resolve(path);
    if (resolved.empty()) return false;
    // Opening does not wait for a writer, so a FIFO in a file's place is refused below
    // instead of blocking; reads of a regular file are not affected by the flag.
    int fd = open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    std::FILE* stream = nullptr;
    // fdopen comes last because on success the stream owns the descriptor; the close below runs
    // only when no stream took it over.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !(stream = fdopen(fd, "rb"))) {
        close(fd);
        return false;
    }
    m_input = stream;
    m_path = resolved;
    m_length = info.st_size;
    m_baseOffset = 0;
    m_position = 0;
    m_entryFlags = 0;
    m_uncompressedSize = 0;
    m_key.clear();
    m_mode = eFileReading;
    return true;
}

bool TFile::OpenRead(const std::string& path) {
    if (!OpenStream(path)) return false;
    m_inContainer = false;
    return true;
}

bool TFile::OpenEntry(const std::string& containerPath, std::string_view keyString,
                      int64_t baseOffset, int64_t length) {
    if (!OpenStream(containerPath)) return false;
    m_key = keyString;
    m_inContainer = true;
    m_baseOffset = std::max<int64_t>(baseOffset, 0);
    m_length = std::max<int64_t>(length, 0);
    // The new stream stands at the container's start, and Read takes bytes from wherever the
    // stream is.
    PlaceStream();
    return true;
}

bool TFile::OpenWrite(const std::string& path) {
    Close();
    std::string normalized = NormalizeForWriting(path);
    if (!m_output.Open(normalized)) return false;
    m_path = normalized;
    m_inContainer = false;
    m_writeFailed = false;
    m_baseOffset = 0;
    m_position = 0;
    m_length = -1;
    m_mode = eFileWriting;
    return true;
}

bool TFile::Commit() {
    if (m_mode != eFileWriting) return false;
    // After a short write the output's Commit is not even tried, and the temporary file is
    // dropped. The mode becomes closed either way, so a second Commit gives false.
    bool ok = !m_writeFailed && m_output.Commit();
    m_output.Abandon();
    m_mode = eFileClosed;
    return ok;
}

void TFile::Close() {
    if (m_input) std::fclose(m_input);
    m_input = nullptr;
    m_output.Abandon();
    m_mode = eFileClosed;
}

std::FILE* TFile::Stream() const {
    return m_mode == eFileWriting ? m_output.Stream() : m_input;
}

void TFile::PlaceStream() { fseeko(Stream(), off_t(m_baseOffset + m_position), SEEK_SET); }

// In a window of 100 bytes, Seek(10, 2) goes to 90, Seek(500, 0) stops at 100 and Seek(-5, 0) at
// 0. While writing there is no upper limit.
void TFile::Seek(int64_t offset, int whence) {
    if (m_mode == eFileClosed) return;
    int64_t end = m_length;
    // The length is -1 while writing, so the end is found by moving the stream there; PlaceStream
    // below puts it back in step with the position.
    if (m_mode == eFileWriting) {
        fseeko(Stream(), 0, SEEK_END);
        end = ftello(Stream());
    }
    switch (whence) {
        case 0: m_position = offset; break;
        case 1: m_position += offset; break;
        case 2: m_position = end - offset; break;
        default: break;
    }
    m_position = std::max<int64_t>(m_position, 0);
    if (m_mode == eFileReading) m_position = std::min(m_position, m_length);
    PlaceStream();
}

// Seek does not take this value back for an entry: with base offset 1000 and position 20, Tell
// gives 1020, but returning there needs Seek(20, 0).
int64_t TFile::Tell() const { return m_mode == eFileClosed ? 0 : m_baseOffset + m_position; }

int64_t TFile::GetLength() const { return m_mode == eFileWriting ? -1 : m_length; }

bool TFile::Eof() const {
    if (m_mode == eFileClosed) return true;
    // Other entries may follow the window in the container, so the stream's own end mark would
    // come too late; it only matters when the file ends before the window does.
    if (m_mode == eFileReading && m_position >= m_length) return true;
    return std::feof(Stream()) != 0;
}

size_t TFile::Read(void* bytes, size_t n) {
    if (m_mode != eFileReading || Eof()) return 0;
    // Eof has ruled out a position at or past the end, so the difference is positive. At position
    // 90 of 100, a request for 64 bytes is cut to 10.
    size_t count = std::min<uint64_t>(n, uint64_t(m_length - m_position));
    size_t got = std::fread(bytes, 1, count, m_input);
    m_position += int64_t(got);
    return got;
}

size_t TFile::ReadFully(void* bytes, size_t n) {
    uint8_t* target = static_cast<uint8_t*>(bytes);
    size_t total = 0;
    while (total < n) {
        size_t got = Read(target + total, n - total);
        if (!got) break;
        total += got;
    }
    return total;
}

bool TFile::ReadByte(uint8_t& out) { return Read(&out, 1) == 1; }

bool TFile::ReadU32BE(uint32_t& out) {
    uint8_t bytes[4];
    // A short read leaves out unchanged, but the bytes it got are consumed.
    if (Read(bytes, sizeof bytes) != sizeof bytes) return false;
    out = ::ReadU32BE(bytes);
    return true;
}

size_t TFile::ReadToBuffer(TMemoryBuffer& buffer, size_t n) {
    if (m_mode != eFileReading) return 0;
    if (n == 0) n = size_t(m_length);
    // The count is limited to what is left from the current position: with n = 0 at position 30 of
    // 100, 70 bytes are read.
    n = std::min<uint64_t>(n, uint64_t(m_length - m_position));
    // More than the memory left would fail its allocation, or take all there is.
    if (const uint64_t available = GetLargestFreeMemoryBlock(); available && n > available) {
        LogError("%s holds %d bytes, more than the %d bytes of memory free to read it into",
                 m_inContainer ? m_requestedPath : Paths::MakeAbsolute(m_path), n, available);
        return 0;
    }
    buffer.Reset(n);
    std::vector<uint8_t> step(std::min(kCopyStep, n));
    size_t total = 0;
    while (total < n && !Eof()) {
        size_t wanted = std::min(kCopyStep, n - total);
        size_t got = Read(step.data(), wanted);
        buffer.AppendBytes(step.data(), got);
        total += got;
        if (got < wanted) break;
    }
    return total;
}

bool TFile::CopyWindowToFile(const std::string& targetPath) {
    if (m_mode != eFileReading) return false;
    // The copy covers the whole window whatever was read before, and leaves the position at the
    // end of what it read.
    Seek(0, 0);
    int fd = open(targetPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    std::vector<uint8_t> step(size_t(std::min<int64_t>(kCopyStep, m_length)));
    int64_t copied = 0;
    bool ok = true;
    while (size_t got = Read(step.data(), step.size())) {
        ok = WriteAll(fd, step.data(), got);
        if (!ok) break;
        copied += int64_t(got);
    }
    // close stands first so that it runs even after a failed write, and its own error counts too.
    // The length check catches a read that ended early; an empty window gives an empty file and
    // true.
    ok = close(fd) == 0 && ok && copied == m_length;
    Paths::ClearResolveCache();
    return ok;
}

size_t TFile::WriteBuffer(const TMemoryBuffer& buffer, bool keepPosition) {
    if (m_mode != eFileWriting) return 0;
    size_t written = std::fwrite(buffer.GetData(), 1, buffer.GetSize(), Stream());
    if (written != buffer.GetSize()) m_writeFailed = true;
    // With keepPosition the stream still moves past the buffer and only the recorded position
    // stays, so a later Seek(0, 1) returns to the buffer's start.
    if (!keepPosition) m_position += int64_t(written);
    return written;
}

bool TFile::WriteBufferWithFlags(TMemoryBuffer& buffer, std::string_view keyString,
                                 uint32_t flags, uint64_t& storedSize) {
    // Compression comes first, so readers must decipher before inflating. Without this flag
    // storedSize is left as the caller set it.
    if (flags & eEntryCompressed) {
        if (!buffer.Compress()) return false;
        storedSize = buffer.GetSize();
    }
    if (flags & eEntryEnciphered) buffer.Encipher(keyString);
    return WriteBuffer(buffer, false) == buffer.GetSize();
}

bool TFile::WriteBytesEnciphered(const uint8_t* bytes, size_t size, std::string_view keyString,
                                 uint32_t flags) {
    if (m_mode != eFileWriting) return false;
    const TCipher cipher((flags & eEntryEnciphered) ? keyString : std::string_view());
    std::vector<uint8_t> step(std::min(kCopyStep, size));
    for (size_t done = 0; done < size;) {
        const size_t count = std::min(step.size(), size - done);
        std::copy_n(bytes + done, count, step.data());
        // The offset continues the cipher where the last step ended: the second step of a large
        // buffer passes 0x80000, not 0.
        cipher.Apply(step.data(), count, done);
        const size_t written = std::fwrite(step.data(), 1, count, Stream());
        m_position += int64_t(written);
        if (written != count) {
            m_writeFailed = true;
            return false;
        }
        done += count;
    }
    return true;
}

bool TFile::PasteCompressed(const std::string& sourcePath, std::string_view keyString,
                            uint32_t flags, uint64_t& storedSize) {
    TFile source;
    if (!source.OpenRead(sourcePath)) return false;
    TMemoryBuffer buffer;
    // A read that was refused or cut short gives fewer bytes than the length and fails here,
    // before anything is written.
    if (int64_t(source.ReadToBuffer(buffer, 0)) != source.GetLength()) return false;
    source.Close();
    return WriteBufferWithFlags(buffer, keyString, flags, storedSize);
}

bool TFile::PasteFile(const std::string& sourcePath, std::string_view keyString, uint32_t flags,
                      uint64_t& storedSize) {
    if (m_mode != eFileWriting) return false;
    if (flags & eEntryCompressed) return PasteCompressed(sourcePath, keyString, flags, storedSize);
    TFile source;
    if (!source.OpenRead(sourcePath)) return false;
    TCipher cipher(keyString);
    std::vector<uint8_t> step(kCopyStep);
    uint64_t total = 0;
    while (size_t got = source.Read(step.data(), step.size())) {
        // Full enciphering wins when both flags are set. The header variant is called for every
        // step and needs the running total to tell the file's start from later bytes.
        if (flags & eEntryEnciphered) {
            cipher.Apply(step.data(), got, total);
        } else if (flags & eEntryHeaderEnciphered) {
            cipher.ApplyToHeader(step.data(), got, total);
        }
        size_t written = std::fwrite(step.data(), 1, got, Stream());
        m_position += int64_t(written);
        if (written != got) {
            m_writeFailed = true;
            return false;
        }
        total += got;
    }
    // Read gives 0 both at the end and on an error, so only the total shows whether the whole
    // source was copied.
    return int64_t(total) == source.GetLength();
}
