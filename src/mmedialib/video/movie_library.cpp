#include "mmedialib/video/movie_library.h"

#include <dlfcn.h>

#include <fmt/format.h>

namespace {

std::string Soname(const char* name, int major) { return fmt::format("lib{}.so.{}", name, major); }

std::string LoaderError() {
    const char* error = dlerror();
    return error ? error : "no reason given";
}

// The library an attempt to load FFmpeg opened last, whose functions are looked up next. A
// library once opened stays, also when the attempt fails: not every one of FFmpeg's
// dependencies can be unloaded safely (the OpenMP runtime the resampler may bring keeps state
// it never frees), and a later attempt opens the same one again.
class TOpenedLibrary {
public:
    bool Open(const std::string& file, std::string& outError) {
        m_handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        m_file = file;
        if (m_handle) return true;
        outError = fmt::format("cannot load FFmpeg's library '{}': {}", file, LoaderError());
        return false;
    }

    template <typename TFunction>
    bool Resolve(const char* name, TFunction& outFunction, std::string& outError) const {
        dlerror();
        void* address = dlsym(m_handle, name);
        if (!address) {
            outError = fmt::format("FFmpeg's library '{}' has no function '{}': {}", m_file, name,
                                   LoaderError());
            return false;
        }
        outFunction = reinterpret_cast<TFunction>(address);
        return true;
    }

private:
    void* m_handle = nullptr;
    std::string m_file;
};

// Each library after those it needs, so that the first one missing is the one named.
#define QV_RESOLVE(name) &&library.Resolve(#name, functions.name, outError)
bool LoadFunctions(const TMovieLibraryFiles& files, TOpenedLibrary& library,
                   TMovieFunctions& functions, std::string& outError) {
    return library.Open(files.util, outError) QV_AVUTIL_FUNCTIONS(QV_RESOLVE) &&
           library.Open(files.resample, outError) QV_SWRESAMPLE_FUNCTIONS(QV_RESOLVE) &&
           library.Open(files.scale, outError) QV_SWSCALE_FUNCTIONS(QV_RESOLVE) &&
           library.Open(files.codec, outError) QV_AVCODEC_FUNCTIONS(QV_RESOLVE) &&
           library.Open(files.format, outError) QV_AVFORMAT_FUNCTIONS(QV_RESOLVE);
}
#undef QV_RESOLVE

}  // namespace

TMovieLibraryFiles CompiledMovieLibraryFiles() {
    return {Soname("avutil", LIBAVUTIL_VERSION_MAJOR),
            Soname("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
            Soname("swscale", LIBSWSCALE_VERSION_MAJOR),
            Soname("avcodec", LIBAVCODEC_VERSION_MAJOR),
            Soname("avformat", LIBAVFORMAT_VERSION_MAJOR)};
}

bool TMovieLibrary::Load(const TMovieLibraryFiles& files, std::string& outError) {
    std::lock_guard lock(m_mutex);
    if (m_loaded) return true;
    TOpenedLibrary library;
    TMovieFunctions functions;
    if (!LoadFunctions(files, library, functions, outError)) return false;
    m_functions = functions;
    m_loaded = true;
    return true;
}

TMovieLibrary& MovieLibrary() {
    static TMovieLibrary library;
    return library;
}
