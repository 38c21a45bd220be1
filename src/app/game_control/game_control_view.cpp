#include "app/game_control/game_control.h"

// Scrolling, the shown texts and the interface layout follow the scene; they change nothing
// yet.

void TGameControl::UpdateScrolling() {}

void TGameControl::ScrollAtEdges() {}

void TGameControl::CenterScrollCharacter(const TQuorvellanObject&) {}

void TGameControl::StopEdgeScrolling() {}

void TGameControl::UpdateTexts() {}

void TGameControl::RefreshInterfaces() {}

void TGameControl::BuildCharacterInterfaces() {}

void TGameControl::LayoutInterfaces() {}
