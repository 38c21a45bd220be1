#include "platform/sdl_system.h"

#include <SDL.h>
#include <fmt/printf.h>

#include <cstdlib>
#include <string>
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

// Without a Wayland display SDL's Wayland driver finds nothing, but its library first prints
// a complaint about the user's runtime directory, which reads like a fault of the user's
// set-up ahead of the player's own message. So it is left out of the drivers SDL tries, in
// SDL's own order; a video driver the user names in SDL_VIDEODRIVER still wins.
void LeaveOutWaylandWithoutItsDisplay() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland) return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string_view driver = SDL_GetVideoDriver(i);
        if (driver == "wayland") continue;
        if (!drivers.empty()) drivers += ',';
        drivers += driver;
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_DEFAULT);
}

}  // namespace

bool Init(std::string& error) {
    SDL_SetMainReady();
    LeaveOutWaylandWithoutItsDisplay();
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
