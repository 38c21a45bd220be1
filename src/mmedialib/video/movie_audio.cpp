#include "mmedialib/video/movie_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "base/log.h"
#include "base/signal_slot.h"
#include "base/sound_signals.h"
#include "mmedialib/video/movie_clock.h"
#include "mmedialib/video/movie_decoder.h"
#include "mmedialib/video/movie_library.h"
#include "mmedialib/video/movie_state.h"

namespace {

// What the device gets when there is no sound to give.
constexpr size_t kSilenceSize = 1024;
// The device asks for about this much sound at a time (1024 samples at 44100 a second): it
// waits for the piece it plays when it is closed.
constexpr double kDevicePieceSeconds = 0.025;
constexpr int kFewestDeviceSamples = 256;

uint16_t DeviceSamples(int rate) {
    int samples = kFewestDeviceSamples;
    while (samples * 2 <= int(rate * kDevicePieceSeconds)) samples *= 2;
    return uint16_t(samples);
}

double BytesPerSecond(const TMovieAudio& audio) {
    return 2.0 * audio.channels * audio.sampleRate;
}

bool OpenDevice(TMovieState& state) {
    TMovieAudio& audio = state.audio;
    SDL_AudioSpec wanted{};
    wanted.freq = audio.sampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = uint8_t(audio.channels);
    wanted.silence = 0;
    wanted.samples = DeviceSamples(audio.sampleRate);
    wanted.callback = &MovieAudioCallback;
    wanted.userdata = &state;
    SDL_AudioSpec obtained{};
    audio.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (audio.device == 0) {
        LogError("SDL_OpenAudio: %s", SDL_GetError());
        return false;
    }
    return true;
}

// The stream stays known after the close: other threads still ask whether the movie has
// sound until they are joined.
void FreeDecoder(TMovieAudio& audio) {
    Av().av_frame_free(&audio.frame);
    Av().avcodec_free_context(&audio.codec);
}

bool IsMuted(TMovieState& state) {
    if (!state.sound) return false;
    TSignalMessage reply;
    state.sound->OnSignal(MakeSoundSignal(eSignalSoundIsMuted), reply);
    return reply.value1 == 1;
}

// Resamples the next part of the decoded frame into the audio buffer; its size in bytes.
int ConvertPending(TMovieAudio& audio) {
    const int bytes = audio.resampler.ConvertPart(audio.frame, audio.frameOffset,
                                                  audio.buffer.data(), int(audio.buffer.size()));
    if (audio.frameOffset >= audio.frame->nb_samples) {
        audio.framePending = false;
        Av().av_frame_unref(audio.frame);
    }
    return std::max(bytes, 0);
}

// A frame's time stamp sets the clock; its length moves it on.
void AdvanceClock(TMovieAudio& audio, int64_t timestamp, int bytes) {
    if (timestamp != AV_NOPTS_VALUE) {
        audio.clock = double(timestamp) * av_q2d(audio.stream->time_base);
    }
    audio.clock += double(bytes) / BytesPerSecond(audio);
}

// The piece of `length` bytes just handed to the device ends where the decoded sound not yet
// handed over begins.
void PublishClock(TMovieAudio& audio, double handedAt, int length) {
    const double unplayed = double(audio.bufferSize - audio.bufferIndex);
    const double end = audio.clock - unplayed / BytesPerSecond(audio);
    const double seconds = double(length) / BytesPerSecond(audio);
    std::lock_guard lock(audio.playedMutex);
    audio.played = {end - seconds, handedAt, seconds};
}

}  // namespace

bool MovieOpenAudio(TMovieState& state, int streamIndex) {
    TMovieAudio& audio = state.audio;
    audio.stream = state.format->streams[streamIndex];
    audio.streamIndex = streamIndex;
    audio.codec = MovieOpenDecoder(audio.stream);
    audio.frame = Av().av_frame_alloc();
    bool opened = audio.codec && audio.frame;
    if (opened) {
        audio.channels = TMovieResampler::OutputChannels(audio.codec->ch_layout.nb_channels);
        audio.sampleRate = TMovieResampler::OutputRate(audio.codec->sample_rate);
        audio.resampler.SetOutput(audio.channels, audio.sampleRate);
        opened = audio.codec->sample_rate > 0 && OpenDevice(state);
    }
    if (!opened) {
        FreeDecoder(audio);
        audio.stream = nullptr;
        audio.streamIndex = -1;
        return false;
    }
    audio.buffer.assign(kMovieAudioBufferSize, 0);
    if (audio.stream->start_time != AV_NOPTS_VALUE) {
        audio.clock = double(audio.stream->start_time) * av_q2d(audio.stream->time_base);
    }
    audio.stream->discard = AVDISCARD_DEFAULT;
    audio.queue.Init();
    SDL_PauseAudioDevice(audio.device, 0);
    return true;
}

void MovieCloseAudio(TMovieState& state) {
    TMovieAudio& audio = state.audio;
    if (!audio.codec) return;
    audio.queue.Abort();
    SDL_CloseAudioDevice(audio.device);
    audio.device = 0;
    audio.queue.Flush();
    FreeDecoder(audio);
}

void MovieAudioCallback(void* userdata, unsigned char* stream, int length) {
    TMovieState& state = *static_cast<TMovieState*>(userdata);
    TMovieAudio& audio = state.audio;
    const double handedAt = MovieNow();
    const int pieceLength = length;
    std::memset(stream, 0, size_t(length));
    if (!audio.started) return;
    while (length > 0) {
        if (audio.bufferIndex >= audio.bufferSize) {
            const int size = MovieDecodeAudioFrame(state);
            audio.silent = size < 0;
            if (size < 0) {
                audio.bufferSize = kSilenceSize;
                std::memset(audio.buffer.data(), 0, kSilenceSize);
            } else {
                audio.bufferSize = size_t(size);
            }
            audio.bufferIndex = 0;
        }
        const size_t piece = std::min(audio.bufferSize - audio.bufferIndex, size_t(length));
        const int volume = IsMuted(state) ? 0 : audio.mixVolume;
        SDL_MixAudioFormat(stream, audio.buffer.data() + audio.bufferIndex, AUDIO_S16SYS,
                           uint32_t(piece), volume);
        stream += piece;
        length -= int(piece);
        audio.bufferIndex += piece;
    }
    PublishClock(audio, handedAt, pieceLength);
}

int MovieDecodeAudioFrame(TMovieState& state) {
    TMovieAudio& audio = state.audio;
    while (!audio.finished) {
        if (audio.framePending) {
            const int64_t timestamp =
                audio.frameOffset == 0 ? audio.frame->best_effort_timestamp : AV_NOPTS_VALUE;
            const int bytes = ConvertPending(audio);
            if (bytes <= 0) continue;
            AdvanceClock(audio, timestamp, bytes);
            return bytes;
        }
        const int received = Av().avcodec_receive_frame(audio.codec, audio.frame);
        if (received == 0) {
            audio.framePending = true;
            audio.frameOffset = 0;
            continue;
        }
        if (received == AVERROR_EOF) {
            audio.finished = true;
            break;
        }
        // Without a packet now the device gets silence: the sound may have ended before the
        // pictures, whose packets come on alone until the end of the file.
        TMoviePacket packet;
        if (audio.queue.Get(packet, false) <= 0) return -1;
        if (packet.flush) {
            Av().avcodec_flush_buffers(audio.codec);
            continue;
        }
        // A packet the decoder refuses is dropped; the next one may decode.
        Av().avcodec_send_packet(audio.codec, packet.drain ? nullptr : packet.packet);
        Av().av_packet_free(&packet.packet);
    }
    return -1;
}
