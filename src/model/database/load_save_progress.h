#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Told before the database loads or saves its game object and each of its tables.
struct LoadSaveProgressEvent {
    // "ProgressLoad%s" while loading, "ProgressSave%s" while saving.
    std::string text;
    // The table about to be processed; -1 for the game object, -2 before the first.
    int32_t tableId = -2;
    int32_t first = 1;
    int32_t second = 0;
};

// Receives the events synchronously; an empty function receives nothing.
using TLoadSaveProgressHandler = std::function<void(const LoadSaveProgressEvent&)>;
