#pragma once

#include "model/core/stop_watch.h"

// The time spent in the current menu, restarted when the game enters one and after a
// savegame is loaded. What waits or animates while the menu is shown leaves that time out
// once the menu is over.
TStopWatch& MenuPauseTimer();
