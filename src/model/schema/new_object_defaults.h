#pragma once

#include <cstdint>
#include <vector>

class TQuorvellanObject;

// The new-object callbacks of the game schema: each gives a freshly created object of its
// table its default values and creates the sub-objects it always owns (which get their own
// defaults in turn). The object has its id, parent and parent field already.

void SetNewGameDefaults(TQuorvellanObject& game);
void SetNewCharacterDefaults(TQuorvellanObject& character);
void SetNewInterfaceDefaults(TQuorvellanObject& interface);
void SetNewButtonDefaults(TQuorvellanObject& button);
void SetNewFontDefaults(TQuorvellanObject& font);
void SetNewSceneDefaults(TQuorvellanObject& scene);
void SetNewObjectDefaults(TQuorvellanObject& object);

void SetNewActionDefaults(TQuorvellanObject& action);
void SetNewActionPartDefaults(TQuorvellanObject& part);
void SetNewConditionDefaults(TQuorvellanObject& condition);
void SetNewDialogPartDefaults(TQuorvellanObject& part);
void SetNewTextDefaults(TQuorvellanObject& text);
void SetNewCommentSetEntryDefaults(TQuorvellanObject& entry);
void SetNewScriptDefaults(TQuorvellanObject& script);
void SetNewAreaActionDefaults(TQuorvellanObject& areaAction);
void SetNewActiveActionDefaults(TQuorvellanObject& action);

void SetNewAnimationDefaults(TQuorvellanObject& animation);
void SetNewAnimationFrameDefaults(TQuorvellanObject& frame);
void SetNewCursorDefaults(TQuorvellanObject& cursor);
void SetNewOutfitDefaults(TQuorvellanObject& outfit);
void SetNewActiveAnimationDefaults(TQuorvellanObject& animation);

void SetNewParticleDefaults(TQuorvellanObject& particle);
void SetNewParticleContainerDefaults(TQuorvellanObject& container);

// A new object of the table owned by the parent through the field, with its own defaults.
TQuorvellanObject CreateOwnedObject(const TQuorvellanObject& parent, int32_t tableId, int fieldId);

// Creates the interface classes every game has, owned by the game, in their order:
// "MainInterface", "Inventory", "SecondaryInterface", "OptionsInterface", "Miscellaneous".
std::vector<TQuorvellanObject> CreateInterfaceClasses(const TQuorvellanObject& game);
