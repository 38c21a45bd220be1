/*
 * Finds the name in a space-separated list as a whole word, stepping past partial hits: GL_EXT_foo
 * does not match inside GL_EXT_foo_bar.
 */
#include "graphics/models/gl_extensions.h"

bool HasGLExtension(std::string_view extensions, std::string_view name) {
    // An empty name would match without moving the search forward.
    if (name.empty()) return false;
    size_t at = 0;
    while ((at = extensions.find(name, at)) != std::string_view::npos) {
        const size_t end = at + name.size();
        const bool startsWord = at == 0 || extensions[at - 1] == ' ';
        const bool endsWord = end == extensions.size() || extensions[end] == ' ';
        if (startsWord && endsWord) return true;
        at = end;
    }
    return false;
}
