#pragma once

// Xlib for a test. Xlib's macros take common words (None, Bool) that the test framework
// declares as names of its own, so the framework comes first here: a test may include this
// wherever its system headers go.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
