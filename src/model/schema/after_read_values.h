#pragma once

class TQuorvellanObject;

// The after-read callbacks of the game schema: an object read from a game or project file
// gets the start values of the fields that only savegames hold.

void SetGameStartValues(TQuorvellanObject& game);
void SetCharacterStartValues(TQuorvellanObject& character);
void SetInterfaceStartValues(TQuorvellanObject& interface);
void SetSceneStartValues(TQuorvellanObject& scene);
void SetObjectStartValues(TQuorvellanObject& object);
void SetDialogPartStartValues(TQuorvellanObject& part);
