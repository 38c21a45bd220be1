#include <gtest/gtest.h>

#include <chrono>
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

}  // namespace
