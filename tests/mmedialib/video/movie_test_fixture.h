#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "graphics/fake_renderer.h"
#include "mmedialib/video/movie_player.h"
#include "movie_writer.h"
#include "support/log_capture.h"
#include "support/recording_sound_interface.h"
#include "support/temp_directory.h"

inline bool NearColour(uint32_t a, uint32_t b);

// A renderer that keeps what the video player shows: each movie texture's size, the colour
// at the middle of each frame (as 0xRRGGBB), how many of the frame's pixels, rows and right
// edge included, are far from that colour, and the frame calls, in one list; and the shape of
// each texture's pixels.
class TMovieRenderer : public TFakeRenderer {
public:
    std::vector<std::string> events;
    std::vector<uint32_t> frameColours;
    std::vector<size_t> pixelsOffColour;
    std::vector<double> pixelAspects;
    // How long showing the first frame takes, as with a driver that prepares its drawing then.
    std::chrono::milliseconds firstFrameTakes{0};

    void CreateMovieTexture(int width, int height, double pixelAspect, bool fit) override {
        m_width = width;
        m_height = height;
        pixelAspects.push_back(pixelAspect);
        events.push_back(fmt::format("Texture {}x{} fit={}", width, height, int(fit)));
    }
    void DrawMovieFrame(const uint8_t* pixels) override {
        if (frameColours.empty()) std::this_thread::sleep_for(firstFrameTakes);
        const uint8_t* middle = pixels + (size_t(m_height / 2) * size_t(m_width) + size_t(m_width / 2)) * 3;
        const uint32_t colour = Colour(middle);
        frameColours.push_back(colour);
        size_t off = 0;
        for (size_t i = 0; i < size_t(m_width) * size_t(m_height); ++i) {
            if (!NearColour(Colour(pixels + i * 3), colour)) ++off;
        }
        pixelsOffColour.push_back(off);
        events.push_back(fmt::format("Frame {}x{}", m_width, m_height));
    }
    void DeleteMovieTexture() override { events.push_back("DeleteMovieTexture"); }
    void BeginFrame() override { events.push_back("BeginFrame"); }
    void EndFrame() override { events.push_back("EndFrame"); }

private:
    static uint32_t Colour(const uint8_t* pixel) {
        return uint32_t(pixel[0]) << 16 | uint32_t(pixel[1]) << 8 | pixel[2];
    }

    int m_width = 0;
    int m_height = 0;
};

// Colours that survive the movie's compression within a small distance.
constexpr uint32_t kRed = 0xE02020;
constexpr uint32_t kGreen = 0x20E020;
constexpr uint32_t kBlue = 0x2020E0;
constexpr uint32_t kYellow = 0xE0E020;

inline bool NearColour(uint32_t a, uint32_t b) {
    for (int shift = 0; shift <= 16; shift += 8) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 24) return false;
    }
    return true;
}

// Which of the colours a shown colour is; -1 for none.
inline int ColourIndex(uint32_t shown, const std::vector<uint32_t>& colours) {
    for (size_t i = 0; i < colours.size(); ++i) {
        if (NearColour(shown, colours[i])) return int(i);
    }
    return -1;
}

// The shown frames as indexes into the colours, repeats folded.
inline std::vector<int> ColourRuns(const std::vector<uint32_t>& shown,
                                   const std::vector<uint32_t>& colours) {
    std::vector<int> runs;
    for (uint32_t colour : shown) {
        const int index = ColourIndex(colour, colours);
        if (runs.empty() || runs.back() != index) runs.push_back(index);
    }
    return runs;
}

// The running threads of this process.
inline int ThreadCount() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8);
    }
    return -1;
}

// Whether the running threads come back to the count within a second. A joined thread has
// ended for its joiner a moment before the kernel stops counting it, which a busy machine can
// stretch; a thread left behind stays counted.
inline bool ThreadCountReturnsTo(int expected) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (ThreadCount() != expected) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// One playback's surroundings: SDL's events and its disk audio driver writing into the test's
// directory, the movie renderer installed, a recording sound system, the window focused.
class MovieTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_dir.File("audio.raw").c_str(), 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_AUDIO), 0) << SDL_GetError();
        TGraphicsInterface::SetInstance(&m_renderer);
        SetMovieFocusQuery([this] { return m_focused.load(); });
    }
    void TearDown() override {
        SetMovieFocusQuery({});
        TGraphicsInterface::SetInstance(nullptr);
        SDL_Quit();
    }

    // Writes the movie into the test's directory; its path.
    std::string Write(const std::string& name, const MovieWriter::TMovie& movie) {
        std::string error;
        const std::string path = m_dir.File(name);
        EXPECT_TRUE(MovieWriter::Write(path, movie, error)) << error;
        return path;
    }
    static MovieWriter::TMovie ColourMovie(const std::vector<uint32_t>& colours, int frames,
                                           double audioSeconds) {
        MovieWriter::TMovie movie;
        movie.frames = MovieWriter::ColourFrames(colours, frames, 64, 48);
        movie.audioSeconds = audioSeconds;
        return movie;
    }
    bool Play(const std::string& path, bool headersEnciphered = false) {
        return PlayMovie(path, &m_sound, headersEnciphered);
    }
    // The samples the disk audio driver wrote, once the playback closed the device.
    std::vector<int16_t> Samples() const {
        const std::string bytes = m_dir.Read("audio.raw");
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    TTempDirectory m_dir;
    TLogCapture m_log{eLogWarning};
    TMovieRenderer m_renderer;
    TRecordingSoundInterface m_sound;
    std::atomic<bool> m_focused = true;
};
