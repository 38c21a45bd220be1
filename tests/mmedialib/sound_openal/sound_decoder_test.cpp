#include "mmedialib/sound_openal/sound_decoder.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "mmedialib/sound_fixtures.h"
#include "mmedialib/sound_openal/sound_source.h"
#include "support/temp_directory.h"

namespace {

using namespace SoundFixtures;

constexpr int kVorbis = SF_FORMAT_OGG | SF_FORMAT_VORBIS;

// The file as the player hears it: stereo frames at the decoder's rate.
struct THeard {
    int rate = 0;
    std::vector<int16_t> stereo;
};

bool Decode(const std::string& path, THeard& heard) {
    std::unique_ptr<TSoundDecoder> decoder =
        OpenSoundDecoder(OpenSoundSource(path), GetAudioFormat(path));
    if (!decoder) return false;
    heard.rate = decoder->GetSampleRate();
    return DecodeWhole(*decoder, size_t(kRate) * 60, heard.stereo);
}

// Every channel of the file as the sample file library decodes it, interleaved.
std::vector<int16_t> LibraryDecode(const std::string& path, int& channels) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    std::vector<int16_t> samples;
    if (!file) return samples;
    channels = info.channels;
    samples.resize(size_t(info.frames) * size_t(info.channels));
    samples.resize(size_t(sf_readf_short(file, samples.data(), info.frames)) * info.channels);
    sf_close(file);
    return samples;
}

// Channels `left` and `right` of interleaved samples as stereo.
std::vector<int16_t> Pick(const std::vector<int16_t>& samples, int channels, int left,
                          int right) {
    std::vector<int16_t> stereo;
    for (size_t i = 0; i + size_t(channels) <= samples.size(); i += size_t(channels)) {
        stereo.push_back(samples[i + size_t(left)]);
        stereo.push_back(samples[i + size_t(right)]);
    }
    return stereo;
}

// The largest difference between the frames and those of `whole` from frame `from` on.
int LargestDifference(const std::vector<int16_t>& frames, const std::vector<int16_t>& whole,
                      size_t from) {
    if (whole.size() < from * 2 + frames.size()) return 65536;
    int largest = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        largest = std::max(largest, std::abs(frames[i] - whole[from * 2 + i]));
    }
    return largest;
}

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each file's layout in its own format's channel order: the front left and front right are
// heard, whatever lies between them. Channel c carries a tone of amplitude 1000 (c + 1).
TEST(SoundDecoderTest, SurroundFilesAreHeardByTheirFormatsFrontChannels) {
    struct Case {
        const char* name;
        int format;
        int channels;
        int frontRight;
    } cases[] = {
        {"three.ogg", kVorbis, 3, 2},
        {"quad.ogg", kVorbis, 4, 1},
        {"five.ogg", kVorbis, 5, 2},
        {"surround.ogg", kVorbis, 6, 2},
        {"seven.ogg", kVorbis, 8, 2},
        {"surround.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 6, 1},
        {"surround.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 6, 1},
    };
    TTempDirectory dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> amplitudes;
        for (int channel = 0; channel < c.channels; ++channel) {
            amplitudes.push_back(1000 * (channel + 1));
        }
        const std::string path = dir.File(c.name);
        ASSERT_TRUE(WriteSoundFile(path, c.format, Tone(kRate / 4, amplitudes), c.channels));
        THeard heard;
        ASSERT_TRUE(Decode(path, heard));
        int channels = 0;
        const std::vector<int16_t> all = LibraryDecode(path, channels);
        ASSERT_EQ(channels, c.channels);
        EXPECT_EQ(heard.stereo, Pick(all, channels, 0, c.frontRight));
        const double right = 1000.0 * (c.frontRight + 1) / std::sqrt(2.0);
        EXPECT_NEAR(Level(heard.stereo, 1, 0, kRate / 4), right, right * 0.05);
    }
}

// Floating-point files hold full scale as 1.0: each value is heard at its level, values
// beyond full scale are clipped, and a value that is no number is silence. Files with a peak
// chunk, as the sample file library writes them, and without, as most other tools do.
TEST(SoundDecoderTest, FloatingPointSamplesAreHeardAtTheirLevel) {
    const std::vector<float> values = {0.0f,  0.25f, -0.25f, 0.5f, -1.0f, 1.0f,
                                       1.5f,  -2.0f, 1.0f / 32768, std::nanf("")};
    const std::vector<int16_t> expected = {0, 8192, -8192, 16384, -32768, 32767,
                                           32767, -32768, 1, 0};
    struct Case {
        const char* name;
        int format;
        int channels;
        bool peakChunk;
    } cases[] = {
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, false},
        {"peak_float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, true},
        {"mono_float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, false},
        {"double.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 2, false},
        {"float.aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 2, true},
    };
    TTempDirectory dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(c.name);
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = c.channels;
        info.format = c.format;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr);
        sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, c.peakChunk ? SF_TRUE : SF_FALSE);
        // Stereo files carry the values on the left and the same backwards on the right.
        std::vector<float> samples;
        std::vector<int16_t> heardAs;
        for (size_t i = 0; i < values.size(); ++i) {
            const size_t back = values.size() - 1 - i;
            samples.push_back(values[i]);
            if (c.channels == 2) samples.push_back(values[back]);
            heardAs.insert(heardAs.end(), {expected[i], expected[c.channels == 2 ? back : i]});
        }
        ASSERT_EQ(sf_writef_float(file, samples.data(), sf_count_t(values.size())),
                  sf_count_t(values.size()));
        sf_close(file);
        THeard heard;
        ASSERT_TRUE(Decode(path, heard));
        EXPECT_EQ(heard.stereo, heardAs);
    }
}

// Links joined one after the other play one after the other; a link of another channel
// count is made stereo by its own count, one of another rate is heard at the first link's
// rate with its pitch and length kept, and a seek reaches into any link.
TEST(SoundDecoderTest, ChainedOggFilesPlayEveryLink) {
    struct Case {
        const char* what;
        int channels;
        int rate;
    } cases[] = {{"same layout", 2, kRate}, {"mono", 1, kRate}, {"half rate", 2, kRate / 2},
                 {"mono at 48 kHz", 1, 48000}};
    TTempDirectory dir;
    const int firstFrames = kRate / 2;
    ASSERT_TRUE(WriteSoundFile(dir.File("first.ogg"), kVorbis,
                               Tone(firstFrames, {8000, 2000}), 2));
    THeard first;
    ASSERT_TRUE(Decode(dir.File("first.ogg"), first));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int> amplitudes =
            c.channels == 2 ? std::vector<int>{3000, 6000} : std::vector<int>{5000};
        ASSERT_TRUE(WriteSoundFile(dir.File("second.ogg"), kVorbis,
                                   Tone(c.rate / 2, amplitudes, 441.0, c.rate), c.channels,
                                   c.rate));
        THeard second;
        ASSERT_TRUE(Decode(dir.File("second.ogg"), second));
        dir.Write("chain.ogg", ReadAll(dir.File("first.ogg")) + ReadAll(dir.File("second.ogg")));

        THeard chain;
        ASSERT_TRUE(Decode(dir.File("chain.ogg"), chain));
        EXPECT_EQ(chain.rate, kRate);
        ASSERT_GE(chain.stereo.size(), first.stereo.size());
        EXPECT_TRUE(std::equal(first.stereo.begin(), first.stereo.end(), chain.stereo.begin()));
        const std::vector<int16_t> rest(chain.stereo.begin() + first.stereo.size(),
                                        chain.stereo.end());
        if (c.rate == kRate) {
            EXPECT_EQ(rest, second.stereo);
        } else {
            // The tone the second link holds, at the first link's rate.
            EXPECT_NEAR(double(rest.size()) / 2, kRate / 2, 2);
            const std::vector<int16_t> tone =
                Tone(kRate / 2, {amplitudes.front(), amplitudes.back()});
            double error = 0.0;
            const size_t frames = std::min(rest.size(), tone.size()) / 2;
            for (size_t i = 0; i < frames * 2; ++i) {
                error += std::pow(rest[i] - tone[i], 2);
            }
            EXPECT_LT(std::sqrt(error / double(frames * 2)), 0.03 * amplitudes.back());
        }

        std::unique_ptr<TSoundDecoder> decoder =
            OpenSoundDecoder(OpenSoundSource(dir.File("chain.ogg")), eAudioOggVorbis);
        ASSERT_TRUE(decoder);
        const int64_t into = int64_t(first.stereo.size() / 2) + 1000;
        ASSERT_TRUE(decoder->Seek(into));
        std::vector<int16_t> frames(2 * 64);
        ASSERT_EQ(decoder->Read(frames.data(), 64), 64u);
        EXPECT_LE(LargestDifference(frames, chain.stereo, size_t(into)), 1);
        ASSERT_TRUE(decoder->Seek(10));
        ASSERT_EQ(decoder->Read(frames.data(), 64), 64u);
        EXPECT_EQ(LargestDifference(frames, first.stereo, 10), 0);
    }
}

}  // namespace
