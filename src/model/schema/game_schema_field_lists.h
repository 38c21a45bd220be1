#pragma once

#include <span>

#include "model/schema/game_schema_fields.h"

// The field lists, kept in a few files by what the tables hold.

// The game object and the editor's clipboard.
std::span<const TSchemaFieldList> GetGameObjectFieldLists();

// Scenes and what they show: loading screens, scene objects, way systems, action
// areas, pictures, cursors, fonts and particle systems.
std::span<const TSchemaFieldList> GetSceneFieldLists();

// Characters with their outfits, 3D models and animations, and the interfaces with
// their buttons.
std::span<const TSchemaFieldList> GetCharacterFieldLists();

// Actions, conditions, values, scripts, dialogs and texts, and the savegame tables of
// running texts, actions, animations and script variables.
std::span<const TSchemaFieldList> GetActionFieldLists();
