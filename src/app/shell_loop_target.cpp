/*
 * Begins and ends a frame with nothing drawn in between.
 */
#include "app/shell_loop_target.h"

#include "graphics/renderer/graphics_interface.h"

void TShellLoopTarget::DrawFrame() {
    m_renderer.BeginFrame();
    m_renderer.EndFrame();
}
