// The bare side of the demo player benchmarks: the pictures the player draws in a frame of the
// demo's room, drawn by plain SDL and fixed-function OpenGL calls, one texture per picture.
// "window" and "framebuffer" draw the room while the hero walks and speaks, paced as the
// player paces its frames (at least 5 ms per frame, swap interval 1): "window" straight into
// the window, "framebuffer" into an off-screen framebuffer with a colour texture, as the
// player did to keep each frame readable for screenshots, and copies it into the window.
// "still" draws the room as the player shows it while nobody plays (the hero standing, no
// line, the pointer resting) straight into the window, at the frame rate given.
//
// Usage: qv_app_shell_probe <demo gfx folder> <seconds> window|framebuffer|still [frames/s]
// Prints "<frames> <CPU seconds> <peak resident KiB>": the frames and CPU time of the drawing
// loop alone, after the pictures are loaded, and the process's peak memory.
#include <GL/glew.h>
#include <SDL.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "room_pictures.h"
#include "shell_probes.h"

namespace {

using namespace RoomPictures;

constexpr auto kShortestFrame = std::chrono::milliseconds(5);
constexpr uint32_t kRoomWall = 0x968C78;  // the room's wall at (20, 100)

using TSteadyDuration = std::chrono::steady_clock::duration;

// The player's off-screen frame: a power-of-two colour texture, of which the window's size is
// drawn into and copied out pixel for pixel.
class TOffscreenFrame {
public:
    bool Create() {
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1024, 1024, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffersEXT(1, &m_framebuffer);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_framebuffer);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                                  m_texture, 0);
        const bool complete =
            glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        return complete;
    }
    void Begin() const { glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_framebuffer); }
    void Present() const {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, m_framebuffer);
        glBlitFramebufferEXT(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT,
                             GL_NEAREST);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    }

private:
    GLuint m_texture = 0;
    GLuint m_framebuffer = 0;
};

// One more frame, read back before it is shown: the room's wall where the player shows it,
// so the loop is known to have drawn the room.
bool DrawsTheRoom(const TRoomPictures& pictures, const TOffscreenFrame& frame, bool offscreen,
                  bool still) {
    if (offscreen)
        frame.Begin();
    pictures.DrawAny(still, 0);
    uint8_t pixel[3] = {};
    glReadPixels(20, kHeight - 1 - 100, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
    if (offscreen)
        frame.Present();
    return (uint32_t(pixel[0]) << 16 | uint32_t(pixel[1]) << 8 | pixel[2]) == kRoomWall;
}

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

long PeakResidentKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// How the loop draws: through the off-screen frame or not, the room still or not, and its
// frame rate: none paces frames as the player does, a rate keeps to it on average.
struct TLoop {
    bool offscreen = false;
    bool still = false;
    double rate = 0.0;
};

int Run(const std::string& folder, double seconds, const TLoop& loop) {
    SDL_Window* window =
        SDL_CreateWindow("bare demo frames", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                         kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    TRoomPictures pictures;
    TOffscreenFrame frame;
    if (!context || glewInit() != GLEW_OK || !pictures.Load(folder) ||
        (loop.offscreen && !frame.Create())) {
        std::fprintf(stderr, "no window, pictures or framebuffer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(1);
    Project();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const double cpuStart = CpuSeconds();
    int frames = 0;
    const auto loopStart = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < end) {
        const auto frameStart = std::chrono::steady_clock::now();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        if (loop.offscreen)
            frame.Begin();
        pictures.DrawAny(loop.still, frames++);
        if (loop.offscreen)
            frame.Present();
        SDL_GL_SwapWindow(window);
        if (loop.rate > 0.0) {
            std::this_thread::sleep_until(
                loopStart + std::chrono::duration_cast<TSteadyDuration>(
                                std::chrono::duration<double>(double(frames) / loop.rate)));
        } else {
            std::this_thread::sleep_until(frameStart + kShortestFrame);
        }
    }
    const double cpu = CpuSeconds() - cpuStart;
    std::printf("%d %.6f %ld\n", frames, cpu, PeakResidentKib());
    std::fflush(stdout);
    const bool drawn =
        DrawsTheRoom(pictures, frame, loop.offscreen, loop.still) && glGetError() == GL_NO_ERROR;
    if (!drawn)
        std::fprintf(stderr, "the room was not drawn\n");
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    return drawn ? 0 : 1;
}

}  // namespace

int RunDemoFramesProbe(int argc, char** argv) {
    const std::string mode = argc >= 4 ? argv[3] : "";
    const double rate = argc == 5 ? std::atof(argv[4]) : 0.0;
    if ((mode != "window" && mode != "framebuffer" && mode != "still") || argc > 5 ||
        (argc == 5 && rate <= 0.0)) {
        std::fprintf(stderr,
                     "usage: %s <demo gfx folder> <seconds> window|framebuffer|still [frames/s]\n",
                     argv[0]);
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    TLoop loop;
    loop.offscreen = mode == "framebuffer";
    loop.still = mode == "still";
    loop.rate = rate;
    const int result = Run(argv[1], std::atof(argv[2]), loop);
    SDL_Quit();
    return result;
}
