#include "platform/sdl_system.h"

#include <SDL.h>
#include <fmt/printf.h>

#include <cstdlib>
#include <string_view>

#include "platform/lost_display.h"

namespace SdlSystem {

namespace {

// When no display can be reached, SDL falls back to drivers that draw into memory. The
// player would show nothing there, and its OpenGL set-up fails later with an unclear error.
bool ShowsNothing(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

std::string NoDisplayError(const char* driver) {
    const char* display = std::getenv("DISPLAY");
    std::string why = display && *display
                          ? fmt::sprintf("the X display '%s' could not be reached", display)
                          : std::string("DISPLAY is not set");
    return fmt::sprintf("No display could be opened (%s; SDL fell back to its '%s' video driver)",
                        why, driver);
}

}  // namespace

bool Init(std::string& error) {
    SDL_SetMainReady();
    // Before SDL's first request to the display, which may be the one that finds it gone.
    LostDisplay::EndProcessOnLoss();
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && ShowsNothing(driver)) {
        error = NoDisplayError(driver);
        SDL_Quit();
        return false;
    }
    return true;
}

bool InitAudio(std::string& error) {
    if (SDL_WasInit(SDL_INIT_AUDIO) || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
    error = SDL_GetError();
    return false;
}

void StartTextInput() { SDL_StartTextInput(); }

void Quit() { SDL_Quit(); }

}  // namespace SdlSystem
