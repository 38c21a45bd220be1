// Movie files as the video player reads them: through its own source and reader callbacks,
// from a plain file or from an entry of a game file (the first byte chooses), with the
// player's limits and decoder settings, every picture converted as it is for the screen and
// the sound converted as it is for the audio device, in the parts the player's buffer takes;
// a bounded number of packets, so that one input stays quick.

#include <memory>
#include <string>
#include <vector>

#include "mmedialib/video/movie_audio.h"
#include "mmedialib/video/movie_converter.h"
#include "mmedialib/video/movie_decoder.h"
#include "mmedialib/video/movie_library.h"
#include "mmedialib/video/movie_resampler.h"
#include "mmedialib/video/movie_source.h"
#include "model/files/composed_file.h"
#include "model/files/container_registry.h"
#include "model/files/key_strings.h"
#include "model/files/virtual_path.h"
#include "support/fuzz_support.h"

namespace {

constexpr int kMaxPackets = 64;
// Pictures up to this size, so that one input stays inside the fuzzer's memory limit.
constexpr int kMaxPictureSize = 2048;

struct TDecoder {
    int streamIndex = -1;
    AVCodecContext* codec = nullptr;
    ~TDecoder() { Av().avcodec_free_context(&codec); }
};

// The path the player would be given for the bytes: the file, or its entry in a game file.
bool MoviePath(bool fromContainer, const uint8_t* data, size_t size, std::string& outPath) {
    const std::string file = Fuzz::WriteFile("movie.mkv", data, size);
    outPath = file;
    if (!fromContainer) return true;
    TComposedFile container;
    container.Setup(-1, eContainerMain, true);
    const std::string game = Fuzz::Directory() + "/game.qvg";
    return container.AddFile(file, 0, false, outPath) &&
           container.Write(game, kGameKeyString) &&
           Containers().InitMainContainer(game, kGameKeyString);
}

void OpenDecoder(AVFormatContext* format, AVMediaType type, TDecoder& decoder) {
    decoder.streamIndex = Av().av_find_best_stream(format, type, -1, -1, nullptr, 0);
    if (decoder.streamIndex < 0) return;
    decoder.codec = MovieOpenDecoder(format->streams[decoder.streamIndex],
                                     int64_t(kMaxPictureSize) * kMaxPictureSize);
}

// What the player makes of the decoded pictures and sound.
struct TConverters {
    TMovieConverter pictures;
    TMovieResampler sound;
    std::vector<uint8_t> soundBuffer = std::vector<uint8_t>(kMovieAudioBufferSize);
};

void ConvertPicture(const AVFrame* frame, TConverters& converters) {
    Fuzz::Check(int64_t(frame->width) * frame->height <= int64_t(kMaxPictureSize) * kMaxPictureSize,
                "the decoder keeps to the picture limit");
    if (frame->width <= kMaxPictureSize && frame->height <= kMaxPictureSize) {
        std::vector<uint8_t> rgb(size_t(frame->width) * size_t(frame->height) * 3);
        converters.pictures.Convert(frame, rgb.data());
    }
}

void ConvertSound(const AVFrame* frame, TConverters& converters) {
    std::vector<uint8_t>& buffer = converters.soundBuffer;
    for (int offset = 0; offset < frame->nb_samples;) {
        converters.sound.ConvertPart(frame, offset, buffer.data(), int(buffer.size()));
    }
}

void ReceiveFrames(TDecoder& decoder, AVFrame* frame, TConverters& converters) {
    while (Av().avcodec_receive_frame(decoder.codec, frame) == 0) {
        if (decoder.codec->codec_type == AVMEDIA_TYPE_VIDEO) {
            ConvertPicture(frame, converters);
        } else {
            ConvertSound(frame, converters);
        }
        Av().av_frame_unref(frame);
    }
}

void Decode(AVFormatContext* format) {
    if (!MovieFindStreamInfo(format, int64_t(kMaxPictureSize) * kMaxPictureSize)) return;
    TDecoder decoders[2];
    OpenDecoder(format, AVMEDIA_TYPE_VIDEO, decoders[0]);
    OpenDecoder(format, AVMEDIA_TYPE_AUDIO, decoders[1]);
    TConverters converters;
    if (decoders[1].codec) {
        converters.sound.SetOutput(
            TMovieResampler::OutputChannels(decoders[1].codec->ch_layout.nb_channels),
            TMovieResampler::OutputRate(decoders[1].codec->sample_rate));
    }
    AVPacket* packet = Av().av_packet_alloc();
    AVFrame* frame = Av().av_frame_alloc();
    for (int read = 0; read < kMaxPackets && Av().av_read_frame(format, packet) >= 0; ++read) {
        for (TDecoder& decoder : decoders) {
            if (decoder.codec && packet->stream_index == decoder.streamIndex &&
                Av().avcodec_send_packet(decoder.codec, packet) >= 0) {
                ReceiveFrames(decoder, frame, converters);
            }
        }
        Av().av_packet_unref(packet);
    }
    for (TDecoder& decoder : decoders) {
        if (decoder.codec && Av().avcodec_send_packet(decoder.codec, nullptr) >= 0) {
            ReceiveFrames(decoder, frame, converters);
        }
    }
    Av().av_frame_free(&frame);
    Av().av_packet_free(&packet);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SilenceLog();
    std::string error;
    Fuzz::Check(MovieLibrary().Load(CompiledMovieLibraryFiles(), error), "FFmpeg loads");
    Av().av_log_set_level(AV_LOG_QUIET);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::string path;
    if (!MoviePath((data[0] & 1) != 0, data + 1, size - 1, path)) return 0;
    TMovieSource source;
    if (!source.Open(path, false)) return 0;
    AVFormatContext* format = Av().avformat_alloc_context();
    if (!format) return 0;
    format->pb = source.GetContext();
    // A failed open frees the context.
    if (Av().avformat_open_input(&format, source.GetName().c_str(), nullptr, nullptr) < 0) return 0;
    Decode(format);
    Av().avformat_close_input(&format);
    return 0;
}
