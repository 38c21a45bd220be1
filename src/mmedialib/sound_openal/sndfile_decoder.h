#pragma once

#include <memory>
#include <vector>

#include <sndfile.h>

#include "mmedialib/sound_openal/sound_decoder.h"

// WAV, FLAC, Ogg Vorbis, MP3 and the other formats of the sample file library, recognised
// by their content.
class TSndFileDecoder : public TSoundDecoder {
public:
    // Takes the source only when the file opens as a sound it can play.
    static std::unique_ptr<TSoundDecoder> Open(std::unique_ptr<TSoundSource>& source);
    ~TSndFileDecoder() override;

    int GetSampleRate() const override { return m_info.samplerate; }
    bool IsSeekable() const override { return m_info.seekable != 0; }
    size_t Read(int16_t* stereo, size_t frames) override;
    bool Seek(int64_t frame) override;

private:
    TSndFileDecoder(std::unique_ptr<TSoundSource> source, SNDFILE* file, const SF_INFO& info);

    std::unique_ptr<TSoundSource> m_source;
    SNDFILE* m_file;
    SF_INFO m_info;
    std::vector<int16_t> m_samples;
};
