#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "base/log.h"

namespace {

bool DialogsAllowed() {
    const char* off = std::getenv("QVPLAYER_NO_DIALOGS");
    return !(off && *off);
}

}  // namespace

void ShowMessageBox(const std::string& title, const std::string& message) {
    if (DialogsAllowed() &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0) {
        return;
    }
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
}

void FatalError(const std::string& message) {
    LogError("%s", message);
    ShowMessageBox("Fatal Error", message);
    std::abort();
}
