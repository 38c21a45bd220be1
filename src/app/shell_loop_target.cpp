#include "shell_loop_target.h"

#include "graphics/graphics_interface.h"

void TShellLoopTarget::DrawFrame() {
    m_renderer.BeginFrame();
    m_renderer.EndFrame();
}
