#include "mmedialib/sound/sound_item.h"

#include <cmath>

// Rounded: the effective volume is a whole percent divided by 100, which truncation would
// show one too low.
int TSoundItem::GetVolumePercent() const { return int(std::lround(effectiveVolume * 100.0f)); }

int TSoundItem::GetPanPercent() const { return int(std::lround(pan * 100.0f)); }
