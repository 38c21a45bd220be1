#include "app/game_control/game_control.h"

// The shown texts and the interface layout follow the scene; they change nothing yet.

void TGameControl::UpdateTexts() {}

void TGameControl::RefreshInterfaces() {}

void TGameControl::BuildCharacterInterfaces() {}

void TGameControl::LayoutInterfaces() {}
