/*
 * Plays one stereo sound through two OpenAL sources, one for each side, so that balance is just
 * two gains. A decoded item holds the whole sound in one pair of buffers; a streamed one cycles a
 * few pairs between m_free and m_queued, refilled from the decoder by Feed. Both sources must be
 * started, halted, moved and refilled together, or the sides drift apart. A null m_decoder is what
 * marks an item as decoded throughout.
 */
#include "mmedialib/sound_openal/openal_sound_item.h"

#include <algorithm>

#include <AL/al.h>
#include <AL/alext.h>

#include "mmedialib/sound_openal/sound_decoder.h"

std::unique_ptr<TOpenALSoundItem> TOpenALSoundItem::CreateDecoded(
    const std::vector<int16_t>& stereo, int sampleRate, bool seekable) {
    std::unique_ptr<TOpenALSoundItem> item(new TOpenALSoundItem);
    // At least one whole frame is needed; SetPosition relies on it when it limits the offset to
    // m_frames - 1. On an early return the destructor frees whatever was already created.
    if (stereo.size() < 2 || !item->CreateSources() || !item->CreateChunks(1)) return nullptr;
    item->m_frames = int64_t(stereo.size() / 2);
    item->m_seekable = seekable;
    TChunk& chunk = item->m_chunks[0];
    item->UploadSides(stereo.data(), stereo.size() / 2, sampleRate, chunk);
    item->m_side = {};
    alSourcei(item->m_sources[0], AL_BUFFER, ALint(chunk.left));
    alSourcei(item->m_sources[1], AL_BUFFER, ALint(chunk.right));
    if (alGetError() != AL_NO_ERROR) return nullptr;
    return item;
}

std::unique_ptr<TOpenALSoundItem> TOpenALSoundItem::CreateStreamed(
    std::unique_ptr<TSoundDecoder> decoder) {
    std::unique_ptr<TOpenALSoundItem> item(new TOpenALSoundItem);
    item->m_decoder = std::move(decoder);
    if (!item->CreateSources() || !item->CreateChunks(kQueuedChunks)) return nullptr;
    // One chunk is enough to start; the feeder queues the rest.
    if (!item->QueueChunks(1) || alGetError() != AL_NO_ERROR) return nullptr;
    return item;
}

TOpenALSoundItem::~TOpenALSoundItem() {
    // The sources go before the buffers, because OpenAL refuses to delete a buffer that is still
    // attached to a source.
    if (m_sources[0] != 0) {
        alSourceStopv(2, m_sources);
        alSourcei(m_sources[0], AL_BUFFER, 0);
        alSourcei(m_sources[1], AL_BUFFER, 0);
        alDeleteSources(2, m_sources);
    }
    for (TChunk& chunk : m_chunks) {
        alDeleteBuffers(1, &chunk.left);
        alDeleteBuffers(1, &chunk.right);
    }
}

bool TOpenALSoundItem::CreateSources() {
    // Clears an error left by earlier calls, which the check below would otherwise take for its
    // own.
    alGetError();
    ALuint sources[2] = {0, 0};
    alGenSources(2, sources);
    if (alGetError() != AL_NO_ERROR) return false;
    for (int i = 0; i < 2; ++i) {
        m_sources[i] = sources[i];
        alSourcei(sources[i], AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
        alSourcei(sources[i], AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(sources[i], AL_ROLLOFF_FACTOR, 0.0f);
        alSource3f(sources[i], AL_POSITION, 0.0f, 0.0f, 0.0f);
        // Silent until SetStreamVolume sets a gain, so nothing sounds at full volume by accident.
        alSourcef(sources[i], AL_GAIN, 0.0f);
    }
    return alGetError() == AL_NO_ERROR;
}

bool TOpenALSoundItem::CreateChunks(size_t count) {
    for (size_t i = 0; i < count; ++i) {
        ALuint buffers[2] = {0, 0};
        alGenBuffers(2, buffers);
        if (alGetError() != AL_NO_ERROR) return false;
        m_chunks.push_back({buffers[0], buffers[1]});
        m_free.push_back(m_chunks.size() - 1);
    }
    return true;
}

int TOpenALSoundItem::SourceState() const {
    ALint state = AL_INITIAL;
    alGetSourcei(m_sources[0], AL_SOURCE_STATE, &state);
    return state;
}

// Each side carries its own samples and silence on the other channel, so that a source's
// gain is that side's volume.
void TOpenALSoundItem::UploadSides(const int16_t* stereo, size_t frames, int sampleRate,
                                   TChunk& chunk) {
    // The one scratch buffer serves both sides, as alBufferData copies the samples. A frame (100,
    // 200) is uploaded as (100, 0) on the left and (0, 200) on the right. Each frame takes 4
    // bytes.
    m_side.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        m_side[i * 2] = stereo[i * 2];
        m_side[i * 2 + 1] = 0;
    }
    alBufferData(chunk.left, AL_FORMAT_STEREO16, m_side.data(), ALsizei(frames * 4), sampleRate);
    for (size_t i = 0; i < frames; ++i) {
        m_side[i * 2] = 0;
        m_side[i * 2 + 1] = stereo[i * 2 + 1];
    }
    alBufferData(chunk.right, AL_FORMAT_STEREO16, m_side.data(), ALsizei(frames * 4), sampleRate);
}

bool TOpenALSoundItem::QueueChunks(size_t count) {
    size_t queued = 0;
    m_stereo.resize(kChunkFrames * 2);
    while (queued < count && !m_free.empty() && !m_exhausted) {
        size_t got = m_decoder->Read(m_stereo.data(), kChunkFrames);
        // A repeating stream rewinds at its end and reads once more. If that also gives nothing
        // the stream counts as exhausted, so an empty sound cannot loop here forever.
        if (got == 0 && m_repeat && m_decoder->Seek(0)) {
            got = m_decoder->Read(m_stereo.data(), kChunkFrames);
        }
        if (got == 0) {
            m_exhausted = true;
            break;
        }
        size_t index = m_free.front();
        m_free.pop_front();
        UploadSides(m_stereo.data(), got, m_decoder->GetSampleRate(), m_chunks[index]);
        alSourceQueueBuffers(m_sources[0], 1, &m_chunks[index].left);
        alSourceQueueBuffers(m_sources[1], 1, &m_chunks[index].right);
        m_queued.push_back(index);
        ++queued;
    }
    return queued > 0;
}

void TOpenALSoundItem::UnqueuePlayed() {
    ALint left = 0, right = 0;
    alGetSourcei(m_sources[0], AL_BUFFERS_PROCESSED, &left);
    alGetSourcei(m_sources[1], AL_BUFFERS_PROCESSED, &right);
    // A chunk is free only when both sides have finished with it: with 3 buffers processed on the
    // left and 2 on the right, two chunks are taken back and the third waits. Chunks leave in the
    // order they were queued, so the front of m_queued matches the buffers unqueued.
    for (ALint i = 0; i < std::min(left, right) && !m_queued.empty(); ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_sources[0], 1, &buffer);
        alSourceUnqueueBuffers(m_sources[1], 1, &buffer);
        m_free.push_back(m_queued.front());
        m_queued.pop_front();
    }
}

void TOpenALSoundItem::UnqueueAll() {
    // The sources must be stopped before their queues can be detached. The rewind then takes them
    // out of AL_STOPPED, which HasEnded and Feed would read as a stream that had run out.
    alSourceStopv(2, m_sources);
    alSourcei(m_sources[0], AL_BUFFER, 0);
    alSourcei(m_sources[1], AL_BUFFER, 0);
    alSourceRewindv(2, m_sources);
    m_free.insert(m_free.end(), m_queued.begin(), m_queued.end());
    m_queued.clear();
}

void TOpenALSoundItem::Feed() {
    if (!m_decoder) return;
    // Played chunks are removed first, both to have room for new data and because a restarted
    // source begins at the front of its queue and would repeat them.
    UnqueuePlayed();
    QueueChunks(m_free.size());
    // The sources stop when they run dry; what was queued since plays on.
    if (m_playing && SourceState() == AL_STOPPED && !m_queued.empty()) {
        alSourcePlayv(2, m_sources);
    }
}

void TOpenALSoundItem::Play() {
    m_started = true;
    m_playing = true;
    // Starting a source that already plays would send it back to its beginning, hence the test.
    // The left source's state stands for both.
    if (SourceState() != AL_PLAYING) alSourcePlayv(2, m_sources);
}

void TOpenALSoundItem::Stop() {
    // With m_playing cleared, Feed may still fill the queue but does not restart the sources, and
    // HasEnded stays false.
    m_playing = false;
    if (SourceState() == AL_PLAYING) alSourcePausev(2, m_sources);
}

void TOpenALSoundItem::SetPosition(int frame) {
    frame = std::max(frame, 0);
    if (!m_decoder) {
        // OpenAL rejects an offset past the buffer, so a later frame is moved to the last one:
        // frame 5000 of 1000 becomes 999.
        ALint offset = ALint(std::min<int64_t>(frame, m_frames - 1));
        bool playing = SourceState() == AL_PLAYING;
        // Both sides move while halted, so they stay together.
        if (playing) alSourcePausev(2, m_sources);
        alSourcei(m_sources[0], AL_SAMPLE_OFFSET, offset);
        alSourcei(m_sources[1], AL_SAMPLE_OFFSET, offset);
        if (playing) alSourcePlayv(2, m_sources);
        return;
    }
    // A stream that never played is queued from its start already.
    if (!m_started && frame == 0) return;
    bool playing = SourceState() == AL_PLAYING;
    UnqueueAll();
    // A failed seek marks the stream exhausted, so QueueChunks adds nothing from a wrong position.
    m_exhausted = !m_decoder->Seek(frame);
    QueueChunks(m_free.size());
    if (playing && m_playing) alSourcePlayv(2, m_sources);
}

void TOpenALSoundItem::SetRepeat(bool repeat) {
    m_repeat = repeat;
    // Only a decoded item loops in OpenAL itself. On a stream that would repeat the queued chunks
    // instead of the sound, so QueueChunks rewinds the decoder.
    if (!m_decoder) {
        alSourcei(m_sources[0], AL_LOOPING, repeat ? AL_TRUE : AL_FALSE);
        alSourcei(m_sources[1], AL_LOOPING, repeat ? AL_TRUE : AL_FALSE);
    }
}

bool TOpenALSoundItem::HasEnded() const {
    if (!m_started || !m_playing || SourceState() != AL_STOPPED) return false;
    // A stopped stream may only have run dry between two feeds, so it has ended only once the
    // decoder has no more to give.
    return !m_decoder || m_exhausted;
}

bool TOpenALSoundItem::IsPlaying() const { return m_started && m_playing && !HasEnded(); }

bool TOpenALSoundItem::IsSeekable() const {
    return m_decoder ? m_decoder->IsSeekable() : m_seekable;
}

void TOpenALSoundItem::SetStreamVolume(float gain) {
    m_gain = gain;
    ApplyGains();
}

void TOpenALSoundItem::SetStreamPan(float balance) {
    m_balance = balance;
    ApplyGains();
}

void TOpenALSoundItem::ApplyGains() {
    // Balance lowers the far side and never raises the near one: gain 0.8 at balance 0.25 gives
    // 0.6 on the left and 0.8 on the right.
    float left = m_balance > 0.0f ? m_gain * (1.0f - m_balance) : m_gain;
    float right = m_balance < 0.0f ? m_gain * (1.0f + m_balance) : m_gain;
    alSourcef(m_sources[0], AL_GAIN, left);
    alSourcef(m_sources[1], AL_GAIN, right);
}
