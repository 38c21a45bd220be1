#pragma once

#include <assimp/scene.h>

#include <chrono>
#include <memory>
#include <string>

#include "graphics/models/model_file_system.h"
#include "platform/child_process.h"

class TModelSceneFile;
class TQuorvellan;

// One model file imported by the import helper in a process of its own, under the bounds
// of model_import_protocol.h. The player polls it once a frame and never waits for it: each
// poll answers the files the helper asked for and looks whether it has finished. The helper
// goes with the object.
class TModelImport {
public:
    enum TState {
        eRunning,
        // The scene is there to be taken.
        eImported,
        // Refused, for the reason given.
        eRefused,
    };

    // The game may be null (a model outside a game).
    TModelImport(const std::string& modelPath, const TQuorvellan* game);
    ~TModelImport();
    TModelImport(const TModelImport&) = delete;
    TModelImport& operator=(const TModelImport&) = delete;

    // Starts the helper; then eRunning, or eRefused when it could not be started.
    TState Start();
    TState Poll();
    // The imported scene, the caller's from now on (released with aiReleaseImport).
    const aiScene* TakeScene();
    const std::string& GetReason() const { return m_reason; }

    // The helper program: beside the player unless set (tests run it from elsewhere).
    static void SetHelper(const std::string& path);

private:
    TState Refuse(std::string reason);
    // The answer waiting for the helper, as far as it takes within a poll's share of time.
    void SendPending();
    // The helper's lines that have arrived, each handled.
    void ReceiveAvailable();
    // One line of the helper: a file to answer, or the end of the import.
    void HandleLine(const std::string& line);
    void AnswerOpen(const std::string& name);
    void ReadScene();
    TState PollScene();
    TState RefuseEnded(int status);

    TModelFileSystem m_files;
    TChildProcess m_helper;
    std::string m_sceneFile;
    std::chrono::steady_clock::time_point m_deadline;
    std::string m_received;
    std::string m_pending;
    size_t m_sent = 0;
    int m_opened = 0;
    TState m_state = eRunning;
    std::string m_reason;
    // The scene file once the helper has said it is written.
    std::unique_ptr<TModelSceneFile> m_sceneRead;
    const aiScene* m_scene = nullptr;
};
