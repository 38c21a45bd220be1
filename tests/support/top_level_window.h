#pragma once

#include <string>

// The windows of the test's X server that the player opens besides its game window (its
// message box), found by their name as a person at the screen reads it in the title bar.
namespace TopLevelWindow {

// The X id of a shown top-level window with the name; 0 when there is none.
unsigned long Find(const std::string& name);
// Waits until no top-level window has the name; false when one still had after the time.
bool WaitUntilGone(const std::string& name, int timeoutMs);
// Asks the window to close, as a window manager does when its close button is clicked;
// false when the request could not be sent.
bool AskToClose(unsigned long window);

}  // namespace TopLevelWindow
