#pragma once

#include <string>

#include "app/shell/startup_settings.h"

// The settings config.ini may change. A null pointer marks a setting that the command line
// gave, which the file must leave alone.
struct TConfigTargets {
    std::string* gameFile = nullptr;
    bool* fullScreen = nullptr;
    bool* intro = nullptr;
    int* resolutionMode = nullptr;
    bool* useTextureForWidescreen = nullptr;
    TSize* windowSize = nullptr;
    int* logLevel = nullptr;
    std::string* language = nullptr;
    int* musicVolume = nullptr;
    int* soundVolume = nullptr;
    int* speechVolume = nullptr;

    // Every setting the command line did not give.
    static TConfigTargets For(TStartupSettings& settings);
};

// Reads "config.ini" of the base directory (which ends in "/"); a missing file changes
// nothing.
void ReadConfigFile(const std::string& baseDirectory, const TConfigTargets& targets);

// Rewrites the volume lines of "config.ini" of the base directory: every other line is kept
// in its order and the three volume lines are appended. The new file is written beside the
// old one and renamed over it, so an interrupted write never loses the file. Nothing is
// written when there is no config.ini. True when the file was rewritten.
bool WriteConfigVolumes(const std::string& baseDirectory, int music, int sound, int speech);
