/*
 * Loads FFmpeg's libraries at run time and fills the table of function pointers that the player
 * calls through the one process-wide instance.
 */
#include "mmedialib/video/movie_library.h"

#include <fmt/format.h>

#include "platform/shared_library.h"

namespace {

// For example, "avutil" and 59 give "libavutil.so.59".
std::string Soname(const char* name, int major) { return fmt::format("lib{}.so.{}", name, major); }

}  // namespace

// Each library after those it needs, so that the first one missing is the one named; the
// functions of each are looked up in it.
#define QV_RESOLVE(name) &&library.Resolve(#name, functions.name, outError)
bool LookUpMovieFunctions(const TMovieLibraryFiles& files, TMovieFunctions& functions,
                          std::string& outError) {
    TSharedLibrary library("FFmpeg's library");
    // Each function list expands to a chain of "&& library.Resolve(...)" after its Open, so the
    // first failure skips all the rest and the table may be left partly filled.
    return library.Open(files.util, outError) QV_AVUTIL_FUNCTIONS(QV_RESOLVE) &&
           library.Open(files.resample, outError) QV_SWRESAMPLE_FUNCTIONS(QV_RESOLVE) &&
           library.Open(files.scale, outError) QV_SWSCALE_FUNCTIONS(QV_RESOLVE) &&
           library.Open(files.codec, outError) QV_AVCODEC_FUNCTIONS(QV_RESOLVE) &&
           library.Open(files.format, outError) QV_AVFORMAT_FUNCTIONS(QV_RESOLVE);
}
#undef QV_RESOLVE

TMovieLibraryFiles CompiledMovieLibraryFiles() {
    return {Soname("avutil", LIBAVUTIL_VERSION_MAJOR),
            Soname("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
            Soname("swscale", LIBSWSCALE_VERSION_MAJOR),
            Soname("avcodec", LIBAVCODEC_VERSION_MAJOR),
            Soname("avformat", LIBAVFORMAT_VERSION_MAJOR)};
}

TMovieLibrary& MovieLibrary() {
    // Made on the first call; C++ lets only one thread construct it.
    static TMovieLibrary library;
    return library;
}
