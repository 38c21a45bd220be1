#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "mmedialib/sound_openal/audio_format.h"

class TSoundSource;

// A sound file turned into samples: interleaved stereo 16-bit frames at the file's rate
// (mono is given to both sides; of more channels the front left and right are taken).
class TSoundDecoder {
public:
    virtual ~TSoundDecoder() = default;

    virtual int GetSampleRate() const = 0;
    virtual bool IsSeekable() const = 0;
    // Up to frames frames; 0 at the end or when the data breaks off.
    virtual size_t Read(int16_t* stereo, size_t frames) = 0;
    // Moves to a sample frame; false when the stream cannot.
    virtual bool Seek(int64_t frame) = 0;
};

// Sample rates a decoder may report; anything else is refused as broken.
inline constexpr int kMinSampleRate = 1;
inline constexpr int kMaxSampleRate = 768000;

// Tracker formats go to the module player; an Ogg file of several links to the reader of
// chained files; the others to the sample file reader, and an autodetected file that it does
// not know to the module player after it.
std::unique_ptr<TSoundDecoder> OpenSoundDecoder(std::unique_ptr<TSoundSource> source,
                                                TAudioFormat format);

// Decodes the rest of the stream into stereo (replacing its content). False when the sound
// is longer than maxFrames; stereo then holds the first maxFrames.
bool DecodeWhole(TSoundDecoder& decoder, size_t maxFrames, std::vector<int16_t>& stereo);
