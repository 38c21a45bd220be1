/*
 * Reads and writes container files that pack many entries into one: a plain header with magic and
 * count, an enciphered index of fixed-size records, then the entries' data back to back. For
 * reading, Init opens the file and validates the index, after which entries are opened by number
 * as windows into the container. For writing, Setup comes first, then the Add calls collect
 * sources, and Write stores them and fills in the index last. Offsets are relative to the data in
 * the index and while writing, but absolute in the entry list once Open has succeeded.
 */
#include "model/files/composed_file.h"

#include <cstring>

#include "base/log.h"
#include "base/path.h"
#include "model/files/cipher.h"
#include "model/files/file.h"
#include "model/files/memory_buffer.h"
#include "model/files/memory_file.h"
#include "model/files/temp_files.h"
#include "model/files/virtual_path.h"

namespace {

constexpr char kMagic[4] = {'Q', 'V', 'G', '3'};
constexpr size_t kHeaderSize = 8;
constexpr size_t kRecordSize = 16;
constexpr uint64_t kMaxU32 = 0xFFFFFFFF;

// The 6 extra bytes are the three-letter marks at both ends of the block. Two entries give 16 * 2
// + 6 = 38 bytes.
uint64_t IndexBlockSize(size_t count) { return kRecordSize * count + 6; }

bool IsNumberedKind(int kind) {
    return kind == eContainerScene || kind == eContainerCharacter || kind == eContainerMovie ||
           kind == eContainerInterface;
}

// The extension a written container of each kind gets; the savegame keeps the target's.
const char* KindExtension(int kind) {
    switch (kind) {
        case eContainerMain: return "qvg";
        case eContainerScene: return "qv";
        case eContainerCharacter: return "qc";
        case eContainerMovie: return "qm";
        case eContainerInterface: return "qi";
        case eContainerOther: return "qo";
        default: return nullptr;
    }
}

// The width and height of a PNG file's IHDR chunk, at offsets 16 and 20.
bool ReadPngSize(const std::string& path, uint32_t& width, uint32_t& height) {
    TFile file;
    if (!file.OpenRead(path)) return false;
    // A PNG starts with an 8-byte signature, followed by the first chunk's 4-byte length and
    // 4-byte type, which puts the width at 16.
    file.Seek(16, 0);
    return file.ReadU32BE(width) && file.ReadU32BE(height);
}

}  // namespace

bool TComposedFile::Init(const std::string& path, std::string_view keyString, int number) {
    m_path = path;
    m_key = keyString;
    m_number = number;
    // The number is appended to the extension, padded to three digits: extension qv and number 7
    // give qv007. A negative number leaves the path as it is.
    if (number >= 0) {
        m_path = Paths::ReplaceExtension(path, fmt::sprintf("%s%03d", Paths::ExtensionOf(path),
                                                            number));
    }
    return Open();
}

bool TComposedFile::Open() {
    // Entries of an earlier Open or of a container being built are dropped, and a failure further
    // down leaves the list empty as well.
    m_entries.clear();
    TFile file;
    if (!file.OpenRead(m_path)) {
        LogError("Failed to initialize the composed file '%s'.", m_path);
        return false;
    }
    uint8_t header[kHeaderSize];
    if (file.Read(header, kHeaderSize) != kHeaderSize ||
        std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        LogError("%s", "The file " + m_path + " is not a composed file.");
        return false;
    }
    uint32_t count = ReadU32BE(header + 4);
    // The count comes straight from the file, so it is bounded before any size is computed or
    // memory reserved from it.
    if (count > kMaxEntryCount) {
        LogError("Failed to initialize the composed file '%s'. Its entry count %u is above %u.",
                 m_path, count, kMaxEntryCount);
        return false;
    }
    // The file must hold the whole index before any of it is read.
    uint64_t dataStart = kHeaderSize + IndexBlockSize(count);
    // With two entries the data starts at 8 + 38 = 46, so a shorter file cannot hold its index.
    // This also keeps the subtraction below from wrapping around.
    if (uint64_t(file.GetLength()) < dataStart) {
        LogError("Failed to initialize the composed file '%s'. Invalid header.", m_path);
        return false;
    }
    if (!ReadIndex(file, count) || !CheckEntries(uint64_t(file.GetLength()) - dataStart)) {
        m_entries.clear();
        return false;
    }
    // CheckEntries compares offsets relative to the data, so they can be made absolute only after
    // it has passed.
    for (TComposedFileEntry& entry : m_entries) entry.offset += dataStart;
    return true;
}

// Reads, deciphers and decodes the index block; the file holds all of it.
bool TComposedFile::ReadIndex(TFile& file, uint32_t count) {
    size_t blockSize = IndexBlockSize(count);
    TMemoryBuffer block;
    if (file.ReadToBuffer(block, blockSize) != blockSize) {
        LogError("Failed to initialize the composed file '%s'. Invalid header.", m_path);
        return false;
    }
    // The block is its own enciphered unit: the key starts at the first mark's first byte, not at
    // the start of the file. With a wrong key the marks do not come out right and the open fails
    // below.
    block.XorWithKey(m_key);
    const uint8_t* bytes = block.GetData();
    // This is both where the closing mark starts and where the records end. Between the marks lie
    // exactly 16 * count bytes, so the loop stops right on it.
    const uint8_t* end = bytes + blockSize - 3;
    if (std::memcmp(bytes, "HDR", 3) != 0 || std::memcmp(end, "END", 3) != 0) {
        LogError("Failed to initialize the composed file '%s'. Invalid header.", m_path);
        return false;
    }
    m_entries.reserve(count);
    for (const uint8_t* record = bytes + 3; record < end; record += kRecordSize) {
        TComposedFileEntry& entry = m_entries.emplace_back();
        entry.offset = ReadU32BE(record);
        entry.storedSize = ReadU32BE(record + 4);
        entry.uncompressedSize = ReadU32BE(record + 8);
        entry.flags = ReadU32BE(record + 12);
    }
    return true;
}

// Every entry must follow the one before it without a gap and lie inside the file.
bool TComposedFile::CheckEntries(uint64_t dataLength) {
    // Two entries of 100 and 50 bytes must have the offsets 0 and 100 and need at least 150 bytes
    // of data. Bytes after the last entry are accepted.
    uint64_t expected = 0;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const TComposedFileEntry& entry = m_entries[i];
        if (entry.offset != expected) {
            LogError("Failed to initialize the composed file '%s'. Entry %d starts at offset "
                     "%d instead of %d.",
                     m_path, i, entry.offset, expected);
            return false;
        }
        // Both values were read as 32-bit numbers, so their 64-bit sum cannot overflow.
        expected = entry.offset + entry.storedSize;
        if (expected > dataLength) {
            LogError("Failed to initialize the composed file '%s'. Entry %d (offset %d, size "
                     "%d) reaches beyond the end of the file.",
                     m_path, i, entry.offset, entry.storedSize);
            return false;
        }
    }
    return true;
}

bool TComposedFile::OpenEntry(TFile& file, const std::string& requestedPath, int index) const {
    if (index < 0 || index >= GetEntryCount()) return false;
    const TComposedFileEntry& entry = m_entries[size_t(index)];
    // The file object becomes a window onto the container, limited to the entry's stored bytes.
    // The flags and uncompressed size set below come from the index.
    if (!file.OpenEntry(m_path, m_key, int64_t(entry.offset), int64_t(entry.storedSize))) {
        return false;
    }
    file.SetEntryFlags(entry.flags);
    file.SetUncompressedSize(int64_t(entry.uncompressedSize));
    file.SetRequestedPath(requestedPath);
    return true;
}

bool TComposedFile::ReadEntry(TMemoryFile& memoryFile, const std::string& requestedPath,
                              int index) const {
    TFile file;
    return OpenEntry(file, requestedPath, index) && memoryFile.ReadWhole(file, requestedPath);
}

bool TComposedFile::ExtractEntry(int index, std::string& outPath, std::string_view name,
                                 std::string_view extension) const {
    if (index < 0 || index >= GetEntryCount()) return false;
    std::string path = MakeTempFilePath(name, extension);
    TFile file;
    // The output path is assigned only after the copy has succeeded, so on failure the caller's
    // string is unchanged.
    if (path.empty() || !OpenEntry(file, path, index) || !file.CopyWindowToFile(path)) {
        return false;
    }
    outPath = path;
    return true;
}

// Starts an empty container for writing. Kind and number go into the virtual paths handed out by
// the Add calls and into the target's extension, so this has to run before both. Without an index
// the file holds nothing but the entries' data, from offset 0.
void TComposedFile::Setup(int number, int kind, bool hasIndex) {
    m_entries.clear();
    m_number = number;
    m_kind = kind;
    m_hasIndex = hasIndex;
}

int TComposedFile::FindEntryByName(const std::string& name) const {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].name == name) return int(i);
    }
    return -1;
}

bool TComposedFile::AddFile(const std::string& sourcePath, uint32_t flags, bool reuse,
                            std::string& outVirtualPath) {
    // With reuse, a source already added under the same path yields its existing index. That entry
    // keeps its flags; the ones passed now are ignored.
    int index = reuse ? FindEntryByName(sourcePath) : -1;
    if (index < 0) {
        if (sourcePath.empty()) return false;
        TFile source;
        // The index stores sizes in 32 bits, so a larger source is refused here, before it takes
        // up an entry.
        if (Paths::FileNameOf(sourcePath).empty() || !source.OpenRead(sourcePath) ||
            uint64_t(source.GetLength()) > kMaxU32) {
            LogWarning("Failed to load file '%s'. File was not added.", sourcePath);
            return false;
        }
        TComposedFileEntry& entry = m_entries.emplace_back();
        entry.sourcePath = sourcePath;
        entry.name = sourcePath;
        // A provisional size, taken when the file is added; StoreEntry replaces it with what was
        // really written.
        entry.storedSize = uint64_t(source.GetLength());
        entry.flags = flags;
        index = GetEntryCount() - 1;
    }
    outVirtualPath = MakeVirtualPath(sourcePath, m_kind, m_number, index);
    return true;
}

bool TComposedFile::AddMemoryBuffer(const TMemoryBuffer& buffer, const std::string& namePath,
                                    uint32_t flags, std::string& outVirtualPath) {
    TComposedFileEntry& entry = m_entries.emplace_back();
    entry.sourcePath = namePath;
    entry.name = namePath;
    // Only the pointer is kept, so the buffer has to stay alive and in place until Write has
    // finished.
    entry.buffer = &buffer;
    entry.storedSize = buffer.GetSize();
    entry.flags = flags;
    outVirtualPath = MakeVirtualPath(namePath, m_kind, m_number, GetEntryCount() - 1);
    return true;
}

std::string TComposedFile::TargetPathOfKind(const std::string& targetPath) const {
    const char* extension = KindExtension(m_kind);
    if (!extension) return targetPath;
    // A scene container with number 4 gets the extension qv004. Kinds without numbering, or a
    // negative number, get the bare extension.
    if (IsNumberedKind(m_kind) && m_number >= 0) {
        return Paths::ReplaceExtension(targetPath, fmt::sprintf("%s%03d", extension, m_number));
    }
    return Paths::ReplaceExtension(targetPath, extension);
}

bool TComposedFile::Write(const std::string& targetPath, std::string_view keyString) {
    std::string path = TargetPathOfKind(targetPath);
    if (m_entries.size() > kMaxEntryCount) {
        LogError("Failed to write the composed file '%s'. It has %d entries, more than %d.",
                 path, m_entries.size(), kMaxEntryCount);
        return false;
    }
    TFile target;
    if (!target.OpenWrite(path)) {
        LogError("Failed to write the composed file '%s'.", path);
        return false;
    }
    // The index goes in front of the data once the entries' sizes are known.
    uint64_t dataStart = 0;
    // Zero bytes hold the place of header and index. Their size depends on the number of entries
    // alone, so WriteIndex later fills the gap exactly.
    if (m_hasIndex) {
        dataStart = kHeaderSize + IndexBlockSize(m_entries.size());
        TMemoryBuffer placeholder;
        placeholder.AppendBytes(std::vector<uint8_t>(dataStart).data(), dataStart);
        target.WriteBuffer(placeholder, false);
    }
    bool ok = true;
    uint64_t relativeOffset = 0;
    for (TComposedFileEntry& entry : m_entries) {
        if (!ok) break;
        // Stored relative to the start of the data, which is the form the index needs and
        // CheckEntries expects.
        entry.offset = relativeOffset;
        ok = StoreEntry(target, entry, keyString);
        if (ok && (entry.flags & eEntryPngSizeHidden) &&
            !HidePngSize(target, entry, dataStart + relativeOffset)) {
            // The flag is taken back so that the index does not announce hidden sizes for a
            // picture stored unchanged. The write itself goes on.
            entry.flags &= ~uint32_t(eEntryPngSizeHidden);
        }
        // This must follow StoreEntry, which sets the stored size to the bytes written; the sum is
        // then the next entry's offset, without a gap.
        relativeOffset += entry.storedSize;
        // Offsets and sizes go into the index as 32-bit numbers. As each of them is at most this
        // running total, testing the total covers them all.
        if (relativeOffset > kMaxU32) {
            LogError("Failed to write the composed file '%s'. Its data exceeds 4 GiB.",
                     target.GetPath());
            ok = false;
        }
    }
    if (ok && m_hasIndex) WriteIndex(target, keyString);
    // After an earlier failure the short circuit skips Commit.
    if (!ok || !target.Commit()) {
        LogError("Failed to write the composed file '%s'.", target.GetPath());
        return false;
    }
    return true;
}

// The magic, the count and the enciphered index block, at the start of the target.
void TComposedFile::WriteIndex(TFile& target, std::string_view keyString) const {
    TMemoryBuffer header;
    header.AppendBytes(kMagic, sizeof kMagic);
    header.AppendU32BE(uint32_t(m_entries.size()));
    TMemoryBuffer index;
    index.AppendBytes("HDR", 3);
    for (const TComposedFileEntry& entry : m_entries) {
        index.PushU32BE(uint32_t(entry.offset))
            .PushU32BE(uint32_t(entry.storedSize))
            .PushU32BE(uint32_t(entry.uncompressedSize))
            .PushU32BE(entry.flags);
    }
    index.AppendBytes("END", 3);
    // The index is enciphered apart from the header, so magic and count stay readable and the key
    // starts at the index's first byte, as ReadIndex expects.
    index.Encipher(keyString);
    target.Seek(0, 0);
    target.WriteBuffer(header, false);
    target.WriteBuffer(index, false);
}

// Appends one entry's data at the end of the target and records its sizes.
bool TComposedFile::StoreEntry(TFile& target, TComposedFileEntry& entry,
                               std::string_view keyString) {
    entry.uncompressedSize = entry.storedSize;
    int64_t start = target.Tell();
    bool stored;
    if (entry.buffer && !(entry.flags & eEntryCompressed)) {
        // Data that is not compressed goes out directly from the caller's buffer, without a copy
        // in between.
        stored = target.WriteBytesEnciphered(entry.buffer->GetData(), entry.buffer->GetSize(),
                                             keyString, entry.flags);
        if (!stored) {
            LogError("Failed to paste data for '%s' into composed file '%s'.", entry.name,
                     target.GetPath());
        }
    } else if (entry.buffer) {
        // The entry's buffer belongs to the caller and is read-only here, so the compressed path
        // works on a copy.
        TMemoryBuffer copy;
        copy.AppendBytes(entry.buffer->GetData(), entry.buffer->GetSize());
        stored = target.WriteBufferWithFlags(copy, keyString, entry.flags, entry.storedSize);
        if (!stored) {
            LogError("Failed to paste data for '%s' into composed file '%s'.", entry.name,
                     target.GetPath());
        }
    } else {
        stored = target.PasteFile(entry.sourcePath, keyString, entry.flags, entry.storedSize);
        if (!stored) {
            LogError("Failed to paste file '%s' into composed file '%s'.", entry.name,
                     target.GetPath());
        }
    }
    if (!stored) {
        entry.storedSize = 0;
        entry.uncompressedSize = 0;
        return false;
    }
    // The index describes exactly what went into the file.
    entry.storedSize = uint64_t(target.Tell() - start);
    // Without compression both sizes must agree, so the measured size also replaces the
    // provisional one set at the top.
    if (!(entry.flags & eEntryCompressed)) entry.uncompressedSize = entry.storedSize;
    return true;
}

// Enciphers the picture's IHDR width and height (stored bytes 16 to 23) under the source's
// name. Only bytes stored as they are can be patched, so a compressed or enciphered entry
// keeps its sizes visible and loses the flag.
bool TComposedFile::HidePngSize(TFile& target, const TComposedFileEntry& entry,
                                uint64_t entryStart) {
    // An entry from memory is turned down too, since the sizes are read from a source file on
    // disk.
    if (entry.buffer || (entry.flags & (eEntryCompressed | eEntryEnciphered))) return false;
    uint32_t width = 0, height = 0;
    if (!ReadPngSize(entry.sourcePath, width, height)) {
        LogError("Failed to read png file '%s'. Cannot encrypt header of png file in container.",
                 entry.sourcePath);
        return false;
    }
    TMemoryBuffer sizes;
    sizes.PushU32BE(width).PushU32BE(height);
    // The key here is the source file's stem rather than the container's key, so restoring the
    // sizes takes the picture's name.
    sizes.Encipher(Paths::StemOf(entry.sourcePath));
    // The start is an absolute file position. For an entry at 146, the eight bytes from 162 to 169
    // are overwritten.
    target.Seek(int64_t(entryStart + 16), 0);
    target.WriteBuffer(sizes, false);
    // Back to the end of the entry: the next StoreEntry writes at the current position and
    // measures its size from there.
    target.Seek(int64_t(entryStart + entry.storedSize), 0);
    return true;
}
