/*
 * Opens a library and finds its functions, with the loader's last error as the reason for a
 * failure.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

#include <fmt/format.h>

namespace {

std::string LoaderError() {
    // dlerror clears its message as it returns it, so one call must serve both uses.
    const char* error = dlerror();
    return error ? error : "no reason given";
}

}  // namespace

bool TSharedLibrary::Open(const std::string& file, std::string& outError) {
    m_handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    m_file = file;
    if (m_handle) return true;
    outError = fmt::format("cannot load {} '{}': {}", m_kind, file, LoaderError());
    return false;
}

void* TSharedLibrary::Find(const char* name, std::string& outError) const {
    // Drops an older error, which a null address without an error of its own would otherwise
    // report.
    dlerror();
    void* address = dlsym(m_handle, name);
    if (!address) {
        outError =
            fmt::format("{} '{}' has no function '{}': {}", m_kind, m_file, name, LoaderError());
    }
    return address;
}
