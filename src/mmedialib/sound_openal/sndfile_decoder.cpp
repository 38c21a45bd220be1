#include "mmedialib/sound_openal/sndfile_decoder.h"

#include <algorithm>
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

}  // namespace

std::unique_ptr<TSoundDecoder> TSndFileDecoder::Open(std::unique_ptr<TSoundSource>& source) {
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&kSourceIo, SFM_READ, &info, source.get());
    if (!file) return nullptr;
    if (info.channels < 1 || info.samplerate < kMinSampleRate ||
        info.samplerate > kMaxSampleRate) {
        sf_close(file);
        return nullptr;
    }
    return std::unique_ptr<TSoundDecoder>(new TSndFileDecoder(std::move(source), file, info));
}

TSndFileDecoder::TSndFileDecoder(std::unique_ptr<TSoundSource> source, SNDFILE* file,
                                 const SF_INFO& info)
    : m_source(std::move(source)), m_file(file), m_info(info) {
    // Floating-point samples beyond full scale are clipped instead of wrapping around.
    sf_command(m_file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // Stereo is read straight into the caller's frames; other layouts pass through here.
    size_t channels = size_t(m_info.channels);
    if (channels != 2) m_samples.resize(std::max(channels, kReadSamples / channels * channels));
}

TSndFileDecoder::~TSndFileDecoder() { sf_close(m_file); }

size_t TSndFileDecoder::Read(int16_t* stereo, size_t frames) {
    size_t channels = size_t(m_info.channels);
    if (channels == 2) {
        sf_count_t got = sf_readf_short(m_file, stereo, sf_count_t(frames));
        return got > 0 ? size_t(got) : 0;
    }
    size_t done = 0;
    while (done < frames) {
        size_t step = std::min(frames - done, m_samples.size() / channels);
        sf_count_t got = sf_readf_short(m_file, m_samples.data(), sf_count_t(step));
        if (got <= 0) break;
        for (size_t i = 0; i < size_t(got); ++i) {
            const int16_t* frame = &m_samples[i * channels];
            stereo[(done + i) * 2] = frame[0];
            stereo[(done + i) * 2 + 1] = frame[channels > 1 ? 1 : 0];
        }
        done += size_t(got);
        if (size_t(got) < step) break;
    }
    return done;
}

bool TSndFileDecoder::Seek(int64_t frame) {
    return sf_seek(m_file, sf_count_t(frame), SEEK_SET) >= 0;
}
