#include "mmedialib/sound_openal/sound_openal.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "mmedialib/sound_fixtures.h"
#include "support/captured_log.h"
#include "support/temp_directory.h"

namespace {

using namespace SoundFixtures;

// The longest run of frames near silence between the first and the last sound.
long LongestGap(const std::vector<int16_t>& stereo, long from, long to) {
    long longest = 0, run = 0;
    for (long i = from; i < to; ++i) {
        run = std::abs(stereo[size_t(i) * 2]) < 64 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// The default device is the library's wave writer, which plays in real time into a file:
// this program's own configuration, read when the library starts.
TEST(SoundFeederTest, StreamsPlayOnWhileTheMainThreadIsBusy) {
    TTempDirectory dir;
    std::string wave = dir.File("out.wav");
    std::ofstream(dir.File("alsoft.conf")) << "[general]\ndrivers = wave\nfrequency = 44100\n"
                                              "channels = stereo\nsample-type = int16\n"
                                              "[wave]\nfile = " << wave << "\n";
    setenv("ALSOFT_CONF", dir.File("alsoft.conf").c_str(), 1);
    std::string path = dir.File("tone.wav");
    const int frames = kRate * 2;
    ASSERT_TRUE(WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, Tone(frames, {8000, 8000}), 2));
    {
        TCapturedLog log;
        TSoundOpenAL sound;
        ASSERT_TRUE(log.Lines().empty());
        ASSERT_TRUE(sound.PlaySound(path, 100, 0, false, eSoundEffect, false));
        // Far longer than the queued chunks last: only the feeder keeps the stream going.
        std::this_thread::sleep_for(std::chrono::milliseconds(2600));
        EXPECT_FALSE(sound.IsPlaying(path));
    }
    SF_INFO info{};
    SNDFILE* file = sf_open(wave.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(info.channels, 2);
    std::vector<int16_t> heard(size_t(info.frames) * 2);
    sf_readf_short(file, heard.data(), info.frames);
    sf_close(file);
    long first = FirstSound(heard);
    ASSERT_GE(first, 0);
    long last = long(heard.size() / 2) - 1;
    while (last > first && std::abs(heard[size_t(last) * 2]) < 64) --last;
    EXPECT_NEAR(double(last - first), double(frames), kRate / 100.0);
    EXPECT_LT(LongestGap(heard, first, last), 8);
}

}  // namespace
