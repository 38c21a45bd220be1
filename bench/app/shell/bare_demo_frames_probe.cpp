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
#include <png.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "shell_probes.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kGlyphWidth = 12;
constexpr int kGlyphHeight = 17;
constexpr int kFontLetters = 43;
constexpr auto kShortestFrame = std::chrono::milliseconds(5);
constexpr uint32_t kRoomWall = 0x968C78;  // the room's wall at (20, 100)

using TSteadyDuration = std::chrono::steady_clock::duration;

struct TTexture {
    GLuint id = 0;
    int width = 0, height = 0;
};

bool LoadTexture(const std::string& path, TTexture& texture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
    texture.width = int(image.width);
    texture.height = int(image.height);
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    return true;
}

// The part of the texture from (u, v) of the given size, drawn at (x, y) in its own size.
void Draw(const TTexture& texture, int x, int y, int u = 0, int v = 0, int width = 0,
          int height = 0) {
    if (width == 0) width = texture.width;
    if (height == 0) height = texture.height;
    const float u0 = float(u) / float(texture.width), u1 = float(u + width) / float(texture.width);
    const float v0 = float(v) / float(texture.height),
                v1 = float(v + height) / float(texture.height);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glBegin(GL_QUADS);
    glTexCoord2f(u0, v0);
    glVertex2i(x, y);
    glTexCoord2f(u1, v0);
    glVertex2i(x + width, y);
    glTexCoord2f(u1, v1);
    glVertex2i(x + width, y + height);
    glTexCoord2f(u0, v1);
    glVertex2i(x, y + height);
    glEnd();
}

// A line of the pixel font from its letter sheet: letters are drawn as their capitals.
void DrawLine(const TTexture& font, const std::string& line, int x, int y) {
    static const std::string order = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?'-:";
    for (char letter : line) {
        const size_t index = order.find(char(std::toupper(static_cast<unsigned char>(letter))));
        if (index != std::string::npos && index < size_t(kFontLetters)) {
            Draw(font, x, y, int(index) * kGlyphWidth, 0, kGlyphWidth, kGlyphHeight);
        }
        x += kGlyphWidth;
    }
}

struct TRoomPictures {
    TTexture room, key, heroFrames[2], heroStanding, interface, lookOn, useOff, takeOff, menu,
        font, cursor, restingCursor;

    bool Load(const std::string& folder) {
        return LoadTexture(folder + "/room.png", room) && LoadTexture(folder + "/key.png", key) &&
               LoadTexture(folder + "/hero_right_walk1.png", heroFrames[0]) &&
               LoadTexture(folder + "/hero_right_walk2.png", heroFrames[1]) &&
               LoadTexture(folder + "/hero_down_stand1.png", heroStanding) &&
               LoadTexture(folder + "/inventory.png", interface) &&
               LoadTexture(folder + "/look_on.png", lookOn) &&
               LoadTexture(folder + "/use_off.png", useOff) &&
               LoadTexture(folder + "/take_off.png", takeOff) &&
               LoadTexture(folder + "/menu_button.png", menu) &&
               LoadTexture(folder + "/cursor_inactive.png", restingCursor) &&
               LoadTexture(folder + "/font_hero.png", font) &&
               LoadTexture(folder + "/cursor_active.png", cursor);
    }

    // The docked interface with its three commands, Look at chosen.
    void DrawCommandBar() const {
        Draw(interface, 0, 536);
        Draw(lookOn, 16, 544);
        Draw(useOff, 72, 544);
        Draw(takeOff, 128, 544);
    }

    // The hero walking right along the floor with his line above him, under the pointer.
    void DrawFrame(int frame) const {
        const int heroX = 100 + frame % 500;
        glClear(GL_COLOR_BUFFER_BIT);
        Draw(room, 0, 0);
        Draw(key, 250, 234);
        Draw(heroFrames[(frame / 30) % 2], heroX - 20, 490 - 88);
        DrawLine(font, "This room looks locked.", heroX - 138, 380);
        DrawCommandBar();
        DrawLine(font, "Look at", 560, 540);
        Draw(cursor, 650, 490);
    }

    // The room while nobody plays: the hero standing where the game starts him, facing the
    // player, the command's text, the pointer resting over the floor.
    void DrawStill() const {
        glClear(GL_COLOR_BUFFER_BIT);
        Draw(room, 0, 0);
        Draw(key, 250, 234);
        Draw(heroStanding, 370, 392);
        DrawCommandBar();
        Draw(menu, 200, 544);
        DrawLine(font, "Look at", 633, 540);
        Draw(restingCursor, 650, 490);
    }

    void DrawAny(bool still, int frame) const {
        if (still) {
            DrawStill();
        } else {
            DrawFrame(frame);
        }
    }
};

// The player's off-screen frame: a power-of-two colour texture, of which the window's size is
// drawn into and copied out pixel for pixel.
class TOffscreenFrame {
public:
    bool Create() {
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1024, 1024, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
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
    if (offscreen) frame.Begin();
    pictures.DrawAny(still, 0);
    uint8_t pixel[3] = {};
    glReadPixels(20, kHeight - 1 - 100, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
    if (offscreen) frame.Present();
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
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

void Project() {
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, kWidth, kHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// How the loop draws: through the off-screen frame or not, the room still or not, and its
// frame rate: none paces frames as the player does, a rate keeps to it on average.
struct TLoop {
    bool offscreen = false;
    bool still = false;
    double rate = 0.0;
};

int Run(const std::string& folder, double seconds, const TLoop& loop) {
    SDL_Window* window = SDL_CreateWindow("bare demo frames", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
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
        if (loop.offscreen) frame.Begin();
        pictures.DrawAny(loop.still, frames++);
        if (loop.offscreen) frame.Present();
        SDL_GL_SwapWindow(window);
        if (loop.rate > 0.0) {
            std::this_thread::sleep_until(loopStart + std::chrono::duration_cast<TSteadyDuration>(
                                                          std::chrono::duration<double>(
                                                              double(frames) / loop.rate)));
        } else {
            std::this_thread::sleep_until(frameStart + kShortestFrame);
        }
    }
    const double cpu = CpuSeconds() - cpuStart;
    std::printf("%d %.6f %ld\n", frames, cpu, PeakResidentKib());
    std::fflush(stdout);
    const bool drawn =
        DrawsTheRoom(pictures, frame, loop.offscreen, loop.still) && glGetError() == GL_NO_ERROR;
    if (!drawn) std::fprintf(stderr, "the room was not drawn\n");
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
