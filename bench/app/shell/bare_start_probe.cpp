// The bare side of the start-up benchmark: the project file loaded by the database library
// alone, both loading steps as the player takes them, then an SDL window with an OpenGL
// context that presents one frame of the colour the player's first scene shows at the
// benchmark's probed pixel. The window stays until the process is told to end, so that the
// frame can be read from outside.
//
// Usage: qv_app_shell_probe start <project file>
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <string>

#include "shell_probes.h"
#include "model/game/quorvellan_game.h"
#include "model/xml/xml_file_reader.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The demo's first scene at the probed pixel: its wall.
constexpr float kWall[] = {0x96 / 255.0f, 0x8C / 255.0f, 0x78 / 255.0f};

// The player lets the reader go once the game is loaded, and keeps the database.
bool Load(TQuorvellanGame& db, const std::string& path) {
    TXMLFileReader reader;
    return db.LoadGame(path, reader) && db.LoadFromReader(reader, nullptr, {});
}

int ShowOneFrame() {
    SDL_Window* window =
        SDL_CreateWindow("bare start", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                         kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "no window: %s\n", SDL_GetError());
        return 1;
    }
    glClearColor(kWall[0], kWall[1], kWall[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    // SDL turns the benchmark's SIGTERM into a quit event.
    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    return 0;
}

}  // namespace

int RunStartProbe(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s start <project file>\n", argv[0]);
        return 2;
    }
    TQuorvellanGame db(TQuorvellanGame::eKeepRandomSequence);
    if (!Load(db, argv[2])) {
        std::fprintf(stderr, "the project could not be loaded: %s\n", argv[2]);
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    const int result = ShowOneFrame();
    SDL_Quit();
    return result;
}
