#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Replaces a file's content without ever leaving it half written: the new content goes
// into a temporary file in the same directory ("<name>.qvtmp-" and six characters), is
// flushed to disk and renamed over the old file, and the directory is flushed after the
// rename. On any failure the old file stays as it was and the temporary file is removed.
// A write that was killed before its rename leaves its temporary file behind: the next
// write of the same file removes it.
bool WriteFileAtomically(const std::string& path, std::string_view content);

// True for the name of a temporary file of such a write, whatever file it replaces.
bool IsTemporaryFileName(std::string_view name);
// Removes the temporary files that unfinished writes left in the directory; those of writes
// still running stay.
void RemoveAbandonedTemporaryFilesIn(const std::string& directory);

// The streaming form of the same: Open removes the abandoned temporary files of the target,
// creates its own beside the target, locked while it is written, and hands out its stream;
// Commit flushes it to disk and renames it over the target. Anything else (Abandon,
// destruction, a failed Commit) removes the temporary file and leaves the target as it was.
// A new file gets mode 0644, a replaced one keeps its mode.
class TReplacingFile {
public:
    TReplacingFile() = default;
    ~TReplacingFile() { Abandon(); }
    TReplacingFile(const TReplacingFile&) = delete;
    TReplacingFile& operator=(const TReplacingFile&) = delete;

    bool Open(const std::string& path);
    bool IsOpen() const { return m_stream != nullptr; }
    std::FILE* Stream() const { return m_stream; }
    const std::string& TargetPath() const { return m_path; }

    // True when every byte and the new name reached the disk and the target now holds the
    // new content.
    bool Commit();
    void Abandon();

private:
    std::FILE* m_stream = nullptr;
    std::string m_path;
    std::string m_temporaryPath;
};
