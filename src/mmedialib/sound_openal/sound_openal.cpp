#include "mmedialib/sound_openal/sound_openal.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "base/log.h"
#include "base/thread_start.h"
#include "mmedialib/sound_openal/openal_output.h"
#include "mmedialib/sound_openal/openal_sound_item.h"
#include "mmedialib/sound_openal/sound_decoder.h"
#include "mmedialib/sound_openal/sound_source.h"

namespace {

// How often the feeder tops the streams up: far below what a stream holds queued.
constexpr auto kFeedInterval = std::chrono::milliseconds(10);

// Render feeds at least this often, in frames.
constexpr int kRenderBlock = 1024;

std::unique_ptr<TSoundDecoder> OpenDecoder(const std::string& path) {
    std::unique_ptr<TSoundSource> source = OpenSoundSource(path);
    if (!source) return nullptr;
    return OpenSoundDecoder(std::move(source), GetAudioFormat(path));
}

}  // namespace

TSoundOpenAL::TSoundOpenAL() : TSoundOpenAL(TOpenALOutput::OpenDevice(nullptr)) {}

TSoundOpenAL::TSoundOpenAL(std::unique_ptr<TOpenALOutput> output)
    : m_output(std::move(output)) {
    if (!m_output) {
        LogError("Unable to open Sound Device!");
        return;
    }
    // Prepared as every thread of the player, with the signal stack a crash report needs.
    if (!m_output->IsLoopback()) m_feeder = ThreadStart::StartThread([this] { RunFeeder(); });
}

TSoundOpenAL::~TSoundOpenAL() {
    if (m_feeder.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_feederLock);
            m_feederQuit = true;
        }
        m_feederWake.notify_one();
        m_feeder.join();
    }
    // The items' sources and buffers go before the device.
    ReleaseAll();
}

std::unique_ptr<TSoundItem> TSoundOpenAL::OpenItem(const std::string& path, bool keep) {
    std::unique_ptr<TSoundDecoder> decoder = OpenDecoder(path);
    if (!decoder) return nullptr;
    if (keep) {
        std::vector<int16_t> stereo;
        if (DecodeWhole(*decoder, kMaxDecodedFrames, stereo)) {
            return TOpenALSoundItem::CreateDecoded(stereo, decoder->GetSampleRate(),
                                                   decoder->IsSeekable());
        }
        // Too long to hold decoded: it streams from its start like any other sound.
        decoder = OpenDecoder(path);
        if (!decoder) return nullptr;
    }
    return TOpenALSoundItem::CreateStreamed(std::move(decoder));
}

void TSoundOpenAL::FeedStreams() {
    ForEachItem([](TSoundItem& item) { item.Feed(); });
}

void TSoundOpenAL::RunFeeder() {
    std::unique_lock<std::mutex> lock(m_feederLock);
    while (!m_feederQuit) {
        lock.unlock();
        FeedStreams();
        lock.lock();
        m_feederWake.wait_for(lock, kFeedInterval, [this] { return m_feederQuit; });
    }
}

void TSoundOpenAL::Render(int16_t* stereo, int frames) {
    if (!m_output || !m_output->IsLoopback()) return;
    while (frames > 0) {
        int block = std::min(frames, kRenderBlock);
        // Fed after the block, as the feeder would meanwhile: a new stream's first chunk
        // is heard at once.
        m_output->Render(stereo, block);
        FeedStreams();
        stereo += block * 2;
        frames -= block;
    }
}
