#pragma once

#include <cstdint>
#include <string>

// Texts the console's listings share with its animation viewer.
namespace ConsoleListings {

// "%d Bytes" below 10000 bytes, "%d KB" below 10,000,000, else "%d MB".
std::string FormatMemorySize(int64_t bytes);
// The last line of PRINT ANIMATIONS: the graphics memory of every running animation.
std::string AnimationTotalLine();

}  // namespace ConsoleListings
