/*
 * Plays generated sound files through the sound system and judges the result by the samples its
 * loopback device mixes, with no audio hardware involved. A test writes a file into a temporary
 * directory, starts it with PlaySound, renders a stretch of the mix and measures the level of each
 * channel over windows of frames. Most tests run once streamed (eSoundEffect) and once decoded
 * whole and kept (eSoundKept), since the two take different paths to the library. Playback moves
 * on as frames are rendered, so the order and length of the renders are the tests' clock. The last
 * test replaces the device with a null output.
 */
#include "mmedialib/sound_openal/sound_openal.h"

#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mmedialib/sound_fixtures.h"
#include "mmedialib/sound_openal/openal_output.h"
#include "model/files/composed_file.h"
#include "model/files/container_registry.h"
#include "model/files/memory_file.h"
#include "model/files/virtual_path.h"
#include "support/captured_log.h"
#include "support/temp_directory.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace SoundFixtures;

constexpr int kWavFormat = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

// The sound system on a loopback device, heard by rendering its mix.
class SoundOpenALTest : public ::testing::Test {
protected:
    SoundOpenALTest() : sound(TOpenALOutput::OpenLoopback(kRate)) {}

    // Advances playback by the given number of frames and returns them as interleaved left and
    // right samples, so the vector holds twice that many values. A call whose result is dropped
    // still moves the sounds on.
    std::vector<int16_t> Render(int frames) {
        std::vector<int16_t> stereo(size_t(frames) * 2);
        sound.Render(stereo.data(), frames);
        return stereo;
    }

    std::string WriteWav(const std::string& name, const std::vector<int16_t>& samples,
                         int channels) {
        std::string path = dir.File(name);
        EXPECT_TRUE(WriteSoundFile(path, kWavFormat, samples, channels));
        return path;
    }

    std::vector<std::string> DumpLines() {
        std::vector<std::string> lines;
        sound.Dump(lines);
        return lines;
    }

    TTempDirectory dir;
    // Declared after the directory so that it is destroyed first, while the directory its files
    // were played from still exists.
    TSoundOpenAL sound;
};

struct FormatCase {
    const char* name;
    int format;  // 0: the tracker module
};

// Each format is paired with both values of the flag, true meaning that the sound is kept loaded
// after it ends.
class EveryFormatTest : public SoundOpenALTest,
                        public ::testing::WithParamInterface<std::tuple<FormatCase, bool>> {};

// A quarter second of tone in every format, streamed and decoded: it is heard, it ends,
// and only the kept one stays loaded.
TEST_P(EveryFormatTest, PlaysAndEnds) {
    auto [format, keep] = GetParam();
    std::string path = dir.File(format.name);
    if (format.format == 0) {
        std::vector<uint8_t> mod = OnePatternMod();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(mod.data()),
                                                    std::streamsize(mod.size()));
    } else {
        ASSERT_TRUE(WriteSoundFile(path, format.format, Tone(kRate / 4, {8000, 8000}), 2));
    }
    int kind = keep ? eSoundKept : eSoundEffect;
    ASSERT_TRUE(sound.PlaySound(path, 100, 0, false, kind, false));
    EXPECT_TRUE(sound.IsPlaying(path));
    std::vector<int16_t> heard = Render(kRate);
    // The windows stay clear of the end at a quarter second: loudness is measured up to a fifth of
    // a second and silence from the half second on, which leaves room for a codec that pads the
    // tone.
    EXPECT_GT(Level(heard, 0, 0, kRate / 5), 1000.0) << format.name;
    EXPECT_GT(Level(heard, 1, 0, kRate / 5), 1000.0) << format.name;
    EXPECT_LT(Level(heard, 0, kRate / 2, kRate), 1.0) << format.name << " has ended";
    EXPECT_FALSE(sound.IsPlaying(path));
    if (keep) {
        EXPECT_EQ(DumpLines()[1], "Sound File: " + path);
    } else {
        // A streamed sound has to be dropped once it ends, without a call to ReleaseAll.
        EXPECT_THAT(DumpLines(), ElementsAre("No Loaded Sounds"));
    }
}

// In tone.snd and tune.bin the extension does not tell the content, a WAV file and a tracker
// module, yet both must play like their plainly named twins.
INSTANTIATE_TEST_SUITE_P(
    Formats, EveryFormatTest,
    ::testing::Combine(::testing::Values(FormatCase{"tone.wav", kWavFormat},
                                         FormatCase{"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                                         FormatCase{"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
                                         FormatCase{"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                                         FormatCase{"tone.mp3",
                                                    SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
                                         FormatCase{"tone.snd", kWavFormat},
                                         FormatCase{"tune.mod", 0}, FormatCase{"tune.bin", 0}),
                       ::testing::Bool()),
    [](const auto& info) {
        std::string name = std::get<0>(info.param).name;
        // Test names may hold letters, digits and underscores but no dots, so "tone.wav" with the
        // flag set becomes "tone_wav_kept".
        std::replace(name.begin(), name.end(), '.', '_');
        return name + (std::get<1>(info.param) ? "_kept" : "_streamed");
    });

// The volumes multiply, and panning lowers the far side while the near side keeps its level.
// Volume 50 with pan -25 gives 0.5 on the left and 0.5 * (1 - 0.25) = 0.375 on the right.
struct LevelCase {
    const char* what;
    int volume;
    int pan;
    bool muted;
    int soundVolume;
    double left;  // relative to the full level
    double right;
};

TEST_F(SoundOpenALTest, VolumePanAndMuteAsHeard) {
    std::string path = WriteWav("tone.wav", Tone(kRate, {10000, 10000}), 2);
    std::string mono = WriteWav("mono.wav", Tone(kRate, {10000}), 1);
    const LevelCase cases[] = {
        {"full", 100, 0, false, 100, 1.0, 1.0},
        {"half volume", 50, 0, false, 100, 0.5, 0.5},
        {"half sound volume", 100, 0, false, 50, 0.5, 0.5},
        {"left", 100, -100, false, 100, 1.0, 0.0},
        {"half right", 100, 50, false, 100, 0.5, 1.0},
        {"quarter left at half volume", 50, -25, false, 100, 0.5, 0.375},
        {"muted", 100, 0, true, 100, 0.0, 0.0},
    };
    // The mono file is held to the same numbers, so its one channel must reach both sides at full
    // level and pan like a stereo sound.
    for (const std::string& file : {path, mono}) {
        for (const LevelCase& c : cases) {
            // The tones loop, so one left over from the previous case would add to the level
            // measured. Mute and volume are set anew in each pass because they outlast a release:
            // the muted case ends the first file's round and the second file starts unmuted.
            sound.ReleaseAll();
            sound.SetMuted(c.muted);
            sound.SetVolumes(-1, c.soundVolume, -1);
            ASSERT_TRUE(sound.PlaySound(file, c.volume, c.pan, true, eSoundEffect, false));
            std::vector<int16_t> heard = Render(kRate / 2);
            // The level of a sine is its peak divided by the square root of two, about 7071 for a
            // peak of 10000.
            double full = 10000.0 / std::sqrt(2.0);
            // The first 1024 frames are left out because the sound released before may still be
            // fading there.
            EXPECT_NEAR(Level(heard, 0, 1024, kRate / 2) / full, c.left, 0.02) << c.what << file;
            EXPECT_NEAR(Level(heard, 1, 1024, kRate / 2) / full, c.right, 0.02) << c.what << file;
        }
    }
}

TEST_F(SoundOpenALTest, VolumeAndPanChangeWhilePlaying) {
    std::string path = WriteWav("tone.wav", Tone(kRate, {10000, 10000}), 2);
    ASSERT_TRUE(sound.PlaySound(path, 100, 0, true, eSoundKept, false));
    Render(kRate / 10);
    sound.SetVolumePan(path, 50, 100, eSoundKept);
    // Gives the mix time to move to the new volume and pan before anything is measured.
    Render(1024);
    std::vector<int16_t> heard = Render(kRate / 10);
    double full = 10000.0 / std::sqrt(2.0);
    EXPECT_NEAR(Level(heard, 0, 0, kRate / 10) / full, 0.0, 0.02);
    EXPECT_NEAR(Level(heard, 1, 0, kRate / 10) / full, 0.5, 0.02);
}

TEST_F(SoundOpenALTest, LoopedSoundsPlayOnPastTheirEnd) {
    std::string path = WriteWav("short.wav", Tone(kRate / 10, {8000, 8000}), 2);
    for (int kind : {eSoundEffect, eSoundKept}) {
        ASSERT_TRUE(sound.PlaySound(path, 100, 0, true, kind, false));
        std::vector<int16_t> heard = Render(kRate);
        // The file lasts a tenth of a second, so the last tenth of the rendered second is heard
        // only if the loop has come round again and again.
        EXPECT_GT(Level(heard, 0, kRate * 9 / 10, kRate), 1000.0) << kind;
        EXPECT_TRUE(sound.IsPlaying(path)) << kind;
        sound.ReleaseAll();
    }
}

// The streamed path and the decoded path hand the library the same samples.
TEST_F(SoundOpenALTest, StreamedAndDecodedSoundsSoundTheSame) {
    // Unequal channels would reveal a swap of left and right. Two and a half seconds are rendered,
    // past the end of the two-second WAV file and twice past that of the one-second Ogg file, so
    // the joins of the loop are compared too.
    std::string wav = WriteWav("tone.wav", Tone(kRate * 2, {9000, 3000}, 300.0), 2);
    std::string ogg = dir.File("tone.ogg");
    ASSERT_TRUE(WriteSoundFile(ogg, SF_FORMAT_OGG | SF_FORMAT_VORBIS,
                               Tone(kRate, {9000, 3000}, 300.0), 2));
    std::string mod = dir.File("tune.mod");
    std::vector<uint8_t> bytes = OnePatternMod();
    std::ofstream(mod, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               std::streamsize(bytes.size()));
    for (const std::string& path : {wav, ogg, mod}) {
        std::vector<int16_t> heard[2];
        for (int keep = 0; keep < 2; ++keep) {
            sound.ReleaseAll();
            // The sources of released sounds fade out over the next mix.
            Render(4096);
            ASSERT_TRUE(sound.PlaySound(path, 80, -30, true, keep ? eSoundKept : eSoundEffect,
                                        false));
            heard[keep] = Render(kRate * 5 / 2);
        }
        // Two silent renders would also be equal, so the sound must first be shown to be there.
        EXPECT_GT(Level(heard[0], 0, 0, kRate), 1000.0) << path;
        // The library dithers its 16-bit mix, by one step at most.
        int largest = 0;
        for (size_t i = 0; i < heard[0].size(); ++i) {
            largest = std::max(largest, std::abs(heard[0][i] - heard[1][i]));
        }
        // Each of the two renders may be off by one step, in opposite directions, which makes two
        // the largest difference allowed.
        EXPECT_LE(largest, 2) << path;
    }
}

// Two Ogg files joined, the second of another rate and channel count: both are heard, one
// after the other, streamed and decoded whole.
TEST_F(SoundOpenALTest, ChainedOggFilesPlayToTheEndOfTheirLastLink) {
    const std::string first = dir.File("first.ogg"), second = dir.File("second.ogg");
    ASSERT_TRUE(WriteSoundFile(first, SF_FORMAT_OGG | SF_FORMAT_VORBIS,
                               Tone(kRate / 2, {8000, 8000}), 2));
    // Half a second of mono: 11025 frames at 22050 a second. Its peak is half that of the first
    // file, hence the expected level of 0.5 in the second half second.
    ASSERT_TRUE(WriteSoundFile(second, SF_FORMAT_OGG | SF_FORMAT_VORBIS,
                               Tone(11025, {4000}, 441.0, 22050), 1, 22050));
    // Ogg allows whole streams to follow one another in a file, so joining the bytes makes a valid
    // chained file.
    dir.Write("chain.ogg", dir.Read("first.ogg") + dir.Read("second.ogg"));
    const std::string chain = dir.File("chain.ogg");
    for (int kind : {eSoundEffect, eSoundKept}) {
        ASSERT_TRUE(sound.PlaySound(chain, 100, 0, false, kind, false)) << kind;
        std::vector<int16_t> heard = Render(kRate * 3 / 2);
        const double full = 8000.0 / std::sqrt(2.0);
        for (int side = 0; side < 2; ++side) {
            // A margin of 1024 frames on either side of the half second keeps the change from one
            // link to the next out of both measurements.
            EXPECT_NEAR(Level(heard, side, 1024, kRate / 2 - 1024) / full, 1.0, 0.05) << kind;
            EXPECT_NEAR(Level(heard, side, kRate / 2 + 1024, kRate - 1024) / full, 0.5, 0.05)
                << kind;
            EXPECT_LT(Level(heard, side, kRate + 1024, kRate * 3 / 2), 1.0) << kind;
        }
        sound.ReleaseAll();
        Render(4096);
    }
}

TEST_F(SoundOpenALTest, PauseHaltsAndResumeGoesOn) {
    std::string path = WriteWav("tone.wav", Tone(kRate, {8000, 8000}), 2);
    ASSERT_TRUE(sound.PlaySound(path, 100, 0, false, eSoundEffect, false));
    Render(kRate / 4);
    sound.PauseAll();
    // The pause is rendered for longer than the three quarters of a second that remain, so a sound
    // that ran on unheard would have nothing left after the resume.
    EXPECT_LT(Level(Render(kRate), 0, 1024, kRate), 1.0);
    sound.ResumeAll();
    std::vector<int16_t> heard = Render(kRate);
    EXPECT_GT(Level(heard, 0, 0, kRate / 2), 1000.0) << "three quarters were left";
    EXPECT_LT(Level(heard, 0, kRate * 3 / 4 + 1024, kRate), 1.0);
}

TEST_F(SoundOpenALTest, ASoundReadThroughAContainerPlays) {
    TTempDirectory out;
    std::string wav = WriteWav("door.wav", Tone(kRate / 2, {8000, 8000}), 2);
    TComposedFile container;
    container.Setup(-1, eContainerSaveGame, true);
    std::string virtualPath;
    ASSERT_TRUE(container.AddFile(wav, 0, false, virtualPath));
    std::string target = out.File("sounds.dat");
    ASSERT_TRUE(container.Write(target, "key"));
    ASSERT_TRUE(Containers().InitSaveGameContainer(target, "key"));
    ASSERT_TRUE(sound.PlaySound(virtualPath, 100, 0, false, eSoundEffect, false));
    EXPECT_GT(Level(Render(kRate / 4), 0, 0, kRate / 4), 1000.0);
    // The sound is listed under the path of the file that was added, not under the virtual path it
    // was played by.
    EXPECT_THAT(DumpLines()[1], "Sound File: " + wav);
    // The registry is shared with the sound system and outlasts this test, so it is pointed away
    // from the container in the directory about to go.
    Containers().InitSaveGameContainer(out.File("none.dat"), "key");
}

TEST_F(SoundOpenALTest, SoundsLargerThanAMemoryFilePlay) {
    // A stereo frame of 16-bit samples takes four bytes, so the samples alone exceed kMaxSize by
    // one second of sound.
    int frames = int(TMemoryFile::kMaxSize / 4) + kRate;
    std::string path = WriteWav("long.wav", Tone(frames, {8000, 8000}), 2);
    for (int kind : {eSoundEffect, eSoundKept}) {
        ASSERT_TRUE(sound.PlaySound(path, 100, 0, false, kind, false)) << kind;
        EXPECT_GT(Level(Render(kRate / 4), 0, 0, kRate / 4), 1000.0) << kind;
        // The position counts frames. Jumping to a quarter second before the end makes the half
        // second rendered next hold sound in its first half and silence after it, without
        // rendering the whole file.
        sound.SetPosition(path, frames - kRate / 4);
        std::vector<int16_t> end = Render(kRate / 2);
        EXPECT_GT(Level(end, 0, 0, kRate / 8), 1000.0) << kind;
        EXPECT_LT(Level(end, 0, kRate / 4 + 1024, kRate / 2), 1.0) << kind;
        sound.ReleaseAll();
    }
}

TEST_F(SoundOpenALTest, FilesThatAreNoSoundFailToPlay) {
    TCapturedLog log;
    std::string path = dir.File("noise.ogg");
    std::ofstream(path) << "this is not a sound file at all, just text";
    EXPECT_FALSE(sound.PlaySound(path, 100, 0, false, eSoundEffect, false));
    EXPECT_FALSE(sound.PlaySound(dir.File("missing.wav"), 100, 0, false, eSoundKept, false));
    std::string empty = dir.File("empty.wav");
    // Creates the empty file and closes it at once. The braces matter: with parentheses the
    // statement would declare a new stream named empty.
    std::ofstream{empty};
    EXPECT_FALSE(sound.PlaySound(empty, 100, 0, false, eSoundEffect, false));
    std::vector<std::string> lines = log.Lines();
    // One line for each failed attempt: text under a sound's name, a file that does not exist and
    // an empty one.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Error: Failed to open soundfile '" + path +
                            "'. Audio format is probably not supported or file is corrupt.");
    EXPECT_THAT(DumpLines(), ElementsAre("No Loaded Sounds"));
}

TEST(SoundOpenALDeviceTest, WithoutADeviceTheGameGoesOnSilently) {
    TCapturedLog log;
    // The log is captured before the sound system is built, so that a message from its constructor
    // is caught. The calls that follow must neither crash nor add a second line.
    TSoundOpenAL sound(nullptr);
    EXPECT_FALSE(sound.PlaySound("a.wav", 100, 0, false, eSoundEffect, false));
    EXPECT_FALSE(sound.PlaySound("m.ogg", 100, 0, false, eSoundMusic, true));
    sound.StartFade(eSoundFadeToNew, 100, true);
    sound.UpdateFade(true);
    std::vector<std::string> dump;
    sound.Dump(dump);
    EXPECT_THAT(dump, ElementsAre("No Loaded Sounds"));
    EXPECT_THAT(log.Lines(), ElementsAre("Error: Unable to open Sound Device!"));
}

}  // namespace
