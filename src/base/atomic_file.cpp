#include "base/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "base/path.h"

bool WriteFileAtomically(const std::string& path, std::string_view content) {
    TReplacingFile file;
    if (!file.Open(path)) return false;
    if (std::fwrite(content.data(), 1, content.size(), file.Stream()) != content.size()) {
        return false;
    }
    return file.Commit();
}

bool TReplacingFile::Open(const std::string& path) {
    Abandon();
    std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    struct stat old {};
    mode_t mode = stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    std::FILE* stream = fchmod(fd, mode) == 0 ? fdopen(fd, "wb") : nullptr;
    if (!stream) {
        close(fd);
        unlink(name.data());
        return false;
    }
    m_stream = stream;
    m_path = path;
    m_temporaryPath = name.data();
    return true;
}

bool TReplacingFile::Commit() {
    if (!m_stream) return false;
    bool ok = std::fflush(m_stream) == 0 && !std::ferror(m_stream) && fsync(fileno(m_stream)) == 0;
    ok = std::fclose(m_stream) == 0 && ok;
    m_stream = nullptr;
    if (ok) ok = std::rename(m_temporaryPath.c_str(), m_path.c_str()) == 0;
    if (!ok) unlink(m_temporaryPath.c_str());
    m_temporaryPath.clear();
    Paths::ClearResolveCache();
    return ok;
}

void TReplacingFile::Abandon() {
    if (!m_stream) return;
    std::fclose(m_stream);
    m_stream = nullptr;
    unlink(m_temporaryPath.c_str());
    m_temporaryPath.clear();
}
