/*
 * Works out start-up choices from the arguments alone: the base directory, a second reading of the
 * config, and the window's size. Nothing is kept between calls. PreparedWindowSize goes through
 * WindowSize, so both follow one rule for the size.
 */
#include "app/shell/startup_decisions.h"

#include "base/path.h"

namespace StartupDecisions {

std::string BaseDirectory(const std::string& workingDirectory, const std::string& company,
                          const std::string& gameName, const std::string& dataDirectory) {
    if (gameName.empty()) return Paths::WithTrailingSlash(workingDirectory);
    std::string base = Paths::WithTrailingSlash(dataDirectory);
    if (!company.empty()) base += Paths::SanitizeComponent(company) + "/";
    return base + Paths::SanitizeComponent(gameName) + "/";
}

bool ReadConfigAgain(bool firstReadingRan, const std::string& company,
                     const std::string& gameName) {
    return !firstReadingRan || (!company.empty() && !gameName.empty());
}

TSize WindowSize(const TStartupSettings& settings, TSize gameSize, bool desktopKnown,
                 TSize desktop) {
    TSize window = settings.resolutionMode == eResolutionSize ? settings.windowSize : gameSize;
    if (!settings.fullScreen || !desktopKnown || desktop.height <= 0) return window;
    // 1920 x 1080 gives about 1.78 and is wide; 1024 x 768 gives 1.33 and is not, nor is exactly
    // 3:2. The height was checked above, so this never divides by zero.
    bool wide = double(desktop.width) / double(desktop.height) > 1.5;
    if (settings.resolutionMode == eResolutionDesktop ||
        (settings.resolutionMode == eResolutionAuto && wide)) {
        return desktop;
    }
    return window;
}

TSize PreparedWindowSize(const TStartupSettings& settings, std::optional<TSize> gameSize) {
    if (!gameSize || gameSize->width <= 0 || gameSize->height <= 0) gameSize = TSize{640, 480};
    // With the desktop marked unknown, WindowSize returns before it reads the empty size passed
    // here.
    return WindowSize(settings, *gameSize, false, {});
}

bool WarnResolutionInWindow(const TStartupSettings& settings) {
    return !settings.fullScreen && settings.given.resolution &&
           settings.resolutionMode != eResolutionSize;
}

}  // namespace StartupDecisions
