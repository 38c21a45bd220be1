#pragma once

#include "app/shell/input_translator.h"

class TGameWindow;

// Runs the event loop until the window is closed or the game asks to quit: drains SDL's
// queue into the translator, then runs one frame of the target and paces it.
void RunMainLoop(TMainLoopTarget& target, TInputTranslator& input, TGameWindow& window);
