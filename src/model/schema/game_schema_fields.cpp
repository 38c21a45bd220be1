/*
 * Answers two questions about the schema: which fields a structure has, found by searching the
 * four groups of field lists, and in which order the structures are to be defined.
 */
#include "model/schema/game_schema_fields.h"

#include "model/schema/game_schema_field_lists.h"

namespace {

// Holds 38 entries: the 36 tables, the game object and the clipboard. Languages keeps its place
// although it has no fields.
constexpr int kDefinitionOrder[] = {
    eGame,
    eLoadings,
    eCharacters,
    eInterfaces,
    eButtons,
    eFonts,
    eScenes,
    ePoints,
    eObjects,
    eActions,
    eActionParts,
    eAnimations,
    eConditions,
    eDialogs,
    eDialogParts,
    eSprites,
    eTexts,
    eCursors,
    eCommentSets,
    eOutfits,
    eLanguages,
    eTextLanguages,
    eValues,
    eParticles,
    eParticleContainers,
    eActiveTexts,
    eActiveActions,
    eActiveAnimations,
    eCommentSetEntries,
    eAnimationFrames,
    eWaySystems,
    eScripts,
    eInterfaceClasses,
    eActionAreas,
    eAreaActions,
    kClipboardTableIndex,
    eScriptVariables,
    eModels,
};

}  // namespace

// The first list with a matching index wins, so an index must occur only once over all groups. The
// result is a view, so the field arrays must outlive it.
std::span<const TSchemaField> GetSchemaFields(int tableIndex) {
    for (auto group : {GetGameObjectFieldLists, GetSceneFieldLists, GetCharacterFieldLists,
                       GetActionFieldLists}) {
        for (const TSchemaFieldList& list : group()) {
            if (list.tableIndex == tableIndex) return list.fields;
        }
    }
    return {};
}

std::span<const int> GetFieldDefinitionOrder() { return kDefinitionOrder; }
