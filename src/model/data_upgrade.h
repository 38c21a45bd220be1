#pragma once

#include <cstdint>

class TQuorvellan;

// The oldest data version whose games can be converted.
inline constexpr int32_t kOldestConvertibleVersion = 99;

// Converts a game just read from a file of the data version, step by step, to what the
// current version expects, then completes it as every game is at load time. False when the
// version is too old (nothing is changed) or when the completions refuse the game.
bool UpgradeGameData(TQuorvellan& model, int32_t fileVersion);
