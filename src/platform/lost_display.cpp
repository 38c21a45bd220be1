#include "platform/lost_display.h"

#include <X11/Xlib.h>

#include <cstdlib>

#include "base/log.h"
#include "platform/temp_directory.h"

namespace LostDisplay {

namespace {

int EndProcess(Display*) {
    LogError("The connection to the X display was lost; the player ends");
    // The exit handlers that would remove it are skipped.
    TempDirectory::RemoveBeforeAbruptEnd();
    std::_Exit(1);
}

}  // namespace

void EndProcessOnLoss() { XSetIOErrorHandler(&EndProcess); }

}  // namespace LostDisplay
