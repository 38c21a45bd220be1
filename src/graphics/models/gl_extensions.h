#pragma once

#include <string_view>

// Whether the space-separated extension list names the extension as a whole word.
bool HasGLExtension(std::string_view extensions, std::string_view name);
