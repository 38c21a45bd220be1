#pragma once

#include <memory>
#include <string>

#include "platform/child_process.h"

// One import helper started ahead of need: it bounds itself and waits on its socket for its
// job, so that an import does not wait for a process to start and link the importer. Each
// helper still does one import under that import's bounds; the spare, idle, takes next to
// nothing. It goes with the object.
class TModelImportSpare {
public:
    TModelImportSpare() = default;
    TModelImportSpare(const TModelImportSpare&) = delete;
    TModelImportSpare& operator=(const TModelImportSpare&) = delete;

    // A helper waiting for its job, the spare when it is still there, and a new spare started
    // for the next import; null, logged, when none could be started.
    std::unique_ptr<TChildProcess> Take();

    // A helper started now, with no spare; null, logged, when it could not be started.
    static std::unique_ptr<TChildProcess> StartHelper();
    // The helper program: beside the player unless set (tests run it from elsewhere).
    static const std::string& GetHelper();
    static void SetHelper(const std::string& path);

private:
    std::unique_ptr<TChildProcess> m_spare;
    // The program the spare runs: a spare of another one is not taken.
    std::string m_program;
};
