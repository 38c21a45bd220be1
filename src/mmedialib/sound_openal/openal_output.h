#pragma once

#include <cstdint>
#include <memory>

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

// The audio device with its one context, made current for the whole process. A loopback
// device plays nowhere: its mix is rendered on request, which makes it exact and
// independent of time (tests, benchmarks).
class TOpenALOutput {
public:
    // The named device, or the system's default for null; null when it cannot be opened.
    static std::unique_ptr<TOpenALOutput> OpenDevice(const char* name);
    // A loopback device mixing 16-bit stereo at the rate; null when it cannot be opened.
    static std::unique_ptr<TOpenALOutput> OpenLoopback(int sampleRate);
    ~TOpenALOutput();
    TOpenALOutput(const TOpenALOutput&) = delete;
    TOpenALOutput& operator=(const TOpenALOutput&) = delete;

    bool IsLoopback() const { return m_loopback; }
    int GetSampleRate() const;
    // The frames the device mixes at a time.
    int GetPeriodFrames() const;
    // Loopback only: mixes the next frames into interleaved stereo.
    void Render(int16_t* stereo, int frames);

private:
    TOpenALOutput(ALCdevice* device, ALCcontext* context, bool loopback);
    static std::unique_ptr<TOpenALOutput> Start(ALCdevice* device, const int* attributes,
                                                bool loopback);

    ALCdevice* m_device;
    ALCcontext* m_context;
    bool m_loopback;
};
