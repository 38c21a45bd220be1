#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "mmedialib/video/movie_test_fixture.h"
#include "support/wave_file.h"

namespace {

// One second of a loud tone at 44100 samples a second, mono.
MovieWriter::TMovie Tone() {
    MovieWriter::TMovie movie;
    movie.audioSeconds = 1.0;
    movie.amplitude = 16000;
    return movie;
}

int Peak(const std::vector<int16_t>& samples, size_t from, size_t to) {
    to = std::min(to, samples.size());
    return from < to ? WaveFile::Peak({samples.begin() + std::ptrdiff_t(from),
                                       samples.begin() + std::ptrdiff_t(to)})
                     : 0;
}

// The movie's sound is mixed at the music volume.
TEST_F(MovieTest, TheSoundFollowsTheMusicVolume) {
    const std::string path = Write("tone.mkv", Tone());
    ASSERT_TRUE(Play(path));
    const int full = WaveFile::Peak(Samples());
    EXPECT_NEAR(full, 16000, 400);

    m_sound.SetVolumes(50, -1, -1);
    ASSERT_TRUE(Play(path));
    EXPECT_NEAR(WaveFile::Peak(Samples()), full / 2, 400);
}

TEST_F(MovieTest, SoundsSwitchedOffSilenceTheMovie) {
    const std::string path = Write("tone.mkv", Tone());
    m_sound.SetDisabled(true);
    ASSERT_TRUE(Play(path));
    EXPECT_EQ(WaveFile::Peak(Samples()), 0);
}

TEST_F(MovieTest, AMutedSoundSystemSilencesTheMovie) {
    const std::string path = Write("tone.mkv", Tone());
    m_focused = false;
    ASSERT_TRUE(Play(path));
    EXPECT_EQ(WaveFile::Peak(Samples()), 0);
    EXPECT_TRUE(m_sound.IsMuted());
}

// Losing the focus mutes the sound system; regaining it unmutes it, and the movie is heard.
TEST_F(MovieTest, TheFocusMutesAndUnmutesTheMovie) {
    MovieWriter::TMovie movie = Tone();
    movie.audioSeconds = 2.0;
    const std::string path = Write("tone.mkv", movie);
    m_focused = false;
    std::thread focus([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        m_focused = true;
    });
    ASSERT_TRUE(Play(path));
    focus.join();

    const std::vector<int16_t> samples = Samples();
    EXPECT_EQ(Peak(samples, 0, 22050), 0) << "the first half second";
    EXPECT_GT(Peak(samples, 66150, 88200), 15000) << "the second half of the movie";
    std::vector<std::string> mutes;
    for (const std::string& call : m_sound.calls) {
        if (call.rfind("SetMuted", 0) == 0) mutes.push_back(call);
    }
    EXPECT_EQ(mutes, (std::vector<std::string>{"SetMuted 1", "SetMuted 0"}));
}

struct TSoundPart {
    int channels;
    int sampleRate;
};

struct TLayoutCase {
    const char* what;
    const char* codec;
    std::vector<TSoundPart> parts;
    // The device the movie's first part opens.
    int deviceChannels;
    int deviceRate;
};

// A transport stream joined from one-second parts, as broadcast recordings are cut: the
// pictures in turn red, green and blue, the tone in every channel of each part's layout.
std::string JoinedParts(TTempDirectory& dir, const TLayoutCase& c) {
    std::string joined;
    for (size_t i = 0; i < c.parts.size(); ++i) {
        MovieWriter::TMovie movie;
        movie.format = "mpegts";
        movie.frames = MovieWriter::ColourFrames({std::vector{kRed, kGreen, kBlue}[i % 3]}, 10,
                                                 64, 48);
        movie.startSeconds = double(i);
        movie.audioSeconds = 1.0;
        movie.audioCodec = c.codec;
        movie.channels = c.parts[i].channels;
        movie.sampleRate = c.parts[i].sampleRate;
        std::string error;
        const std::string part = dir.File("part.ts");
        EXPECT_TRUE(MovieWriter::Write(part, movie, error)) << error;
        joined += dir.Read("part.ts");
    }
    dir.Write("joined.ts", joined);
    return dir.File("joined.ts");
}

// The tone's pitch in the first channel over a stretch of the samples.
double Pitch(const std::vector<int16_t>& samples, const TLayoutCase& c, double from, double to) {
    const auto first = size_t(from * c.deviceRate);
    const auto channels = size_t(c.deviceChannels);
    const auto last = std::min(size_t(to * c.deviceRate), samples.size() / channels);
    int rises = 0;
    for (size_t i = first + 1; i < last; ++i) {
        if (samples[(i - 1) * channels] < 0 && samples[i * channels] >= 0) ++rises;
    }
    return last > first ? rises * double(c.deviceRate) / double(last - first) : 0.0;
}

// Broadcast recordings switch between 5.1 and mono where a programme ends, and MPEG audio
// between stereo and mono from one frame to the next. The sound was converted as the stream
// began, and a frame of another layout made the converter read planes it did not have (a
// crash on SDL's audio thread) or lost its channels; one of another rate played at the wrong
// pitch. Each part now plays whole at the tone's pitch, mixed into the device's channels.
TEST_F(MovieTest, SoundThatChangesItsLayoutMidwayPlaysWholeAtItsPitch) {
    const TLayoutCase cases[] = {
        {"AAC 5.1, mono at half the rate, 5.1", "aac", {{6, 48000}, {1, 24000}, {6, 48000}}, 2,
         48000},
        {"AAC mono, 5.1, mono", "aac", {{1, 48000}, {6, 48000}, {1, 48000}}, 1, 48000},
        {"AAC stereo at 48000, 32000 and 48000 a second", "aac",
         {{2, 48000}, {2, 32000}, {2, 48000}}, 2, 48000},
        {"MPEG audio stereo, mono, stereo", "mp2", {{2, 44100}, {1, 44100}, {2, 44100}}, 2,
         44100},
    };
    for (const TLayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = JoinedParts(m_dir, c);

        ASSERT_TRUE(Play(path)) << ::testing::PrintToString(m_log.Lines());

        // The device's samples from the first sound on, which comes with the first picture.
        const std::vector<int16_t> written = Samples();
        const auto loud = [](int16_t sample) { return std::abs(sample) > 1000; };
        auto begin = std::find_if(written.begin(), written.end(), loud);
        const auto end = std::find_if(written.rbegin(), written.rend(), loud).base();
        ASSERT_LT(begin, end);
        begin -= (begin - written.begin()) % c.deviceChannels;
        const std::vector<int16_t> samples(begin, end);
        const double seconds = double(samples.size()) / c.deviceChannels / c.deviceRate;
        EXPECT_NEAR(seconds, double(c.parts.size()), 0.15);
        for (size_t i = 0; i < c.parts.size(); ++i) {
            EXPECT_NEAR(Pitch(samples, c, double(i) + 0.25, double(i) + 0.75), 440.0, 10.0)
                << "part " << i;
        }
    }
}

}  // namespace
