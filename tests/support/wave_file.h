#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// What the sound library's wave writer left in a file.
namespace WaveFile {

// The 16-bit samples of a wave file, whatever the chunks before them; empty when there are
// none. The sound library writes the sizes only when it closes the file.
inline std::vector<int16_t> Samples(const std::string& bytes) {
    const size_t data = bytes.find("data");
    if (bytes.compare(0, 4, "RIFF") != 0 || data == std::string::npos) return {};
    std::vector<int16_t> samples((bytes.size() - data - 8) / 2);
    std::memcpy(samples.data(), bytes.data() + data + 8, samples.size() * 2);
    return samples;
}

inline int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t sample : samples) peak = std::max(peak, std::abs(int(sample)));
    return peak;
}

}  // namespace WaveFile
