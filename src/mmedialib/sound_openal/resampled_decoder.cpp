/*
 * Changes the sample rate by linear interpolation. Read moves a position through the input by
 * m_step per output frame and calls Advance when that position leaves the current pair; Advance
 * refills the buffer once it is used up. Seek drops both pair and buffer, so the next Read fills
 * them from the new place.
 */
#include "mmedialib/sound_openal/resampled_decoder.h"

#include <cmath>

namespace {

constexpr size_t kInputFrames = 4096;

}  // namespace

TResampledDecoder::TResampledDecoder(std::unique_ptr<TSoundDecoder> input, int rate)
    : m_input(std::move(input)),
      m_rate(rate),
      m_step(double(m_input->GetSampleRate()) / rate),
      m_buffer(kInputFrames * 2) {}

bool TResampledDecoder::Advance() {
    if (m_next == m_end) {
        m_next = 0;
        m_end = m_input->Read(m_buffer.data(), kInputFrames);
        if (m_end == 0) return false;
    }
    m_pair[0] = m_pair[2];
    m_pair[1] = m_pair[3];
    m_pair[2] = m_buffer[m_next * 2];
    m_pair[3] = m_buffer[m_next * 2 + 1];
    ++m_next;
    if (m_paired < 2) ++m_paired;
    return true;
}

size_t TResampledDecoder::Read(int16_t* stereo, size_t frames) {
    for (size_t done = 0; done < frames; ++done) {
        while (m_paired < 2 || m_phase >= 1.0) {
            // Filling an incomplete pair leaves the phase alone; only moving a full pair on takes
            // 1 off it, and only after Advance succeeded. From 44100 to 22050 the step is 2, so
            // two moves precede each further output frame.
            const bool passing = m_paired == 2;
            if (!Advance()) return done;
            if (passing) m_phase -= 1.0;
        }
        for (int side = 0; side < 2; ++side) {
            const double from = m_pair[side];
            stereo[done * 2 + size_t(side)] =
                int16_t(std::lround(from + (m_pair[2 + side] - from) * m_phase));
        }
        m_phase += m_step;
    }
    return frames;
}

// The output frame lies where reading from the start would have put it.
bool TResampledDecoder::Seek(int64_t frame) {
    // Far beyond any sound's end, and still a frame number.
    constexpr double kFurthest = 0x1p62;
    const double position = double(frame) * m_step;
    // Refused before the cast to int64_t, which is undefined for a double out of range. With a
    // step of 0.5, frame 3 lies at 1.5: input frame 1, phase 0.5.
    if (frame < 0 || position >= kFurthest) return false;
    const double whole = std::floor(position);
    m_paired = 0;
    m_phase = position - whole;
    m_next = m_end = 0;
    return m_input->Seek(int64_t(whole));
}
