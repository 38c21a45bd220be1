#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <sndfile.h>

// Sound files made at test time: sample files through the sample file library (which
// writes every format the player reads), and a tracker module built byte by byte.
namespace SoundFixtures {

constexpr int kRate = 44100;

// A sine of the frequency on each channel at the rate; channel c has amplitude amplitudes[c].
inline std::vector<int16_t> Tone(int frames, std::vector<int> amplitudes, double hz = 441.0,
                                 int rate = kRate) {
    size_t channels = amplitudes.size();
    std::vector<int16_t> samples(size_t(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        double s = std::sin(2.0 * M_PI * hz * i / rate);
        for (size_t c = 0; c < channels; ++c) {
            samples[size_t(i) * channels + c] = int16_t(std::lround(amplitudes[c] * s));
        }
    }
    return samples;
}

// Writes the samples in the format (SF_FORMAT_WAV | SF_FORMAT_PCM_16 and the like);
// false when the library cannot.
inline bool WriteSoundFile(const std::string& path, int format, const std::vector<int16_t>& samples,
                           int channels, int rate = kRate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    // In pieces: the Vorbis encoder's stack use grows with the frames of one write.
    sf_count_t frames = sf_count_t(samples.size()) / channels;
    bool written = true;
    for (sf_count_t done = 0; done < frames && written;) {
        sf_count_t step = std::min<sf_count_t>(4096, frames - done);
        written = sf_writef_short(file, samples.data() + done * channels, step) == step;
        done += step;
    }
    return sf_close(file) == 0 && written;
}

// A four-channel module of one pattern: a square-wave sample looped, struck once on
// channel 1 at full volume, speed 1, and a pattern break after row 15 ends the song
// (16 ticks of 20 ms, 320 ms).
inline std::vector<uint8_t> OnePatternMod() {
    std::vector<uint8_t> mod(20, 0);  // title
    auto put16 = [&mod](unsigned value) {
        mod.push_back(uint8_t(value >> 8));
        mod.push_back(uint8_t(value & 0xFF));
    };
    const unsigned sampleWords = 32;
    for (int s = 0; s < 31; ++s) {
        mod.insert(mod.end(), 22, 0);  // sample name
        bool used = s == 0;
        put16(used ? sampleWords : 0);  // length in words
        mod.push_back(0);               // finetune
        mod.push_back(used ? 64 : 0);   // volume
        put16(0);                       // loop start
        put16(used ? sampleWords : 1);  // loop length
    }
    mod.push_back(1);    // song length
    mod.push_back(127);  // restart
    mod.insert(mod.end(), 128, 0);  // order table: pattern 0
    for (char c : std::string("M.K.")) mod.push_back(uint8_t(c));
    std::vector<uint8_t> pattern(64 * 4 * 4, 0);
    auto cell = [&pattern](int row, int channel) { return &pattern[size_t(row * 16 + channel * 4)]; };
    const unsigned period = 428;
    uint8_t* note = cell(0, 0);
    note[0] = uint8_t(0x00 | (period >> 8));  // sample 1: high nibble 0
    note[1] = uint8_t(period & 0xFF);
    note[2] = 0x10;  // sample 1 low nibble, no effect
    uint8_t* speed = cell(0, 1);
    speed[2] = 0x0F;  // set speed
    speed[3] = 0x01;
    uint8_t* stop = cell(15, 1);
    stop[2] = 0x0D;  // pattern break
    mod.insert(mod.end(), pattern.begin(), pattern.end());
    for (unsigned i = 0; i < sampleWords * 2; ++i) mod.push_back(i < sampleWords ? 0x60 : 0xA0);
    return mod;
}

// Root-mean-square level of one channel of interleaved stereo over [from, to) frames.
inline double Level(const std::vector<int16_t>& stereo, int channel, size_t from, size_t to) {
    to = std::min(to, stereo.size() / 2);
    if (to <= from) return 0.0;
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) {
        double v = stereo[i * 2 + size_t(channel)];
        sum += v * v;
    }
    return std::sqrt(sum / double(to - from));
}

// The first frame at which either channel is not silent, or -1.
inline long FirstSound(const std::vector<int16_t>& stereo, int threshold = 64) {
    for (size_t i = 0; i < stereo.size(); ++i) {
        if (std::abs(stereo[i]) > threshold) return long(i / 2);
    }
    return -1;
}

}  // namespace SoundFixtures
