#pragma once

#include <chrono>
#include <thread>

#include "graphics/models/model_import.h"

// Polls as the game does once a frame until the import has ended.
inline TModelImport::TState PollImportToTheEnd(TModelImport& import) {
    TModelImport::TState state;
    while ((state = import.Poll()) == TModelImport::eRunning) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return state;
}
