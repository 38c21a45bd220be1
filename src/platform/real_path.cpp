/*
 * Resolves paths through the file system, but compares them purely as text.
 */
#include "platform/real_path.h"

#include <stdlib.h>

#include <memory>

namespace RealPath {

std::string Of(const std::string& path) {
    const std::unique_ptr<char, decltype(&free)> real(realpath(path.c_str(), nullptr), &free);
    return real ? std::string(real.get()) : std::string();
}

bool IsInside(std::string_view path, std::string_view directory) {
    while (directory.size() > 1 && directory.back() == '/') directory.remove_suffix(1);
    if (directory.empty() || !path.starts_with(directory)) return false;
    // The root keeps its slash, so in "/game" the character after it is 'g', which the test below
    // would refuse.
    if (path.size() == directory.size() || directory == "/") return true;
    return path[directory.size()] == '/';
}

}  // namespace RealPath
