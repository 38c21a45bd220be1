#pragma once

#include <string>

// Shows a message box to the person at the screen. With QVPLAYER_NO_DIALOGS set (the tests
// set it) or no display, the message goes to the log and standard error only.
void ShowMessageBox(const std::string& title, const std::string& message);

// A broken internal invariant: the "Fatal Error" box, then the process ends.
[[noreturn]] void FatalError(const std::string& message);
