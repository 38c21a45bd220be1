#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "graphics/models/model_library.h"

// The scene file an import helper wrote, read back without trusting it: opened without
// following a link and without waiting for a writer, taken only when it is a regular file
// of the user's within the scene file's bound, then read from that descriptor and made into
// a scene (model_scene_reader.h) on a thread of its own, so that no frame waits for a large
// model. The thread goes with the object.
class TModelSceneFile {
public:
    enum TState {
        eReading,
        eRead,
        // Refused, for the reason given.
        eRefused,
    };

    TModelSceneFile() = default;
    ~TModelSceneFile();
    TModelSceneFile(const TModelSceneFile&) = delete;
    TModelSceneFile& operator=(const TModelSceneFile&) = delete;

    // Opens the file and starts reading it; the path may be removed once this returns.
    TState Start(const std::string& path);
    // Never waits.
    TState Poll();
    // The scene once read, the caller's from now on.
    TModelScenePtr TakeScene() { return std::move(m_scene); }
    const std::string& GetReason() const { return m_reason; }

private:
    TState Refuse(std::string reason);
    // On the thread: the whole file, then the scene made of it.
    void Read(int descriptor, size_t size);

    std::thread m_thread;
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_stop{false};
    // The thread's until m_finished is set.
    TModelScenePtr m_scene;
    std::string m_reason;
    TState m_state = eReading;
};
