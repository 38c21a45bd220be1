#pragma once

#include <string>
#include <string_view>

// Where a path really leads, every symbolic link followed: what decides whether a file lies
// inside a directory, whatever names lead to it.
namespace RealPath {

// The absolute path without symbolic links, "." or ".."; empty when the path does not exist.
std::string Of(const std::string& path);

// Whether the path is the directory or lies below it, compared component by component:
// "/game" holds "/game/a" but not "/games/a". Both should be real paths.
bool IsInside(std::string_view path, std::string_view directory);

}  // namespace RealPath
