#pragma once

#include <string>

enum TResolutionMode : int {
    eResolutionGame = 0,
    eResolutionAuto = 1,
    eResolutionDesktop = 2,
    eResolutionSize = 3,
};

struct TSize {
    int width = 0;
    int height = 0;
    bool operator==(const TSize&) const = default;
};

// The settings the player starts with: built-in defaults, then the command line, then
// config.ini for whatever the command line left unset.
struct TStartupSettings {
    std::string gameFile;
    bool fullScreen = true;
    bool intro = true;
    int resolutionMode = eResolutionAuto;
    TSize windowSize{640, 480};
    bool useTextureForWidescreen = true;
    int logLevel = 2;
    std::string logFile;
    int savegameSlot = -1;
    std::string language;
    bool useLocalDirectory = true;
    int musicVolume = 100;
    int soundVolume = 100;
    int speechVolume = 100;
    bool soundsOff = false;
    bool videosOff = false;

    // Which settings the command line gave; config.ini must not change those.
    struct TGiven {
        bool gameFile = false;
        bool fullScreen = false;
        bool resolution = false;
        bool useTextureForWidescreen = false;
        bool logLevel = false;
        bool savegameSlot = false;
        bool language = false;
        // Set only when the file the command line named could be opened.
        bool logFile = false;
    } given;
};
