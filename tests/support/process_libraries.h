#pragma once

#include <link.h>

#include <cstring>

// Whether a shared library whose path holds the name is loaded in this process.
inline bool LibraryInProcess(const char* name) {
    auto isIt = [](dl_phdr_info* info, size_t, void* wanted) {
        return std::strstr(info->dlpi_name, static_cast<const char*>(wanted)) ? 1 : 0;
    };
    return dl_iterate_phdr(isIt, const_cast<char*>(name)) != 0;
}
