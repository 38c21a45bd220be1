#pragma once

// How long the left button must be held to make a long press, in milliseconds. The game's
// GameHoldTime sets it at start and whenever the game changes it; the main loop reads it.
namespace LongPressTime {
void Set(int milliseconds);
int Get();
}  // namespace LongPressTime
