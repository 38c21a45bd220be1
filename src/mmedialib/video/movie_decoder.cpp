/*
 * Probes an opened file's streams and builds a ready decoder context for one of them, both under a
 * limit on picture size.
 */
#include "mmedialib/video/movie_decoder.h"

#include <vector>

#include "mmedialib/video/movie_library.h"

bool MovieFindStreamInfo(AVFormatContext* format, int64_t maxPixels) {
    std::vector<AVDictionary*> options(format->nb_streams, nullptr);
    for (AVDictionary*& streamOptions : options) {
        Av().av_dict_set_int(&streamOptions, "max_pixels", maxPixels, 0);
    }
    const int result = Av().avformat_find_stream_info(format, options.data());
    // FFmpeg leaves the options it did not use in the dictionaries, so they are freed whatever the
    // result.
    for (AVDictionary*& streamOptions : options) Av().av_dict_free(&streamOptions);
    return result >= 0;
}

AVCodecContext* MovieOpenDecoder(AVStream* stream, int64_t maxPixels) {
    const AVCodec* decoder = Av().avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder) return nullptr;
    AVCodecContext* codec = Av().avcodec_alloc_context3(decoder);
    if (!codec) return nullptr;
    if (Av().avcodec_parameters_to_context(codec, stream->codecpar) < 0) {
        Av().avcodec_free_context(&codec);
        return nullptr;
    }
    // The codec parameters carry no time base, so the decoder is told here what unit the packets'
    // time stamps are in.
    codec->pkt_timebase = stream->time_base;
    codec->workaround_bugs = 1;
    codec->err_recognition = AV_EF_CAREFUL;
    codec->error_concealment = FF_EC_GUESS_MVS | FF_EC_DEBLOCK;
    codec->thread_count = 1;
    // With 0, the default, FFmpeg's own limit stays.
    if (maxPixels > 0) codec->max_pixels = maxPixels;
    if (Av().avcodec_open2(codec, decoder, nullptr) < 0) {
        Av().avcodec_free_context(&codec);
        return nullptr;
    }
    return codec;
}
