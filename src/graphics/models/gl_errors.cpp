#include "graphics/models/gl_errors.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include "base/log.h"

namespace {

// A context that is gone keeps reporting its loss; no error is reported twice this often.
constexpr int kMaxErrors = 32;

}  // namespace

bool ReportGLErrors() {
    bool any = false;
    for (int i = 0; i < kMaxErrors; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        any = true;
        const GLubyte* text = gluErrorString(error);
        if (text) {
            LogWarning("An OpenGL error occured: %s", reinterpret_cast<const char*>(text));
        } else {
            LogWarning("An unknown OpenGL error occured.");
        }
    }
    return any;
}

bool ClearGLErrors() {
    bool any = false;
    for (int i = 0; i < kMaxErrors && glGetError() != GL_NO_ERROR; ++i) any = true;
    return any;
}
