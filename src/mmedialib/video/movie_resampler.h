#pragma once

#include <cstdint>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

struct AVFrame;
struct SwrContext;

// Turns decoded sound into the audio device's signed 16-bit samples, at its rate and with its
// channels (mono stays mono, anything else becomes stereo). A stream need not keep its sample
// format, rate or channel layout: broadcast recordings switch between 5.1 and mono where one
// programme ends, and MPEG audio between stereo and mono from one frame to the next. So each
// frame is compared with what the resampler was set up for, and a frame that differs sets it
// up again; the resampler never reads planes a frame does not have.
class TMovieResampler {
public:
    // The device's channels for a stream's and its rate for a stream's rate: a device plays
    // sound of the usual rates as it is, and sound of any other (a track that declares one
    // sample a second) at the usual rate.
    static int OutputChannels(int streamChannels);
    static int OutputRate(int streamRate);

    TMovieResampler() = default;
    ~TMovieResampler();
    TMovieResampler(const TMovieResampler&) = delete;
    TMovieResampler& operator=(const TMovieResampler&) = delete;

    void SetOutput(int channels, int rate);
    int OutputBytesPerSample() const { return 2 * m_outputChannels; }

    // Converts the next part of the frame, from `offset` on, into `output` (room for `bytes`),
    // and moves `offset` past what it took: a part is as much as fits once resampled, all of a
    // frame at the device's own rate, a few samples of a sound of a very low rate. The bytes
    // written, or -1 when the frame's sound cannot be converted (it is then used up).
    int ConvertPart(const AVFrame* frame, int& offset, uint8_t* output, int bytes);

private:
    bool Prepare(const AVFrame* frame);
    void Close();

    SwrContext* m_context = nullptr;
    AVChannelLayout m_inputLayout{};
    AVSampleFormat m_inputFormat = AV_SAMPLE_FMT_NONE;
    int m_inputRate = 0;
    int m_outputChannels = 1;
    int m_outputRate = 0;
};
