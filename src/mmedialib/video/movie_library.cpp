#include "mmedialib/video/movie_library.h"

#include <dlfcn.h>

#include <vector>

#include <fmt/format.h>

namespace {

std::string Soname(const char* name, int major) {
    return fmt::format("lib{}.so.{}", name, major);
}

std::string LoaderError() {
    const char* error = dlerror();
    return error ? error : "no reason given";
}

// The libraries opened by one attempt to load FFmpeg, closed again unless it succeeds; the
// functions are looked up in the one opened last.
class TOpenedLibraries {
public:
    TOpenedLibraries() = default;
    ~TOpenedLibraries() {
        for (void* handle : m_handles) dlclose(handle);
    }
    TOpenedLibraries(const TOpenedLibraries&) = delete;
    TOpenedLibraries& operator=(const TOpenedLibraries&) = delete;

    bool Open(const std::string& file, std::string& outError) {
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            outError = fmt::format("cannot load FFmpeg's library '{}': {}", file, LoaderError());
            return false;
        }
        m_handles.push_back(handle);
        m_lastFile = file;
        return true;
    }

    template <typename TFunction>
    bool Resolve(const char* name, TFunction& outFunction, std::string& outError) const {
        dlerror();
        void* address = dlsym(m_handles.back(), name);
        if (!address) {
            outError = fmt::format("FFmpeg's library '{}' has no function '{}': {}", m_lastFile,
                                   name, LoaderError());
            return false;
        }
        outFunction = reinterpret_cast<TFunction>(address);
        return true;
    }

    // The process keeps the libraries.
    void Keep() { m_handles.clear(); }

private:
    std::vector<void*> m_handles;
    std::string m_lastFile;
};

// Each library after those it needs, so that the first one missing is the one named.
#define QV_RESOLVE(name) &&libraries.Resolve(#name, functions.name, outError)
bool LoadFunctions(const TMovieLibraryFiles& files, TOpenedLibraries& libraries,
                   TMovieFunctions& functions, std::string& outError) {
    return libraries.Open(files.util, outError) QV_AVUTIL_FUNCTIONS(QV_RESOLVE) &&
           libraries.Open(files.resample, outError) QV_SWRESAMPLE_FUNCTIONS(QV_RESOLVE) &&
           libraries.Open(files.scale, outError) QV_SWSCALE_FUNCTIONS(QV_RESOLVE) &&
           libraries.Open(files.codec, outError) QV_AVCODEC_FUNCTIONS(QV_RESOLVE) &&
           libraries.Open(files.format, outError) QV_AVFORMAT_FUNCTIONS(QV_RESOLVE);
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
    if (m_loaded)
        return true;
    TOpenedLibraries libraries;
    TMovieFunctions functions;
    if (!LoadFunctions(files, libraries, functions, outError))
        return false;
    libraries.Keep();
    m_functions = functions;
    m_loaded = true;
    return true;
}

TMovieLibrary& MovieLibrary() {
    static TMovieLibrary library;
    return library;
}
