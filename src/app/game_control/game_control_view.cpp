#include "app/game_control/game_control.h"

// The shown texts follow the scene; they change nothing yet.

void TGameControl::UpdateTexts() {}
