#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/field_registry.h"

class TQuorvellanObject;

// Which kinds of file store a structure's objects or a field's value.
enum TStorageMode : int32_t {
    eStoredInDataFiles = 0,
    eStoredInSaveGames = 1,
    eStoredInBoth = 2,
};

// True when version v lies in [since, until); -1 leaves either end open.
inline bool IsInVersionRange(int v, int since, int until) {
    return v >= since && (v < until || until == -1);
}

// One field of a structure.
struct TFieldDefinition {
    int32_t id = -1;
    int32_t linkedTable = -2;  // the one table a link may point into; -2 for any
    int32_t kind = -1;
    int32_t since = -1;  // data versions in which the field exists
    int32_t until = -1;
    int32_t saveSince = -1;  // savegame versions in which it is stored
    int32_t saveUntil = -1;
    int32_t mode = eStoredInDataFiles;
    // Set when the field is added to a structure.
    int32_t offset = -1;         // in its value block
    bool legacy = false;         // lives in the block of the older data version
    bool presentInFile = false;  // the file's data version has this field

    TFieldDefinition() = default;
    TFieldDefinition(int32_t id, int32_t kind, int32_t since, int32_t until)
        : id(id), kind(kind), since(since), until(until) {}
    static TFieldDefinition ConstructLinked(int32_t id, int32_t kind, int32_t linkedTable,
                                            int32_t since, int32_t until);
    static TFieldDefinition ConstructSaved(int32_t id, int32_t kind, int32_t mode, int32_t since,
                                           int32_t until, int32_t saveSince, int32_t saveUntil);
};

// The field definitions of one kind of object (one table, or the game object) for one pair
// of data versions: the version of the file being read and the program's own. It decides
// which fields exist and where each value lives.
class TStructure {
public:
    using TObjectCallback = void (*)(TQuorvellanObject& object);
    using TDescriptionCallback = void (*)(std::string& text, const TQuorvellanObject& object);

    TStructure(int32_t elementId, int32_t tableIndex, int32_t mode, int32_t since, int32_t until,
               int32_t saveSince, int32_t saveUntil);
    static TStructure ConstructForBothFiles(int32_t elementId, int32_t tableIndex, int32_t since,
                                            int32_t until);
    TStructure(const TStructure&) = delete;
    TStructure& operator=(const TStructure&) = delete;

    // Starts a definition pass: no fields, empty blocks.
    void Init(int32_t fileVersion, int32_t currentVersion);
    void AddField(const TFieldDefinition& definition);

    // The definition of a field of this structure; any other id logs a warning and gives a
    // shared empty definition (id -1, kind -1).
    const TFieldDefinition& GetField(int fieldId) const {
        const TFieldRegistryEntry* entry = FieldRegistryEntry(fieldId);
        if (entry && entry->present && entry->tableIndex == m_tableIndex &&
            static_cast<size_t>(entry->position) < m_fields.size() &&
            m_fields[entry->position].id == fieldId) {
            return m_fields[entry->position];
        }
        return InvalidField(fieldId);
    }
    // The field's kind, or -1 after the warning.
    int GetFieldKind(int fieldId) const { return GetField(fieldId).kind; }

    const std::vector<TFieldDefinition>& GetFields() const { return m_fields; }
    const std::vector<const TFieldDefinition*>& GetSelectedFields() const { return m_selected; }
    int32_t GetElementId() const { return m_elementId; }
    int32_t GetTableIndex() const { return m_tableIndex; }
    int32_t GetMode() const { return m_mode; }
    int32_t GetDataBlockSize() const { return m_dataBlockSize; }
    int32_t GetLegacyBlockSize() const { return m_legacyBlockSize; }
    int32_t GetFileVersion() const { return m_fileVersion; }
    int32_t GetCurrentVersion() const { return m_currentVersion; }

    bool IsStoredIn(bool saveGame) const;
    // Whether a file of the kind holds these objects; the version is the program's when the
    // file is written, the file's when it is read.
    bool IsPresentInFile(bool saveGame, int32_t version) const;

    // Chooses the fields of one read or write pass. Savegames store a field only within its
    // savegame range: the version is the program's when writing, the file's when reading;
    // it is not used for data files.
    void SelectFields(bool saveGame, bool linksOnly, bool excludeLegacy, int32_t saveGameVersion);

    void SetNewObjectCallback(TObjectCallback callback) { m_newObjectCallback = callback; }
    void SetAfterReadCallback(TObjectCallback callback) { m_afterReadCallback = callback; }
    void SetDescriptionCallback(TDescriptionCallback callback) { m_descriptionCallback = callback; }
    void CallNewObjectCallback(TQuorvellanObject& object) const;
    void CallAfterReadCallback(TQuorvellanObject& object) const;

private:
    const TFieldDefinition& InvalidField(int fieldId) const;

    std::vector<TFieldDefinition> m_fields;
    std::vector<const TFieldDefinition*> m_selected;
    int32_t m_dataBlockSize = 0;
    int32_t m_legacyBlockSize = 0;
    int32_t m_fileVersion = -1;
    int32_t m_currentVersion = -1;
    int32_t m_tableIndex;
    int32_t m_mode;
    int32_t m_elementId;
    int32_t m_since;
    int32_t m_until;
    int32_t m_saveSince;
    int32_t m_saveUntil;
    TObjectCallback m_newObjectCallback = nullptr;
    TObjectCallback m_afterReadCallback = nullptr;
    TDescriptionCallback m_descriptionCallback = nullptr;
};
