#pragma once

#include "base/geometry.h"

// Where a text of that size goes for a speaker whose picture covers `speaker`: centred above
// him when it fits above, else beside him on the side with more room, then held inside the
// area. The result is the top centre of the text.
TPoint PlaceTextAboveSpeaker(const TRect& speaker, int width, int height, const TRect& area);
