#pragma once

#include <string>

// The box is shown by a process of its own: this program started again by exec with the
// box's arguments, so that it holds nothing of the caller's (no descriptor, no lock, no
// thread, no state of SDL) and ends when the caller ends, however that ends. A program's main
// hands its arguments here first: when they are the box's, this shows the box and ends the
// process; otherwise the program may show boxes from now on. A program that never calls it
// writes its messages to standard error.
void BecomeMessageBoxWhenAsked(int argc, char** argv);

// Shows a message box to the person at the screen and waits for its OK or its window's
// close. With QVPLAYER_NO_DIALOGS set (the tests set it) or no box to be had (no display, no
// fonts, a program that does not serve as its box), the message goes to standard error
// instead. SIGTERM and SIGINT end the box while it is up: the call then returns at once.
void ShowMessageBox(const std::string& title, const std::string& message);

// A broken internal invariant: the "Fatal Error" box, then the process ends.
[[noreturn]] void FatalError(const std::string& message);
