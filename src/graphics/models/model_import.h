#pragma once

#include <assimp/scene.h>

#include <chrono>
#include <memory>
#include <string>

#include "graphics/models/model_file_answer.h"
#include "graphics/models/model_file_system.h"
#include "platform/child_process.h"

class TModelImportSpare;
class TModelSceneFile;
class TQuorvellan;

// One model file imported by the import helper in a process of its own, under the bounds
// of model_import_protocol.h. The player polls it once a frame and never waits for it: each
// poll answers the files the helper asked for and looks whether it has finished. The helper
// goes with the object.
class TModelImport {
public:
    // What a poll of the game's frame may spend on the helper's requests.
    static constexpr std::chrono::milliseconds kPollTime{3};

    enum TState {
        eRunning,
        // The scene is there to be taken.
        eImported,
        // Refused, for the reason given.
        eRefused,
    };

    // The game may be null (a model outside a game). The files the model may reach are
    // those of TModelFileSystem, inside the game's directory (the working directory unless
    // given).
    TModelImport(const std::string& modelPath, const TQuorvellan* game,
                 const std::string& gameDirectory = {});
    ~TModelImport();
    TModelImport(const TModelImport&) = delete;
    TModelImport& operator=(const TModelImport&) = delete;

    // Loads the model library (model_library.h) with the first model, then gives the helper
    // its job, the spare's when one is given, else one started now; then eRunning, or
    // eRefused when the library cannot be loaded or the helper could not be started.
    TState Start(TModelImportSpare* spare = nullptr);
    // Answers the helper for at most about the time (a file being sent goes on with the next
    // poll), then looks whether it has finished.
    TState Poll(std::chrono::steady_clock::duration budget = kPollTime);
    // The imported scene, the caller's from now on (released with ReleaseModelScene).
    const aiScene* TakeScene();
    const std::string& GetReason() const { return m_reason; }

    // The helper program: beside the player unless set (tests run it from elsewhere).
    static void SetHelper(const std::string& path);

private:
    TState Refuse(std::string reason);
    // The job sent to a helper that is waiting for it; false when it is gone.
    bool SendJob();
    // The helper's requests answered in turn until the time is up; all that it said, once
    // it has ended.
    void Converse(std::chrono::steady_clock::time_point until, bool toTheEnd);
    // The answer as far as the socket takes it until the time; false while it is not out.
    bool SendAnswer(std::chrono::steady_clock::time_point until);
    // The helper's next whole line, when one arrives before the time.
    bool NextLine(std::string& line, std::chrono::steady_clock::time_point until);
    // After a read that found nothing: whether more has come before the time.
    bool WaitForLine(std::chrono::steady_clock::time_point until) const;
    // One line of the helper: a file to answer, or the end of the import.
    void HandleLine(const std::string& line);
    void AnswerOpen(const std::string& name);
    void ReadScene();
    TState PollScene();
    TState RefuseEnded(int status);

    TModelFileSystem m_files;
    std::unique_ptr<TChildProcess> m_helper;
    std::string m_sceneFile;
    std::chrono::steady_clock::time_point m_deadline;
    std::string m_received;
    TModelFileAnswer m_answer;
    // The name of the file being sent.
    std::string m_answered;
    int m_opened = 0;
    TState m_state = eRunning;
    std::string m_reason;
    // The scene file once the helper has said it is written.
    std::unique_ptr<TModelSceneFile> m_sceneRead;
    const aiScene* m_scene = nullptr;
};
