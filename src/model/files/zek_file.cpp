/*
 * Decides by data version whether an item belongs in the file at hand.
 */
#include "model/files/zek_file.h"

bool TZekFile::IsInVersionRange(int since, int until) const {
    bool writing = m_writingInMemory || GetMode() == eFileWriting;
    int version = writing ? m_programVersion : m_fileVersion;
    // With since 10 and until 100, version 99 passes and 100 does not.
    return since <= version && (version < until || until == -1);
}
