// A .pcx picture as the player finds it in a game's files.

#include "picture_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::DecodePicture(data, size, "fuzz.pcx");
    return 0;
}
