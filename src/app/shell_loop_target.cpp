#include "shell_loop_target.h"

#include "platform/game_window.h"

void TShellLoopTarget::DrawFrame() { m_window.SwapBuffers(); }
