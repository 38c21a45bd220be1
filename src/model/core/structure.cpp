/*
 * Builds the field layout of a structure and picks the fields for a read or write pass. Init sets
 * the two data versions and empties the layout, AddField then places the fields one by one, and
 * SelectFields filters the result. The order matters: offsets depend on the fields added before,
 * and the selection holds pointers into m_fields.
 */
#include "model/core/structure.h"

#include "base/log.h"
#include "model/core/value_kind.h"
#include "model/xml/xml_names.h"

namespace {

bool StoresIn(int32_t mode, bool saveGame) {
    return saveGame ? (mode == eStoredInSaveGames || mode == eStoredInBoth)
                    : (mode == eStoredInDataFiles || mode == eStoredInBoth);
}

// Rounds up to the next multiple of the alignment, which must be above 0: offset 5 with alignment
// 4 gives (5 + 3) / 4 * 4 = 8, while 8 stays 8.
int32_t AlignUp(int32_t offset, int32_t alignment) {
    return (offset + alignment - 1) / alignment * alignment;
}

}  // namespace

TFieldDefinition TFieldDefinition::ConstructLinked(int32_t id, int32_t kind, int32_t linkedTable,
                                                   int32_t since, int32_t until) {
    TFieldDefinition definition(id, kind, since, until);
    definition.linkedTable = linkedTable;
    return definition;
}

TFieldDefinition TFieldDefinition::ConstructSaved(int32_t id, int32_t kind, int32_t mode,
                                                  int32_t since, int32_t until, int32_t saveSince,
                                                  int32_t saveUntil) {
    TFieldDefinition definition(id, kind, since, until);
    definition.mode = mode;
    definition.saveSince = saveSince;
    definition.saveUntil = saveUntil;
    return definition;
}

TStructure::TStructure(int32_t elementId, int32_t tableIndex, int32_t mode, int32_t since,
                       int32_t until, int32_t saveSince, int32_t saveUntil)
    : m_tableIndex(tableIndex),
      m_mode(mode),
      m_elementId(elementId),
      m_since(since),
      m_until(until),
      m_saveSince(saveSince),
      m_saveUntil(saveUntil) {}

TStructure TStructure::ConstructForBothFiles(int32_t elementId, int32_t tableIndex, int32_t since,
                                             int32_t until) {
    // The two -1 values leave the savegame range open at both ends.
    return TStructure(elementId, tableIndex, eStoredInBoth, since, until, -1, -1);
}

void TStructure::Init(int32_t fileVersion, int32_t currentVersion) {
    m_fields.clear();
    // The selected pointers refer to elements of m_fields, so both are cleared together.
    m_selected.clear();
    m_dataBlockSize = 0;
    m_legacyBlockSize = 0;
    m_fileVersion = fileVersion;
    m_currentVersion = currentVersion;
}

// Skips a field that exists in neither version, leaving its registry entry untouched. The entry's
// position is the size of m_fields before the push, which is the index the field gets there.
void TStructure::AddField(const TFieldDefinition& definition) {
    bool inFile = IsInVersionRange(m_fileVersion, definition.since, definition.until);
    bool inCurrent = IsInVersionRange(m_currentVersion, definition.since, definition.until);
    if (!inFile && !inCurrent) return;
    TFieldRegistryEntry* entry = FieldRegistryEntry(definition.id);
    if (!entry) {
        LogError("TStructure::AddField: field id %d is outside the field registry", definition.id);
        return;
    }
    *entry = TFieldRegistryEntry{m_tableIndex, static_cast<int32_t>(m_fields.size()), true};

    TFieldDefinition field = definition;
    int32_t size = GetValueSize(field.kind);
    int32_t alignment = GetValueAlignment(field.kind);
    // A field that ended before the current version exists only in the file: its value
    // lives in the legacy block until the conversion has read it.
    field.legacy = !(m_currentVersion < field.until || field.until == -1);
    int32_t& blockSize = field.legacy ? m_legacyBlockSize : m_dataBlockSize;
    // Padding goes in front of the field: a block of 5 bytes and a field of size 4 and alignment 4
    // give offset 8 and a new block size of 12.
    field.offset = AlignUp(blockSize, alignment);
    blockSize = field.offset + size;
    field.presentInFile = field.legacy || inFile;
    // Growth can move the elements, so adding a field after SelectFields would leave the selected
    // pointers dangling.
    m_fields.push_back(field);
}

const TFieldDefinition& TStructure::InvalidField(int fieldId) const {
    LogWarning(
        "Tried to access invalid field. Field %s (id: %d) does not exist in table %s (id: %d).",
        GetXMLName(fieldId), fieldId, GetXMLName(m_elementId), m_elementId);
    // Static because the caller receives a reference that must outlive this call.
    static const TFieldDefinition empty;
    return empty;
}

bool TStructure::IsStoredIn(bool saveGame) const { return StoresIn(m_mode, saveGame); }

// Savegames are tested against the savegame range and data files against the data range; the two
// version numbers are not interchangeable.
bool TStructure::IsPresentInFile(bool saveGame, int32_t version) const {
    if (!IsStoredIn(saveGame)) return false;
    return saveGame ? IsInVersionRange(version, m_saveSince, m_saveUntil)
                    : IsInVersionRange(version, m_since, m_until);
}

void TStructure::SelectFields(bool saveGame, bool linksOnly, bool excludeLegacy,
                              int32_t saveGameVersion) {
    // Cleared before the storage test, so a structure not stored in this kind of file ends with an
    // empty selection and not the previous pass's.
    m_selected.clear();
    if (!IsStoredIn(saveGame)) return;
    for (const TFieldDefinition& field : m_fields) {
        if (linksOnly && field.kind != eValueLink && field.kind != eValueLinkList) continue;
        if (!StoresIn(field.mode, saveGame) || !field.presentInFile) continue;
        if (excludeLegacy && field.legacy) continue;
        // The end of the range is excluded: a field with saveSince 3 and saveUntil 6 is taken for
        // versions 3 to 5.
        if (saveGame && !IsInVersionRange(saveGameVersion, field.saveSince, field.saveUntil)) {
            continue;
        }
        m_selected.push_back(&field);
    }
}

void TStructure::CallNewObjectCallback(TQuorvellanObject& object) const {
    // The callback is optional; without one the object is left as it is.
    if (m_newObjectCallback) m_newObjectCallback(object);
}

void TStructure::CallAfterReadCallback(TQuorvellanObject& object) const {
    if (m_afterReadCallback) m_afterReadCallback(object);
}
