#pragma once

#include <map>
#include <memory>
#include <string>

#include "model/field_registry.h"
#include "model/quorvellan.h"
#include "model/quorvellan_object.h"
#include "model/schema_name_registration.h"
#include "model/structure.h"
#include "model/table_callbacks.h"
#include "model/value_kind.h"
#include "model/xml_names.h"

// The schema lists still carry their own copies of the value-kind and storage-mode names;
// they are renamed here so that both vocabularies fit into one test.
#define TStorageMode TSchemaStorageMode
#define eValueBool eSchemaValueBool
#define eValueInt eSchemaValueInt
#define eValueString eSchemaValueString
#define eValuePath eSchemaValuePath
#define eValueFloat eSchemaValueFloat
#define eValueRectList eSchemaValueRectList
#define eValueSpriteList eSchemaValueSpriteList
#define eValuePointList eSchemaValuePointList
#define eValueStringList eSchemaValueStringList
#define eValueIntList eSchemaValueIntList
#define eValuePathList eSchemaValuePathList
#define eValueFloatList eSchemaValueFloatList
#define eValuePoint eSchemaValuePoint
#define eValueRect eSchemaValueRect
#define eValueSprite eSchemaValueSprite
#define eValueLink eSchemaValueLink
#define eValueLinkList eSchemaValueLinkList
#include "model/game_schema_fields.h"
#include "model/game_schema_tables.h"
#undef TStorageMode
#undef eValueBool
#undef eValueInt
#undef eValueString
#undef eValuePath
#undef eValueFloat
#undef eValueRectList
#undef eValueSpriteList
#undef eValuePointList
#undef eValueStringList
#undef eValueIntList
#undef eValuePathList
#undef eValueFloatList
#undef eValuePoint
#undef eValueRect
#undef eValueSprite
#undef eValueLink
#undef eValueLinkList

// The game database with the real schema's 36 tables, the game object and their callbacks,
// for the tests of the table classes.
class TGameTestDatabase : public TQuorvellan {
public:
    explicit TGameTestDatabase(int32_t fileVersion = kGameDataVersion)
        : TQuorvellan(Structure(eGame), kGameDataVersion) {
        RegisterCoreXMLNames();
        RegisterSchemaXMLNames();
        DefineFields(fileVersion, kGameDataVersion);
        ReserveTables(kTableCount);
        for (const TSchemaTable& table : GetSchemaTables()) {
            AddTable(table.tagId, table.id, std::string(table.constant), Structure(table.id),
                     table.savedObjectField, table.early);
        }
        Reset();
        TQuorvellanObject game = GetGameObject();
        Structure(eGame).CallNewObjectCallback(game);
    }
    ~TGameTestDatabase() override = default;

    void DefineFields(int32_t fileVersion, int32_t programVersion) override {
        ClearFieldRegistryMarks();
        for (int index : GetFieldDefinitionOrder()) {
            TStructure& structure = Structure(index);
            structure.Init(fileVersion, programVersion);
            for (const TSchemaField& field : GetSchemaFields(index)) {
                structure.AddField(TFieldDefinition::ConstructSaved(
                    field.id, field.kind, field.storage, field.dataVersions.since,
                    field.dataVersions.until, field.savegameVersions.since,
                    field.savegameVersions.until));
            }
            SetSchemaCallbacks(index, structure);
        }
    }

    // One structure per table and the game object, process-wide as the schema's are.
    static TStructure& Structure(int index) {
        static std::map<int, std::unique_ptr<TStructure>> structures;
        std::unique_ptr<TStructure>& structure = structures[index];
        if (!structure)
            structure = MakeStructure(index);
        return *structure;
    }

    TQuorvellanObject Create(int32_t tableId, const TQuorvellanObject& parent, int field) {
        TQuorvellanObject object;
        CreateObject(object, tableId, parent, field);
        return object;
    }

private:
    static std::unique_ptr<TStructure> MakeStructure(int index) {
        const TSchemaTable* row = index == eGame ? &GetGameObjectSchema() : nullptr;
        for (const TSchemaTable& table : GetSchemaTables()) {
            if (table.id == index)
                row = &table;
        }
        if (!row)
            return std::make_unique<TStructure>(0, index, eStoredInDataFiles, -1, -1, -1, -1);
        return std::make_unique<TStructure>(
            row->elementId, index, static_cast<int>(row->keptIn), row->dataVersions.since,
            row->dataVersions.until, row->savegameVersions.since, row->savegameVersions.until);
    }
};
