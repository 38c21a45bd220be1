#pragma once

#include <string>
#include <utility>

// A shared library opened at run time by its file name, and its functions looked up by name,
// for a library the player is not linked with. A library once opened stays for the life of
// the process: not every library and what it pulls in can be unloaded safely.
class TSharedLibrary {
public:
    // `kind` names the library in the reasons given ("FFmpeg's library").
    explicit TSharedLibrary(std::string kind) : m_kind(std::move(kind)) {}

    // Opens the file, which is looked up where the loader looks; false with the loader's
    // reason when it cannot be loaded.
    bool Open(const std::string& file, std::string& outError);

    // The function of that name in the library opened last; false with the reason when it
    // has none.
    template <typename TFunction>
    bool Resolve(const char* name, TFunction& outFunction, std::string& outError) const {
        void* address = Find(name, outError);
        if (!address) return false;
        outFunction = reinterpret_cast<TFunction>(address);
        return true;
    }

private:
    void* Find(const char* name, std::string& outError) const;

    std::string m_kind;
    void* m_handle = nullptr;
    std::string m_file;
};
