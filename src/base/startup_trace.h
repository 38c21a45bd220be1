#pragma once

// The player's start-up step by step: the end of each step goes to the log at info level
// with the milliseconds since the start began, so that a slow start shows where its time
// went. Steps may end on any thread.
namespace StartupTrace {

// The start begins: later steps count from here.
void Begin();
// The step has ended.
void Step(const char* name);

}  // namespace StartupTrace
