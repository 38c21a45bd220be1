/*
 * Gives decoders the same byte reads over memory, an open file or a window onto another source.
 * OpenSoundSource chooses between memory and file by size. Tell reports m_position whatever the
 * kind, so each Read has to advance it by the bytes really delivered.
 */
#include "mmedialib/sound_openal/sound_source.h"

#include <algorithm>
#include <cstring>

#include "model/files/container_registry.h"
#include "model/files/file.h"
#include "model/files/memory_file.h"

TMemorySoundSource::TMemorySoundSource(std::unique_ptr<TMemoryFile> memory)
    : m_memory(std::move(memory)) {}

// Defaulted here and not in the header, where TMemoryFile is only declared and a unique_ptr could
// not delete it.
TMemorySoundSource::~TMemorySoundSource() = default;

int64_t TMemorySoundSource::GetSize() const { return int64_t(m_memory->GetSize()); }

int64_t TMemorySoundSource::Read(void* bytes, int64_t n) {
    // The smaller of what is left and what is asked: at 90 of 100 bytes, a request for 20 gives
    // 10. A negative n counts as 0, which also keeps the clamp's bounds in order.
    int64_t count = std::clamp<int64_t>(GetSize() - m_position, 0, std::max<int64_t>(n, 0));
    if (count > 0) std::memcpy(bytes, GetData() + m_position, size_t(count));
    m_position += count;
    return count;
}

bool TMemorySoundSource::Seek(int64_t position) {
    if (position < 0 || position > GetSize()) return false;
    m_position = position;
    return true;
}

const uint8_t* TMemorySoundSource::GetData() const { return m_memory->GetData(); }

TFileSoundSource::TFileSoundSource(std::unique_ptr<TFile> file) : m_file(std::move(file)) {}

TFileSoundSource::~TFileSoundSource() = default;

int64_t TFileSoundSource::GetSize() const { return m_file->GetLength(); }

int64_t TFileSoundSource::Read(void* bytes, int64_t n) {
    if (n <= 0) return 0;
    int64_t count = int64_t(m_file->ReadFully(bytes, size_t(n)));
    m_position += count;
    return count;
}

bool TFileSoundSource::Seek(int64_t position) {
    if (position < 0 || position > GetSize()) return false;
    // The file has a position of its own, so it and m_position must move together.
    m_file->Seek(position, 0);
    m_position = position;
    return true;
}

int64_t TWindowSoundSource::Read(void* bytes, int64_t n) {
    const int64_t count = std::clamp<int64_t>(m_size - m_position, 0, std::max<int64_t>(n, 0));
    // Seek only notes the window's position; the shared source is moved here, so a window starting
    // at 1000 and standing at 20 reads from 1020. If that move fails, the read gives 0 and the
    // window stays where it was.
    if (count == 0 || !m_whole.Seek(m_start + m_position)) return 0;
    const int64_t got = m_whole.Read(bytes, count);
    m_position += got;
    return got;
}

bool TWindowSoundSource::Seek(int64_t position) {
    if (position < 0 || position > m_size) return false;
    m_position = position;
    return true;
}

std::unique_ptr<TSoundSource> OpenSoundSource(const std::string& path) {
    auto file = std::make_unique<TFile>();
    // Lengths of zero or less must stop here, since the cast to size_t below would turn a negative
    // one into a huge size.
    if (!Containers().OpenFileOrEntry(*file, path) || file->GetLength() <= 0) return nullptr;
    if (size_t(file->GetLength()) > TMemoryFile::kMaxSize) {
        return std::make_unique<TFileSoundSource>(std::move(file));
    }
    auto memory = std::make_unique<TMemoryFile>();
    if (!memory->ReadWhole(*file, "'" + path + "'")) return nullptr;
    return std::make_unique<TMemorySoundSource>(std::move(memory));
}
