/*
 * Sets up an OpenAL device with a context and tears both down again. OpenDevice and OpenLoopback
 * differ only in how they get the device and its attributes; both end in Start, which makes the
 * context current. The object then owns the pair until its destructor, and Render pulls the mix
 * from a loopback device.
 */
#include "mmedialib/sound_openal/openal_output.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

TOpenALOutput::TOpenALOutput(ALCdevice* device, ALCcontext* context, bool loopback)
    : m_device(device), m_context(context), m_loopback(loopback) {}

// Takes over the device: on failure it is closed here, so callers must not close it again.
std::unique_ptr<TOpenALOutput> TOpenALOutput::Start(ALCdevice* device, const int* attributes,
                                                    bool loopback) {
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // Sounds are placed by balance alone, never by distance.
    alDistanceModel(AL_NONE);
    return std::unique_ptr<TOpenALOutput>(new TOpenALOutput(device, context, loopback));
}

std::unique_ptr<TOpenALOutput> TOpenALOutput::OpenDevice(const char* name) {
    return Start(alcOpenDevice(name), nullptr, false);
}

std::unique_ptr<TOpenALOutput> TOpenALOutput::OpenLoopback(int sampleRate) {
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device) return nullptr;
    // The format must be checked before the context is created, since the attributes below demand
    // exactly this one.
    if (!alcIsRenderFormatSupportedSOFT(device, sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
        alcCloseDevice(device);
        return nullptr;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,     ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,            sampleRate,
                                 0};
    return Start(device, attributes, true);
}

TOpenALOutput::~TOpenALOutput() {
    // A context must not be current when it is destroyed, but another one that has become current
    // since is left alone.
    if (alcGetCurrentContext() == m_context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_context);
    alcCloseDevice(m_device);
}

int TOpenALOutput::GetSampleRate() const {
    ALCint rate = 0;
    alcGetIntegerv(m_device, ALC_FREQUENCY, 1, &rate);
    return rate;
}

int TOpenALOutput::GetPeriodFrames() const {
    ALCint refresh = 0;
    alcGetIntegerv(m_device, ALC_REFRESH, 1, &refresh);
    // The refresh rate counts mixes per second, so 48000 Hz at 50 mixes gives 960 frames. A device
    // that reports no rate gives 0.
    return refresh > 0 ? GetSampleRate() / refresh : 0;
}

void TOpenALOutput::Render(int16_t* stereo, int frames) {
    if (m_loopback && frames > 0) alcRenderSamplesSOFT(m_device, stereo, frames);
}
