#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/atomic_file.h"

class TMemoryBuffer;

// What the stored bytes of a container entry are (the flags word of its index record).
enum TEntryFlags : uint32_t {
    // One zlib stream of the whole source.
    eEntryCompressed = 1,
    // All stored bytes enciphered (after compression when both are set).
    eEntryEnciphered = 2,
    // Only the first kEncipheredHeaderSize bytes enciphered; ignored with either flag above.
    eEntryHeaderEnciphered = 4,
    // A PNG picture whose IHDR width and height are enciphered under its name.
    eEntryPngSizeHidden = 8,
};

enum TFileMode : int {
    eFileClosed = 0,
    eFileReading = 1,
    eFileWriting = 2,
};

// The one file object of the data layer. It reads a plain file, or a window of a container
// file that holds one entry, through the same calls: positions, lengths and the end of the
// file are the window's, and reads never reach beyond it. It writes files with the
// container format's compression and cipher flags.
//
// Writing is all or nothing: OpenWrite starts a temporary file beside the target, and only
// Commit puts it in the target's place, after every write succeeded. Closing a file that was
// opened for writing without Commit leaves the target as it was.
//
// Offsets are 64-bit; the container format's u32 fields are converted where they are read.
class TFile {
public:
    TFile() = default;
    virtual ~TFile();
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    // Opens a plain file; a path that does not exist as written is looked up
    // case-insensitively, component by component.
    bool OpenRead(const std::string& path);
    // Opens the window (baseOffset, length) of a container file.
    bool OpenEntry(const std::string& containerPath, std::string_view keyString,
                   int64_t baseOffset, int64_t length);
    bool OpenWrite(const std::string& path);
    // Finishes a write: true when every byte was written and the file is in place.
    bool Commit();
    void Close();

    TFileMode GetMode() const { return m_mode; }
    bool IsInContainer() const { return m_inContainer; }

    void SetEntryFlags(uint32_t flags) { m_entryFlags = flags; }
    uint32_t GetEntryFlags() const { return m_entryFlags; }
    bool IsCompressed() const { return m_entryFlags & eEntryCompressed; }
    bool IsEnciphered() const { return m_entryFlags & eEntryEnciphered; }
    bool HasScrambledPngHeader() const { return m_entryFlags & eEntryPngSizeHidden; }
    void SetUncompressedSize(int64_t size) { m_uncompressedSize = size; }
    int64_t GetUncompressedSize() const { return m_uncompressedSize; }
    const std::string& GetKey() const { return m_key; }

    // The file actually opened (the container file when an entry is open).
    const std::string& GetPath() const { return m_path; }
    // The path the caller asked for (an entry's virtual path).
    const std::string& GetRequestedPath() const { return m_requestedPath; }
    void SetRequestedPath(const std::string& path) { m_requestedPath = path; }

    // Whence 0: from the window's start; 1: from the current position; 2: position =
    // length - offset (note the sign: offset counts back from the end). Reading positions
    // stay inside the window. While writing, whence 2 counts back from the written end.
    void Seek(int64_t offset, int whence);
    // Base offset + position when open, 0 when closed.
    int64_t Tell() const;
    // The window length; -1 while writing.
    int64_t GetLength() const;
    bool Eof() const;

    size_t Read(void* bytes, size_t n);
    // Reads until n bytes are in, the window ends or a read fails; returns the count.
    size_t ReadFully(void* bytes, size_t n);
    bool ReadByte(uint8_t& out);
    bool ReadU32BE(uint32_t& out);
    // Reads n bytes (0: the window length) into the buffer, replacing its content, in steps
    // of kCopyStep; stops early at the window's end or a failed read. Returns the count.
    size_t ReadToBuffer(TMemoryBuffer& buffer, size_t n);
    // Copies the whole window into a new file; true only when all of it arrived there.
    bool CopyWindowToFile(const std::string& targetPath);

    // Writes the buffer at the stream's place; the position advances by the count unless
    // keepPosition. A short write makes Commit fail.
    size_t WriteBuffer(const TMemoryBuffer& buffer, bool keepPosition);
    // Compresses (flag 1; storedSize becomes the compressed size) and enciphers (flag 2)
    // the buffer in place, then writes it. Flags 4 and 8 have no effect here.
    bool WriteBufferWithFlags(TMemoryBuffer& buffer, std::string_view keyString,
                              uint32_t flags, uint64_t& storedSize);
    // Writes the bytes enciphered when flag 2 is set (no other flag has an effect), step
    // by step, leaving them unchanged: what WriteBufferWithFlags writes for an uncompressed
    // buffer, without a copy of the whole.
    bool WriteBytesEnciphered(const uint8_t* bytes, size_t size, std::string_view keyString,
                              uint32_t flags);
    // Appends another file's content transformed by flags 1, 2 and 4; storedSize is set
    // only when flag 1 compresses. False when the source cannot be read or a write fails.
    bool PasteFile(const std::string& sourcePath, std::string_view keyString, uint32_t flags,
                   uint64_t& storedSize);

    // Copies and pastes move this many bytes at a time: a multiple of 16, so enciphering
    // step by step equals enciphering the whole stream.
    static constexpr size_t kCopyStep = 0x80000;

private:
    bool OpenStream(const std::string& path);
    std::FILE* Stream() const;
    void PlaceStream();
    bool PasteCompressed(const std::string& sourcePath, std::string_view keyString,
                         uint32_t flags, uint64_t& storedSize);

    std::FILE* m_input = nullptr;
    TReplacingFile m_output;
    bool m_writeFailed = false;
    std::string m_path;
    std::string m_requestedPath;
    bool m_inContainer = false;
    TFileMode m_mode = eFileClosed;
    uint32_t m_entryFlags = 0;
    int64_t m_baseOffset = 0;
    int64_t m_position = 0;
    int64_t m_length = -1;
    int64_t m_uncompressedSize = 0;
    std::string m_key;
};
