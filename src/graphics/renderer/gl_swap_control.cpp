// Kept apart: the GLX header brings X11's macros with it.
#include "graphics/renderer/gl_swap_control.h"

#include <GL/glew.h>
#include <GL/glxew.h>

void EnableSwapControl() {
    if (GLXEW_EXT_swap_control) {
        Display* display = glXGetCurrentDisplay();
        GLXDrawable drawable = glXGetCurrentDrawable();
        if (display && drawable) glXSwapIntervalEXT(display, drawable, 1);
    } else if (GLXEW_MESA_swap_control) {
        glXSwapIntervalMESA(1);
    }
}
