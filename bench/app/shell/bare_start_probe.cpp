// The bare side of the start-up benchmark: the project file loaded by the database library
// alone, both loading steps as the player takes them, then an SDL window with an OpenGL
// context in which the pictures of the player's first frame, the demo's room as nobody
// plays it, are decoded from the game's folder of pictures and drawn once. The window stays
// until the process is told to end, so that the frame can be read from outside.
//
// Usage: qv_app_shell_probe start <project file>
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "model/game/quorvellan_game.h"
#include "model/xml/xml_file_reader.h"
#include "room_pictures.h"
#include "shell_probes.h"

namespace {

using namespace RoomPictures;

// The player lets the reader go once the game is loaded, and keeps the database.
bool Load(TQuorvellanGame& db, const std::string& path) {
    TXMLFileReader reader;
    return db.LoadGame(path, reader) && db.LoadFromReader(reader, nullptr, {});
}

int ShowFirstFrame(const std::string& pictureFolder) {
    SDL_Window* window =
        SDL_CreateWindow("bare start", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                         kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "no window: %s\n", SDL_GetError());
        return 1;
    }
    TRoomPictures pictures;
    if (!pictures.LoadStill(pictureFolder)) {
        std::fprintf(stderr, "the pictures could not be read from %s\n", pictureFolder.c_str());
        return 1;
    }
    Project();
    pictures.DrawStill();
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
    const std::string pictures = (std::filesystem::path(argv[2]).parent_path() / "gfx").string();
    const int result = ShowFirstFrame(pictures);
    SDL_Quit();
    return result;
}
