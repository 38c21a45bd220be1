#include "mmedialib/sound_openal/sndfile_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "mmedialib/sound_openal/sound_source.h"

namespace {

// The samples of one read, whatever the channel count.
constexpr size_t kReadSamples = 32768;

TSoundSource& SourceOf(void* user) { return *static_cast<TSoundSource*>(user); }

sf_count_t SourceLength(void* user) { return SourceOf(user).GetSize(); }

sf_count_t SourceSeek(sf_count_t offset, int whence, void* user) {
    TSoundSource& source = SourceOf(user);
    sf_count_t base = whence == SEEK_CUR ? source.Tell() : whence == SEEK_END ? source.GetSize() : 0;
    if (!source.Seek(base + offset)) return -1;
    return source.Tell();
}

sf_count_t SourceRead(void* bytes, sf_count_t n, void* user) {
    return SourceOf(user).Read(bytes, n);
}

sf_count_t SourceWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t SourceTell(void* user) { return SourceOf(user).Tell(); }

SF_VIRTUAL_IO kSourceIo = {SourceLength, SourceSeek, SourceRead, SourceWrite, SourceTell};

bool IsFloatingPoint(const SF_INFO& info) {
    const int encoding = info.format & SF_FORMAT_SUBMASK;
    return encoding == SF_FORMAT_FLOAT || encoding == SF_FORMAT_DOUBLE;
}

// Vorbis, and Opus after it, put the centre between the front left and the front right in
// every layout of three to eight channels but the four-channel one; the other formats keep
// the front left and right first.
size_t FrontRightChannel(const SF_INFO& info) {
    const int encoding = info.format & SF_FORMAT_SUBMASK;
    const bool vorbisOrder = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG &&
                             (encoding == SF_FORMAT_VORBIS || encoding == SF_FORMAT_OPUS);
    const int channels = info.channels;
    if (channels == 1) return 0;
    if (vorbisOrder && channels >= 3 && channels <= 8 && channels != 4) return 2;
    return 1;
}

// Full scale is 1.0; the factor 32768 turns a 16-bit sample written as floating point, as
// the common tools write it, back into the same sample.
int16_t ToSample(float value) {
    if (std::isnan(value)) return 0;
    return int16_t(std::lrint(std::clamp(value * 32768.0f, -32768.0f, 32767.0f)));
}

}  // namespace

std::unique_ptr<TSndFileDecoder> TSndFileDecoder::Open(std::unique_ptr<TSoundSource>& source) {
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&kSourceIo, SFM_READ, &info, source.get());
    if (!file) return nullptr;
    if (info.channels < 1 || info.samplerate < kMinSampleRate ||
        info.samplerate > kMaxSampleRate) {
        sf_close(file);
        return nullptr;
    }
    return std::unique_ptr<TSndFileDecoder>(new TSndFileDecoder(std::move(source), file, info));
}

TSndFileDecoder::TSndFileDecoder(std::unique_ptr<TSoundSource> source, SNDFILE* file,
                                 const SF_INFO& info)
    : m_source(std::move(source)),
      m_file(file),
      m_info(info),
      m_floatingPoint(IsFloatingPoint(info)),
      m_right(FrontRightChannel(info)) {
    // Floating-point samples beyond full scale are clipped instead of wrapping around.
    sf_command(m_file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // Stereo of integer samples is read straight into the caller's frames; the rest passes
    // through here.
    const size_t channels = size_t(m_info.channels);
    if (channels != 2 || m_floatingPoint) {
        m_samples.resize(std::max(channels, kReadSamples / channels * channels));
    }
    if (m_floatingPoint) m_floats.resize(m_samples.size());
}

TSndFileDecoder::~TSndFileDecoder() { sf_close(m_file); }

size_t TSndFileDecoder::ReadAllChannels(size_t frames) {
    if (!m_floatingPoint) {
        const sf_count_t got = sf_readf_short(m_file, m_samples.data(), sf_count_t(frames));
        return got > 0 ? size_t(got) : 0;
    }
    const sf_count_t got = sf_readf_float(m_file, m_floats.data(), sf_count_t(frames));
    if (got <= 0) return 0;
    std::transform(m_floats.begin(), m_floats.begin() + got * m_info.channels, m_samples.begin(),
                   ToSample);
    return size_t(got);
}

size_t TSndFileDecoder::Read(int16_t* stereo, size_t frames) {
    const size_t channels = size_t(m_info.channels);
    if (m_samples.empty()) {
        const sf_count_t got = sf_readf_short(m_file, stereo, sf_count_t(frames));
        return got > 0 ? size_t(got) : 0;
    }
    size_t done = 0;
    while (done < frames) {
        const size_t step = std::min(frames - done, m_samples.size() / channels);
        const size_t got = ReadAllChannels(step);
        for (size_t i = 0; i < got; ++i) {
            const int16_t* frame = &m_samples[i * channels];
            stereo[(done + i) * 2] = frame[0];
            stereo[(done + i) * 2 + 1] = frame[m_right];
        }
        done += got;
        if (got < step) break;
    }
    return done;
}

bool TSndFileDecoder::Seek(int64_t frame) {
    return sf_seek(m_file, sf_count_t(frame), SEEK_SET) >= 0;
}
