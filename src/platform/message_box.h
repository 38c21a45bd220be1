#pragma once

#include <string>

// Shows a message box to the person at the screen and waits for its OK or its window's
// close. With QVPLAYER_NO_DIALOGS set (the tests set it) or no box to be had (no display, no
// fonts), the message goes to standard error instead. The box is shown by a child process,
// which SIGTERM and SIGINT end while it is up: the call then returns at once. The child
// shares SDL's state, so a caller that goes on using SDL's video shuts that down first.
void ShowMessageBox(const std::string& title, const std::string& message);

// A broken internal invariant: the "Fatal Error" box, then the process ends.
[[noreturn]] void FatalError(const std::string& message);
