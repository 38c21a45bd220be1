/*
 * Loads a small text file and hands it out as UTF-8 lines. ReadTextFileLines gets the raw bytes
 * from ReadWholeFile, passes them to DecodeText, which picks a decoder by the leading bytes, and
 * cuts the result at line ends. The caller's vector is touched only after the read succeeded, so a
 * failed read leaves it as it was.
 */
#include "base/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/log.h"
#include "base/text.h"

namespace {

// The whole content of a regular file of at most kMaxTextFileSize bytes. Opening does not
// wait for a writer (a FIFO would block it), and a device or a file that grows past the
// limit while it is read is refused rather than read without end.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A failed open, like a failed read below, gives false without a log line; only the type and
    // size checks write one.
    if (fd < 0) return false;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!ok) LogError("Could not read '%s': it is not a regular file", path);
    bytes.clear();
    char chunk[0x10000];
    while (ok) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        bytes.append(chunk, size_t(got));
        if (bytes.size() > kMaxTextFileSize) {
            LogError("Could not read '%s': it is larger than %d bytes", path, kMaxTextFileSize);
            ok = false;
        }
    }
    close(fd);
    return ok;
}

bool StartsWith(const std::string& bytes, std::string_view prefix) {
    return bytes.compare(0, prefix.size(), prefix) == 0;
}

uint32_t ReadUnit(const std::string& bytes, size_t offset, int size, bool bigEndian) {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
        // The most significant byte is taken first: for the little-endian unit 41 00, i = 0 reads
        // 00 and i = 1 reads 41, which gives 0x0041. The cast keeps bytes from 0x80 up from being
        // sign-extended.
        uint32_t byte = static_cast<unsigned char>(bytes[offset + (bigEndian ? i : size - 1 - i)]);
        value = (value << 8) | byte;
    }
    return value;
}

std::string DecodeUtf16(const std::string& bytes, bool bigEndian) {
    std::u16string units;
    for (size_t offset = 2; offset + 1 < bytes.size(); offset += 2) {
        units += char16_t(ReadUnit(bytes, offset, 2, bigEndian));
    }
    return Text::FromUtf16(units);
}

std::string DecodeUtf32(const std::string& bytes, bool bigEndian) {
    std::string text;
    for (size_t offset = 4; offset + 3 < bytes.size(); offset += 4) {
        Text::AppendCodePoint(text, ReadUnit(bytes, offset, 4, bigEndian));
    }
    return text;
}

}  // namespace

std::string DecodeText(const std::string& bytes) {
    using namespace std::string_view_literals;
    // The four-byte marks come first because FF FE also begins the UTF-32 little-endian mark;
    // tested earlier, it would send such a file to DecodeUtf16. The sv literals keep the zero
    // bytes in the prefix length.
    if (StartsWith(bytes, "\xFF\xFE\0\0"sv)) return DecodeUtf32(bytes, false);
    if (StartsWith(bytes, "\0\0\xFE\xFF"sv)) return DecodeUtf32(bytes, true);
    if (StartsWith(bytes, "\xFF\xFE"sv)) return DecodeUtf16(bytes, false);
    if (StartsWith(bytes, "\xFE\xFF"sv)) return DecodeUtf16(bytes, true);
    if (StartsWith(bytes, "\xEF\xBB\xBF"sv)) return bytes.substr(3);
    return bytes;
}

bool ReadTextFileLines(const std::string& path, std::vector<std::string>& lines) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    std::string text = DecodeText(bytes);
    lines.clear();
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line += c;
        }
    }
    // A last line without a line end is kept, while a line end at the very end adds no empty line:
    // "a\n\nb" gives a, an empty line and b, but "a\n" gives just a.
    if (!line.empty()) lines.push_back(std::move(line));
    return true;
}
