#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What every fuzz target shares. A target must be deterministic, must not leak and writes
// only inside the process's private temporary directory.
namespace Fuzz {

// Keeps every log message formatted at the info threshold, and sends it nowhere.
void SilenceLog();

// Writes the bytes as the file name inside the private temporary directory, replacing what
// was there, and gives its path.
std::string WriteFile(std::string_view name, const uint8_t* data, size_t size);

// The private temporary directory, without a trailing "/".
std::string Directory();

// The texts that end at a zero byte or at the end, as a process's command line arrives
// ("a\0b" and "a\0b\0" are both "a", "b"; no bytes, no texts).
std::vector<std::string> SplitAtZeros(const uint8_t* data, size_t size);

// Ends the run with a message when a property the target checks does not hold; libFuzzer
// then keeps the input as a crash.
void Check(bool condition, const char* what);

}  // namespace Fuzz
