#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "mmedialib/sound/sound_item.h"

class TSoundDecoder;

// A sound on two sources that start, pause and stop together: one plays the left side,
// the other the right, each straight to its output channel. Their two gains make the
// volume and an exact linear balance (the far side fades, the near side stays), for mono
// and stereo sounds alike.
//
// A decoded item holds the whole sound in one buffer per side. A streamed item keeps a
// few chunks queued from its decoder; Feed unqueues the played ones and decodes more, and
// restarts the sources when they ran dry.
class TOpenALSoundItem : public TSoundItem {
public:
    // Frames per streamed chunk, and chunks queued ahead (about 370 ms at 44.1 kHz).
    static constexpr size_t kChunkFrames = 4096;
    static constexpr size_t kQueuedChunks = 4;

    // Null when the library has no sources or buffers left.
    static std::unique_ptr<TOpenALSoundItem> CreateDecoded(const std::vector<int16_t>& stereo,
                                                           int sampleRate, bool seekable);
    // Queues the first chunk at once; null when the stream gives no samples.
    static std::unique_ptr<TOpenALSoundItem> CreateStreamed(
        std::unique_ptr<TSoundDecoder> decoder);
    ~TOpenALSoundItem() override;

    void Play() override;
    void Stop() override;
    void SetPosition(int frame) override;
    void SetRepeat(bool repeat) override;
    bool IsPlaying() const override;
    bool IsSeekable() const override;
    bool HasEnded() const override;
    void Feed() override;

protected:
    void SetStreamVolume(float gain) override;
    void SetStreamPan(float balance) override;

private:
    struct TChunk {
        unsigned left = 0;
        unsigned right = 0;
    };

    TOpenALSoundItem() = default;
    bool CreateSources();
    bool CreateChunks(size_t count);
    int SourceState() const;
    void ApplyGains();
    void UploadSides(const int16_t* stereo, size_t frames, int sampleRate, TChunk& chunk);
    void UnqueuePlayed();
    void UnqueueAll();
    // Decodes into free chunks and queues them, at most count; false when none was queued.
    bool QueueChunks(size_t count);

    unsigned m_sources[2] = {0, 0};
    std::vector<TChunk> m_chunks;
    std::deque<size_t> m_free;
    std::deque<size_t> m_queued;
    std::unique_ptr<TSoundDecoder> m_decoder;
    std::vector<int16_t> m_stereo;
    std::vector<int16_t> m_side;
    int64_t m_frames = 0;
    bool m_seekable = true;
    bool m_repeat = false;
    bool m_started = false;
    bool m_playing = false;
    bool m_exhausted = false;
    float m_gain = 0.0f;
    float m_balance = 0.0f;
};
