#include "app/game_control/game_control.h"

// Scrolling and the shown texts follow the scene; they change nothing yet.

void TGameControl::UpdateScrolling() {}

void TGameControl::ScrollAtEdges() {}

void TGameControl::CenterScrollCharacter(const TQuorvellanObject&) {}

void TGameControl::StopEdgeScrolling() {}

void TGameControl::UpdateTexts() {}
