#pragma once

#include <string>

#include "platform/library_functions.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// FFmpeg's functions the video player calls, by the library that holds them. The player is
// not linked with FFmpeg, whose libraries and what they pull in would make every start of a
// game slower, most of which never show a movie: they are loaded when the first movie plays,
// and the player calls them through TMovieFunctions.
// clang-format off
#define QV_AVUTIL_FUNCTIONS(X)                                                                  \
    X(av_malloc) X(av_free) X(av_freep) X(av_strerror)                                          \
    X(av_frame_alloc) X(av_frame_free) X(av_frame_unref) X(av_dict_set_int) X(av_dict_free)     \
    X(av_sample_fmt_is_planar) X(av_get_bytes_per_sample)                                       \
    X(av_channel_layout_default) X(av_channel_layout_copy) X(av_channel_layout_compare)         \
    X(av_channel_layout_uninit)                                                                 \
    X(av_log_set_level) X(av_log_get_level) X(av_log_set_flags) X(av_log_set_callback)         \
    X(av_log_format_line2)
#define QV_SWRESAMPLE_FUNCTIONS(X)                                                              \
    X(swr_alloc_set_opts2) X(swr_init) X(swr_convert) X(swr_free)
#define QV_SWSCALE_FUNCTIONS(X)                                                                 \
    X(sws_getCachedContext) X(sws_scale) X(sws_freeContext)                                     \
    X(sws_getColorspaceDetails) X(sws_setColorspaceDetails)
#define QV_AVCODEC_FUNCTIONS(X)                                                                 \
    X(avcodec_find_decoder) X(avcodec_alloc_context3) X(avcodec_parameters_to_context)          \
    X(avcodec_open2) X(avcodec_free_context) X(avcodec_send_packet) X(avcodec_receive_frame)    \
    X(avcodec_flush_buffers)                                                                    \
    X(av_packet_alloc) X(av_packet_free) X(av_packet_unref) X(av_packet_move_ref)
#define QV_AVFORMAT_FUNCTIONS(X)                                                                \
    X(avformat_alloc_context) X(avformat_open_input) X(avformat_find_stream_info)               \
    X(avformat_close_input) X(av_find_best_stream) X(av_read_frame) X(av_guess_frame_rate)      \
    X(avio_alloc_context) X(avio_context_free) X(avio_feof)
// clang-format on

// Each of them with the type its header gives it.
#define QV_MOVIE_FUNCTION_POINTER(name) decltype(&::name) name = nullptr;
struct TMovieFunctions {
    QV_AVUTIL_FUNCTIONS(QV_MOVIE_FUNCTION_POINTER)
    QV_SWRESAMPLE_FUNCTIONS(QV_MOVIE_FUNCTION_POINTER)
    QV_SWSCALE_FUNCTIONS(QV_MOVIE_FUNCTION_POINTER)
    QV_AVCODEC_FUNCTIONS(QV_MOVIE_FUNCTION_POINTER)
    QV_AVFORMAT_FUNCTIONS(QV_MOVIE_FUNCTION_POINTER)
};
#undef QV_MOVIE_FUNCTION_POINTER

// The files FFmpeg's libraries are loaded from, by their sonames.
struct TMovieLibraryFiles {
    std::string util;
    std::string resample;
    std::string scale;
    std::string codec;
    std::string format;
};

// The sonames of the major versions whose headers the player is compiled against: another
// major version may lay out its structures differently.
TMovieLibraryFiles CompiledMovieLibraryFiles();

// Opens FFmpeg's libraries from the files and looks up every function. What was opened
// stays, also when the attempt fails (the OpenMP runtime the resampler may bring keeps state
// it never frees), and a later attempt opens the same one again.
bool LookUpMovieFunctions(const TMovieLibraryFiles& files, TMovieFunctions& functions,
                          std::string& outError);

// FFmpeg's libraries, loaded once for the whole process, and their functions. The threads
// that call them are started after the libraries are loaded.
using TMovieLibrary =
    TLibraryFunctions<TMovieFunctions, TMovieLibraryFiles, &LookUpMovieFunctions>;

// The process's FFmpeg.
TMovieLibrary& MovieLibrary();
// Its functions, once it is loaded.
inline const TMovieFunctions& Av() { return MovieLibrary().Functions(); }
