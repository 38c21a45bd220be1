#include "app/game_control/game_control.h"

// Hover, clicks and keys reach the scene and its objects through these; they act on nothing
// yet.

void TGameControl::OnMouseMove(TPoint) {}

void TGameControl::OnMouseUp(int) {}

void TGameControl::OnMouseHold(TPoint) {}

void TGameControl::OnKey(int, int, int) {}

void TGameControl::BuildKeyActions() {}
