#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Writes small movies through libavformat: a solid colour or a picture per frame (or a
// moving pattern over the colour), and a tone. The demo's movies are made with it at build time, and the video
// tests and benchmarks make theirs with it at run time, so no movie file is kept anywhere.
namespace MovieWriter {

struct TFrame {
    uint32_t colour = 0;  // 0xRRGGBB
    int width = 64;
    int height = 48;
    // In place of the colour: the picture's pixels, three bytes (red, green, blue) each, row
    // by row from the top, width x height of them.
    std::shared_ptr<const std::vector<uint8_t>> picture = {};
};

struct TMovie {
    // The container, by libavformat's name for it.
    std::string format = "matroska";
    // The encoder, by libavcodec's name for it ("mpeg4", "mjpeg", "libx264", "ffv1"); no
    // frames, no video stream.
    std::string videoCodec = "mpeg4";
    // The time stamp of the first picture and the first sample: films cut from a longer one,
    // and transport streams, do not start at 0.
    double startSeconds = 0;
    int framesPerSecond = 10;
    std::vector<TFrame> frames;
    // A moving pattern over each frame's colour, so that pictures differ from each other
    // as a film's do.
    bool pattern = false;
    // The shape of a pixel, its width over its height, as the pictures and the container
    // give it; 0:0 leaves it unsaid (square).
    int pixelAspectNum = 0;
    int pixelAspectDen = 0;
    // A sine tone of this length, the same in every channel; 0, no audio stream.
    double audioSeconds = 0;
    // The sound's encoder, by libavcodec's name for it ("pcm_s16le", "aac", "mp2").
    std::string audioCodec = "pcm_s16le";
    int toneHz = 440;
    int sampleRate = 44100;
    int channels = 1;
    int amplitude = 12000;
};

// Frames of one colour each, the colours in turn for equal parts of the frames.
std::vector<TFrame> ColourFrames(const std::vector<uint32_t>& colours, int count, int width,
                                 int height);
// The count of frames, the given ones in turn for equal parts of them.
std::vector<TFrame> FramesInTurn(const std::vector<TFrame>& shown, int count);

// False with the reason in error.
bool Write(const std::string& path, const TMovie& movie, std::string& error);

}  // namespace MovieWriter
