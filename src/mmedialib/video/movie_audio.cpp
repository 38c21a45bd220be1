#include "mmedialib/video/movie_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/log.h"
#include "base/signal_slot.h"
#include "base/sound_signals.h"
#include "mmedialib/video/movie_decoder.h"
#include "mmedialib/video/movie_state.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

namespace {

// Bytes of decoded sound kept at most between two pieces handed to the device.
constexpr size_t kAudioBufferSize = 288000;
// What the device gets when there is no sound to give.
constexpr size_t kSilenceSize = 1024;
// A device plays sound of these rates as it is; sound of any other rate is resampled to the
// usual rate, so that a track that declares one sample a second plays as sound does.
constexpr int kLowestDeviceRate = 8000;
constexpr int kHighestDeviceRate = 192000;
constexpr int kUsualDeviceRate = 44100;
// The device asks for about this much sound at a time (1024 samples at 44100 a second): it
// waits for the piece it plays when it is closed.
constexpr double kDevicePieceSeconds = 0.025;
constexpr int kFewestDeviceSamples = 256;
// Samples of the buffer kept free for what the resampler holds back and gives out later.
constexpr int kResamplerSlack = 256;

int DeviceRate(int streamRate) {
    if (streamRate >= kLowestDeviceRate && streamRate <= kHighestDeviceRate) return streamRate;
    return kUsualDeviceRate;
}

uint16_t DeviceSamples(int rate) {
    int samples = kFewestDeviceSamples;
    while (samples * 2 <= int(rate * kDevicePieceSeconds)) samples *= 2;
    return uint16_t(samples);
}

double BytesPerSecond(const TMovieAudio& audio) {
    return 2.0 * audio.channels * audio.sampleRate;
}

bool OpenResampler(TMovieAudio& audio) {
    // The copy first frees what the target holds: it must start empty, not as the stack left it.
    AVChannelLayout input{};
    if (av_channel_layout_copy(&input, &audio.codec->ch_layout) < 0) return false;
    if (input.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&input, input.nb_channels);
    }
    AVChannelLayout output{};
    av_channel_layout_default(&output, audio.channels);
    const int result = swr_alloc_set_opts2(&audio.resampler, &output, AV_SAMPLE_FMT_S16,
                                           audio.sampleRate, &input, audio.codec->sample_fmt,
                                           audio.codec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&input);
    return result >= 0 && swr_init(audio.resampler) >= 0;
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
    swr_free(&audio.resampler);
    av_frame_free(&audio.frame);
    avcodec_free_context(&audio.codec);
}

bool IsMuted(TMovieState& state) {
    if (!state.sound) return false;
    TSignalMessage reply;
    state.sound->OnSignal(MakeSoundSignal(eSignalSoundIsMuted), reply);
    return reply.value1 == 1;
}

// Resamples the next part of the decoded frame into the audio buffer; its size in bytes. A
// part is as much as fits into the buffer once resampled: all of a frame at the device's own
// rate, a few samples of a sound of a very low rate.
int ConvertPending(TMovieAudio& audio) {
    const AVFrame* frame = audio.frame;
    const int frameBytes = 2 * audio.channels;
    uint8_t* output = audio.buffer.data();
    const int room = int(audio.buffer.size()) / frameBytes;
    const int64_t inputRate = std::max(1, audio.codec->sample_rate);
    const int64_t perInput = (audio.sampleRate + inputRate - 1) / inputRate;
    const int count = int(std::clamp<int64_t>((room - kResamplerSlack) / perInput, 1,
                                              frame->nb_samples - audio.frameOffset));
    const auto format = AVSampleFormat(frame->format);
    const bool planar = av_sample_fmt_is_planar(format);
    const int step = av_get_bytes_per_sample(format) * (planar ? 1 : frame->ch_layout.nb_channels);
    const int planes = planar ? frame->ch_layout.nb_channels : 1;
    std::vector<const uint8_t*> input(size_t(std::max(planes, 1)));
    for (int plane = 0; plane < planes; ++plane) {
        input[size_t(plane)] = frame->extended_data[plane] + size_t(audio.frameOffset) * size_t(step);
    }
    const int samples = swr_convert(audio.resampler, &output, room, input.data(), count);
    audio.frameOffset += count;
    if (samples < 0 || audio.frameOffset >= frame->nb_samples) {
        audio.framePending = false;
        av_frame_unref(audio.frame);
    }
    return samples < 0 ? 0 : samples * frameBytes;
}

// A frame's time stamp sets the clock; its length moves it on.
void AdvanceClock(TMovieAudio& audio, int64_t timestamp, int bytes) {
    if (timestamp != AV_NOPTS_VALUE) {
        audio.clock = double(timestamp) * av_q2d(audio.stream->time_base);
    }
    audio.clock += double(bytes) / BytesPerSecond(audio);
}

void PublishClock(TMovieAudio& audio) {
    const double unplayed = double(audio.bufferSize - audio.bufferIndex);
    audio.playedClock = audio.clock - unplayed / BytesPerSecond(audio);
}

}  // namespace

bool MovieOpenAudio(TMovieState& state, int streamIndex) {
    TMovieAudio& audio = state.audio;
    audio.stream = state.format->streams[streamIndex];
    audio.streamIndex = streamIndex;
    audio.codec = MovieOpenDecoder(audio.stream);
    audio.frame = av_frame_alloc();
    bool opened = audio.codec && audio.frame;
    if (opened) {
        audio.channels = audio.codec->ch_layout.nb_channels == 1 ? 1 : 2;
        audio.sampleRate = DeviceRate(audio.codec->sample_rate);
        opened = audio.codec->sample_rate > 0 && OpenResampler(audio) && OpenDevice(state);
    }
    if (!opened) {
        FreeDecoder(audio);
        audio.stream = nullptr;
        audio.streamIndex = -1;
        return false;
    }
    audio.buffer.assign(kAudioBufferSize, 0);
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
    std::memset(stream, 0, size_t(length));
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
        PublishClock(audio);
    }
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
        const int received = avcodec_receive_frame(audio.codec, audio.frame);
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
            avcodec_flush_buffers(audio.codec);
            continue;
        }
        // A packet the decoder refuses is dropped; the next one may decode.
        avcodec_send_packet(audio.codec, packet.drain ? nullptr : packet.packet);
        av_packet_free(&packet.packet);
    }
    return -1;
}
