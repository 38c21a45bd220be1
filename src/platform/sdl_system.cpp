#include "platform/sdl_system.h"

#include <SDL.h>

namespace SdlSystem {

bool Init(std::string& error) {
    SDL_SetMainReady();
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) == 0) return true;
    error = SDL_GetError();
    return false;
}

bool InitAudio(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
    error = SDL_GetError();
    return false;
}

void StartTextInput() { SDL_StartTextInput(); }

void Quit() { SDL_Quit(); }

}  // namespace SdlSystem
