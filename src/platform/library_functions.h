#pragma once

#include <mutex>
#include <string>

// The functions of a library the player loads at run time (shared_library.h), looked up once
// for the whole process: the library never goes again. `LookUp` opens the library from the
// files and fills in every function; when a file cannot be loaded or lacks a function it
// gives the reason (the file, the function, the loader's own words) and returns false.
template <typename TFunctions, typename TFiles,
          bool (*LookUp)(const TFiles&, TFunctions&, std::string&)>
class TLibraryFunctions {
public:
    TLibraryFunctions() = default;
    TLibraryFunctions(const TLibraryFunctions&) = delete;
    TLibraryFunctions& operator=(const TLibraryFunctions&) = delete;

    // True at once when the library is loaded; otherwise looks its functions up. When that
    // fails, leaves the table empty and returns false; a later call tries again. Safe from
    // any thread.
    bool Load(const TFiles& files, std::string& outError) {
        std::lock_guard lock(m_mutex);
        if (m_loaded)
            return true;
        TFunctions functions;
        if (!LookUp(files, functions, outError))
            return false;
        m_functions = functions;
        m_loaded = true;
        return true;
    }

    // The functions, once Load has returned true on this thread or on one that started this
    // one afterwards or handed it what it made of them.
    const TFunctions& Functions() const { return m_functions; }

private:
    std::mutex m_mutex;
    bool m_loaded = false;
    TFunctions m_functions;
};
