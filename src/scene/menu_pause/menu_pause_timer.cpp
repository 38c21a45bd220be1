/*
 * Holds one stopwatch for every caller, constructed on first use.
 */
#include "scene/menu_pause/menu_pause_timer.h"

TStopWatch& MenuPauseTimer() {
    static TStopWatch timer;
    return timer;
}
