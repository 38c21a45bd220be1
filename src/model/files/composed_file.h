#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TFile;
class TMemoryBuffer;
class TMemoryFile;

// One entry of a container. Sizes and offsets are kept in 64 bits; the file stores them as
// u32, and the reader and writer check that they fit.
struct TComposedFileEntry {
    // Where the entry's data comes from while writing: a file on disk, or a buffer (not
    // owned: the caller keeps it alive until Write returns).
    std::string sourcePath;
    const TMemoryBuffer* buffer = nullptr;
    // The source's path text, to find an entry already added for the same file.
    std::string name;
    // While writing, the data offset relative to the end of the index block; after Open,
    // the absolute position in the container file.
    uint64_t offset = 0;
    uint64_t storedSize = 0;
    uint64_t uncompressedSize = 0;
    uint32_t flags = 0;
};

// A composed file packs many files into one: the game file, its extra containers and every
// savegame are composed files.
//
// Layout, all integers u32 big-endian: the magic "QVG3"; the entry count N (0 to 99999);
// the index block of 16 x N + 6 bytes, enciphered as one unit: "HDR", N records {data
// offset relative to the end of the block, stored size, uncompressed size, flags}, "END";
// then the stored bytes of every entry in index order, without gaps.
//
// Entries are delivered exactly as stored: inflating and deciphering by the flags is left to
// the readers of the data. After Open the entry list is only read, and every entry access
// opens its own file handle, so several threads may read entries at once.
class TComposedFile {
public:
    static constexpr uint32_t kMaxEntryCount = 99999;

    TComposedFile() = default;

    // Sets path and key and opens the container; a number of 0 or more is appended to the
    // path's extension as three digits (qv becomes qv000).
    bool Init(const std::string& path, std::string_view keyString, int number);
    // Reads and checks the header and the index. On failure the container has no entries.
    bool Open();

    int GetEntryCount() const { return int(m_entries.size()); }
    const std::vector<TComposedFileEntry>& GetEntries() const { return m_entries; }
    const std::string& GetPath() const { return m_path; }
    int GetNumber() const { return m_number; }
    int GetKind() const { return m_kind; }

    // Opens the file as the entry's window, with the container's key and the entry's flags;
    // the requested (virtual) path is recorded in the file.
    bool OpenEntry(TFile& file, const std::string& requestedPath, int index) const;
    // Reads the entry's stored bytes into the memory file. A failed read frees it; an index
    // out of range or a container that cannot be opened leaves it untouched.
    bool ReadEntry(TMemoryFile& memoryFile, const std::string& requestedPath, int index) const;
    // Copies the entry's stored bytes into the temporary file name.extension.
    bool ExtractEntry(int index, std::string& outPath, std::string_view name,
                      std::string_view extension) const;

    // Starts a container to be written: no entries, and the number, kind and whether Write
    // puts the magic, count and index in front of the data.
    void Setup(int number, int kind, bool hasIndex);
    // Adds a file; with reuse, a file already added is not added again. Gives the entry's
    // virtual path.
    bool AddFile(const std::string& sourcePath, uint32_t flags, bool reuse,
                 std::string& outVirtualPath);
    // Adds a buffer's content under the name path. Write transforms a copy: the caller's
    // buffer keeps its content.
    bool AddMemoryBuffer(const TMemoryBuffer& buffer, const std::string& namePath, uint32_t flags,
                         std::string& outVirtualPath);
    // Writes the container to the target, whose extension becomes the kind's. The target
    // is replaced only when every entry was stored: otherwise it stays as it was, and the
    // result is false.
    bool Write(const std::string& targetPath, std::string_view keyString);
    int FindEntryByName(const std::string& name) const;

private:
    bool ReadIndex(TFile& file, uint32_t count);
    bool CheckEntries(uint64_t dataLength);
    bool StoreEntry(TFile& target, TComposedFileEntry& entry, std::string_view keyString);
    void WriteIndex(TFile& target, std::string_view keyString) const;
    bool HidePngSize(TFile& target, const TComposedFileEntry& entry, uint64_t entryStart);
    std::string TargetPathOfKind(const std::string& targetPath) const;

    std::vector<TComposedFileEntry> m_entries;
    std::string m_path;
    int m_number = -1;
    int m_kind = -1;
    bool m_hasIndex = true;
    std::string m_key;
};
