#pragma once

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

// The X display the benchmark runs under, connected once and held until the program ends.
// An X server started without -noreset, as xvfb-run starts it, resets whenever its last
// client leaves, and refuses a client that connects during the reset: between two players
// the benchmark starts, with only the benchmark's short-lived connections to watch them,
// the next player could find the display unreachable. Held open, the server keeps a client
// for as long as the benchmark runs. The players get the display and its authority from
// the benchmark's environment (support/player_process.cpp). False, with the reason, when
// the benchmark has no display.
inline bool HoldBenchDisplay(std::string& error) {
    static Display* const display = XOpenDisplay(nullptr);
    if (display) return true;
    const char* name = std::getenv("DISPLAY");
    error = name ? std::string("the X display '") + name + "' could not be reached"
                 : std::string("no X display: run the benchmark under xvfb-run");
    return false;
}
