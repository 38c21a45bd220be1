#pragma once

#include <GL/glew.h>

#include <memory>
#include <string>

#include "graphics/renderer/graphics_ogl.h"
#include "platform/game_window.h"
#include "platform/sdl_system.h"

// A window with the OpenGL renderer, made once per bench program. The game is drawn at
// 640 x 480 into an 800 x 600 window, so every frame goes through the renderer's framebuffer
// and its letterbox pass. Frames end with glFinish instead of a buffer swap: the drawing is
// timed, not the wait for a vertical retrace.
//
// Needs a display with OpenGL. Under Xvfb with Mesa's software rendering:
//   xvfb-run -a -s "-screen 0 1024x768x24" env LIBGL_ALWAYS_SOFTWARE=1 <bench program>
// Build without sanitizers (-DQV_SANITIZE=OFF -DCMAKE_BUILD_TYPE=Release) for real numbers.
struct TBenchDisplay {
    static constexpr int kWindowWidth = 800;
    static constexpr int kWindowHeight = 600;
    static constexpr int kRenderWidth = 640;
    static constexpr int kRenderHeight = 480;

    TBenchDisplay() {
        std::string error;
        if (!SdlSystem::Init(error))
            return;
        if (!window.Open("qvplayer benchmark", kWindowWidth, kWindowHeight, false))
            return;
        renderer = std::make_unique<TGraphicsOGL>([] { glFinish(); }, true);
        ready = renderer->Initialize({kWindowWidth, kWindowHeight}, {kRenderWidth, kRenderHeight},
                                     viewport);
    }
    ~TBenchDisplay() {
        renderer.reset();
        window.Close();
        // SDL itself ends with the process: quitting it unloads Mesa's driver, whose
        // allocations a sanitizer build would then report as leaks.
    }

    static TBenchDisplay& Get() {
        static TBenchDisplay display;
        return display;
    }

    TGameWindow window;
    std::unique_ptr<TGraphicsOGL> renderer;
    TRect viewport;
    bool ready = false;
};
