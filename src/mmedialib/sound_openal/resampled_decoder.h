#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "mmedialib/sound_openal/sound_decoder.h"

// Another decoder's frames at another rate, each output frame interpolated between the two
// input frames around it.
class TResampledDecoder : public TSoundDecoder {
public:
    TResampledDecoder(std::unique_ptr<TSoundDecoder> input, int rate);

    int GetSampleRate() const override { return m_rate; }
    bool IsSeekable() const override { return m_input->IsSeekable(); }
    size_t Read(int16_t* stereo, size_t frames) override;
    bool Seek(int64_t frame) override;

private:
    // Moves the pair of input frames on by one; false at the input's end.
    bool Advance();

    std::unique_ptr<TSoundDecoder> m_input;
    int m_rate;
    // Input frames per output frame.
    double m_step;
    // The two input frames the next output frame lies between, how many of them are read,
    // and where between them it lies (0 at the first, below 1).
    int16_t m_pair[4] = {};
    int m_paired = 0;
    double m_phase = 0.0;
    std::vector<int16_t> m_buffer;
    size_t m_next = 0;
    size_t m_end = 0;
};
