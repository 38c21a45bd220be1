/*
 * Accepts versions from since up to but excluding until; -1 means no upper end.
 */
#include "zek_file.h"

bool TZekFile::IsInVersionRange(int since, int until) const {
    int version = GetMode() == eFileWriting ? m_programVersion : m_fileVersion;
    return since <= version && (version < until || until == -1);
}
