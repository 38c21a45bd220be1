/*
 * Loads a file into a single block that is reused when the next file fits. Allocate sets size and
 * storage, ReadWhole fills them, and Free returns to the empty state.
 */
#include "model/files/memory_file.h"

#include "base/log.h"
#include "model/files/file.h"

bool TMemoryFile::Allocate(size_t n) {
    if (m_data && m_capacity >= n) {
        // A reused file takes the new size, so no stale bytes of a longer earlier file
        // follow the new content.
        m_size = n;
        return true;
    }
    // Freed before the limit is tested, so a refusal leaves nothing held, not the previous file.
    Free();
    if (n > kMaxSize) return false;
    m_data = std::make_unique_for_overwrite<uint8_t[]>(n);
    m_size = n;
    m_capacity = n;
    return true;
}

bool TMemoryFile::ReadWhole(TFile& file, std::string_view shownPath) {
    size_t length = size_t(file.GetLength());
    if (!Allocate(length)) {
        LogError("Memory for memory file %s with length %d could not be reserved", shownPath,
                 length);
        return false;
    }
    // After a short read the tail would be uninitialised, so the whole content is dropped.
    if (file.ReadFully(m_data.get(), length) == length) return true;
    Free();
    return false;
}

uint8_t* TMemoryFile::GetData() {
    if (!m_data) {
        LogError("Accessing buffer of memory file but buffer does not exist");
        return nullptr;
    }
    return m_data.get();
}

void TMemoryFile::Free() {
    m_data.reset();
    m_size = 0;
    m_capacity = 0;
}
