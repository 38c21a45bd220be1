#pragma once

// Directions are whole degrees with the screen's y axis pointing down: right is 360, up 90,
// left 180 and down 270. 0 occurs only just above the right-pointing axis, so that "right"
// compares as the largest direction.
inline constexpr int kNoDirection = -1;

// The direction in which the vector (dx, dy) points. (0, 0) gives 270 (down).
int Angle(float dx, float dy);
