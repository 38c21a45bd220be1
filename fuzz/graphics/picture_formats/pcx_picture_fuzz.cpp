// A .pcx picture as the player finds it in a game's files.

#include "graphics/picture_formats/picture_fuzz.h"

QV_PICTURE_FUZZ_TARGET("fuzz.pcx")
