#include "mmedialib/video/movie_resampler.h"

#include <algorithm>
#include <vector>

#include "mmedialib/video/movie_library.h"

namespace {

constexpr int kLowestDeviceRate = 8000;
constexpr int kHighestDeviceRate = 192000;
constexpr int kUsualDeviceRate = 44100;
// Samples of the output kept free for what the resampler holds back and gives out later.
constexpr int kResamplerSlack = 256;

// A layout of channels without names gets the usual names for its count. The copy first frees
// what its target holds, which must start empty.
bool NamedLayout(const AVChannelLayout& layout, AVChannelLayout& outNamed) {
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        Av().av_channel_layout_default(&outNamed, layout.nb_channels);
        return true;
    }
    return Av().av_channel_layout_copy(&outNamed, &layout) >= 0;
}

}  // namespace

int TMovieResampler::OutputChannels(int streamChannels) { return streamChannels == 1 ? 1 : 2; }

int TMovieResampler::OutputRate(int streamRate) {
    if (streamRate >= kLowestDeviceRate && streamRate <= kHighestDeviceRate) return streamRate;
    return kUsualDeviceRate;
}

TMovieResampler::~TMovieResampler() { Close(); }

// The input layout is set along with the context, and nothing of FFmpeg (which may not be
// loaded) is touched for a resampler that never converted.
void TMovieResampler::Close() {
    if (!m_context) return;
    Av().swr_free(&m_context);
    Av().av_channel_layout_uninit(&m_inputLayout);
    m_inputFormat = AV_SAMPLE_FMT_NONE;
    m_inputRate = 0;
}

void TMovieResampler::SetOutput(int channels, int rate) {
    Close();
    m_outputChannels = channels;
    m_outputRate = rate;
}

bool TMovieResampler::Prepare(const AVFrame* frame) {
    AVChannelLayout layout{};
    if (frame->sample_rate <= 0 || frame->ch_layout.nb_channels <= 0 ||
        !NamedLayout(frame->ch_layout, layout)) {
        return false;
    }
    const auto format = AVSampleFormat(frame->format);
    if (m_context && format == m_inputFormat && frame->sample_rate == m_inputRate &&
        Av().av_channel_layout_compare(&layout, &m_inputLayout) == 0) {
        Av().av_channel_layout_uninit(&layout);
        return true;
    }
    Close();
    AVChannelLayout output{};
    Av().av_channel_layout_default(&output, m_outputChannels);
    if (Av().swr_alloc_set_opts2(&m_context, &output, AV_SAMPLE_FMT_S16, m_outputRate, &layout,
                                 format, frame->sample_rate, 0, nullptr) < 0 ||
        Av().swr_init(m_context) < 0) {
        Av().av_channel_layout_uninit(&layout);
        Close();
        return false;
    }
    m_inputLayout = layout;
    m_inputFormat = format;
    m_inputRate = frame->sample_rate;
    return true;
}

int TMovieResampler::ConvertPart(const AVFrame* frame, int& offset, uint8_t* output, int bytes) {
    if (offset >= frame->nb_samples || !Prepare(frame)) {
        offset = frame->nb_samples;
        return -1;
    }
    const int room = bytes / OutputBytesPerSample();
    const int64_t perInput = (int64_t(m_outputRate) + m_inputRate - 1) / m_inputRate;
    const int count = int(std::clamp<int64_t>((room - kResamplerSlack) / perInput, 1,
                                              frame->nb_samples - offset));
    // As many planes as the resampler was set up for, which are the frame's own.
    const int channels = m_inputLayout.nb_channels;
    const bool planar = Av().av_sample_fmt_is_planar(m_inputFormat);
    const int planes = planar ? channels : 1;
    const size_t step =
        size_t(Av().av_get_bytes_per_sample(m_inputFormat)) * (planar ? 1 : channels);
    std::vector<const uint8_t*> input(static_cast<size_t>(planes));
    for (int plane = 0; plane < planes; ++plane) {
        input[size_t(plane)] = frame->extended_data[plane] + size_t(offset) * step;
    }
    const int samples = Av().swr_convert(m_context, &output, room, input.data(), count);
    offset += count;
    if (samples < 0) {
        offset = frame->nb_samples;
        return -1;
    }
    return samples * OutputBytesPerSample();
}
