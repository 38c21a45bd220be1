#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "mmedialib/sound/sound_base.h"

class TOpenALOutput;

// The sound system on OpenAL: sound files and container entries decoded by the sample file
// reader or the module player. Kept sounds are decoded whole; the others stream, fed by a
// thread of their own so that they play on while the main thread is busy (loading screen,
// scene transitions). The feeder takes only the sound lock and then the library's, as the
// main thread does, and the library never calls back into the sound system.
class TSoundOpenAL : public TSoundBase {
public:
    // Kept sounds longer than this stream instead (about 3 minutes at 44.1 kHz).
    static constexpr size_t kMaxDecodedFrames = size_t(1) << 23;

    // The system's default device.
    TSoundOpenAL();
    // The given output; without one, the system is silent. A loopback output is fed
    // by Render instead of the feeder thread.
    explicit TSoundOpenAL(std::unique_ptr<TOpenALOutput> output);
    ~TSoundOpenAL() override;

    // Loopback output only: mixes the next frames into interleaved stereo, feeding the
    // streams between blocks as the feeder would.
    void Render(int16_t* stereo, int frames);
    TOpenALOutput* GetOutput() { return m_output.get(); }

protected:
    bool HasDevice() const override { return m_output != nullptr; }
    std::unique_ptr<TSoundItem> OpenItem(const std::string& path, bool keep) override;

private:
    void FeedStreams();
    void RunFeeder();

    std::unique_ptr<TOpenALOutput> m_output;
    std::thread m_feeder;
    std::mutex m_feederLock;
    std::condition_variable m_feederWake;
    bool m_feederQuit = false;
};
