#pragma once

#include <memory>
#include <vector>

#include <sndfile.h>

#include "mmedialib/sound_openal/sound_decoder.h"

// WAV, FLAC, Ogg Vorbis, MP3 and the other formats of the sample file library, recognised
// by their content. Of more than two channels the front left and front right are heard, in
// the channel order of the file's format.
class TSndFileDecoder : public TSoundDecoder {
public:
    // Takes the source only when the file opens as a sound it can play.
    static std::unique_ptr<TSndFileDecoder> Open(std::unique_ptr<TSoundSource>& source);
    ~TSndFileDecoder() override;

    int GetSampleRate() const override { return m_info.samplerate; }
    bool IsSeekable() const override { return m_info.seekable != 0; }
    // The sound's length as the file states it.
    int64_t GetFrames() const { return m_info.frames; }
    size_t Read(int16_t* stereo, size_t frames) override;
    bool Seek(int64_t frame) override;

private:
    TSndFileDecoder(std::unique_ptr<TSoundSource> source, SNDFILE* file, const SF_INFO& info);

    // Up to frames frames of all channels into m_samples.
    size_t ReadAllChannels(size_t frames);

    std::unique_ptr<TSoundSource> m_source;
    SNDFILE* m_file;
    SF_INFO m_info;
    // Floating-point samples are read as they are stored and scaled here: the library would
    // read them as integers without scaling, or scaled to the file's own peak.
    bool m_floatingPoint = false;
    // The channel heard on the right; the first is heard on the left.
    size_t m_right = 0;
    std::vector<int16_t> m_samples;
    std::vector<float> m_floats;
};
