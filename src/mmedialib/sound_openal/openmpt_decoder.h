#pragma once

#include <memory>

#include "mmedialib/sound_openal/sound_decoder.h"

struct openmpt_module;

// Tracker modules (MOD, XM, S3M, IT and the others the module player knows), rendered at
// one fixed rate and played once; repeats are the sound system's.
class TOpenMptDecoder : public TSoundDecoder {
public:
    static constexpr int kSampleRate = 44100;

    // Takes the source only when it loads as a module.
    static std::unique_ptr<TSoundDecoder> Open(std::unique_ptr<TSoundSource>& source);
    ~TOpenMptDecoder() override;

    int GetSampleRate() const override { return kSampleRate; }
    bool IsSeekable() const override { return true; }
    size_t Read(int16_t* stereo, size_t frames) override;
    bool Seek(int64_t frame) override;

private:
    TOpenMptDecoder(std::unique_ptr<TSoundSource> source, openmpt_module* module);

    std::unique_ptr<TSoundSource> m_source;
    openmpt_module* m_module;
};
