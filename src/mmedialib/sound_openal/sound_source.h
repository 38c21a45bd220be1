#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TFile;
class TMemoryFile;

// The bytes of one sound file, read by a decoder from its own position. A file that fits a
// memory file is held in memory; a larger one is read from its file or container window as
// the sound plays.
class TSoundSource {
public:
    virtual ~TSoundSource() = default;

    virtual int64_t GetSize() const = 0;
    // Reads from the current position; returns the count, 0 at the end.
    virtual int64_t Read(void* bytes, int64_t n) = 0;
    // Moves to an absolute position; false (position unchanged) outside 0..size.
    virtual bool Seek(int64_t position) = 0;
    int64_t Tell() const { return m_position; }
    // The whole content when it is in memory, else null.
    virtual const uint8_t* GetData() const { return nullptr; }

protected:
    int64_t m_position = 0;
};

// A source over a memory file it owns.
class TMemorySoundSource : public TSoundSource {
public:
    explicit TMemorySoundSource(std::unique_ptr<TMemoryFile> memory);
    ~TMemorySoundSource() override;

    int64_t GetSize() const override;
    int64_t Read(void* bytes, int64_t n) override;
    bool Seek(int64_t position) override;
    const uint8_t* GetData() const override;

private:
    std::unique_ptr<TMemoryFile> m_memory;
};

// A source over an open file or container window it owns.
class TFileSoundSource : public TSoundSource {
public:
    explicit TFileSoundSource(std::unique_ptr<TFile> file);
    ~TFileSoundSource() override;

    int64_t GetSize() const override;
    int64_t Read(void* bytes, int64_t n) override;
    bool Seek(int64_t position) override;

private:
    std::unique_ptr<TFile> m_file;
};

// A source over the bytes [start, start + size) of another source, which outlives it. It
// moves the other source to its own position before every read, so windows onto one source
// may take turns.
class TWindowSoundSource : public TSoundSource {
public:
    TWindowSoundSource(TSoundSource& whole, int64_t start, int64_t size)
        : m_whole(whole), m_start(start), m_size(size) {}

    int64_t GetSize() const override { return m_size; }
    int64_t Read(void* bytes, int64_t n) override;
    bool Seek(int64_t position) override;

private:
    TSoundSource& m_whole;
    int64_t m_start;
    int64_t m_size;
};

// Opens a sound by plain or virtual path through the container registry; null (with the
// registry's message) when it cannot be read or is empty.
std::unique_ptr<TSoundSource> OpenSoundSource(const std::string& path);
