#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/shell/startup_settings.h"
#include "base/geometry.h"
#include "platform/game_window.h"

class TGraphicsOGL;
class TMainLoopTarget;
class THGameControl;
class TQuorvellanGame;
class TXMLFileReader;

// The process's own start-up and shutdown around the main loop.
class TPlayer {
public:
    TPlayer();
    ~TPlayer();

    // The process's exit code: 0 after a normal end, -1 when another instance of the user
    // runs, 1 when the start-up failed.
    int Run(const std::vector<std::string>& args);

private:
    bool InitPlayer(const std::vector<std::string>& args);
    bool ParseArguments(const std::vector<std::string>& args);
    bool LoadGameWhileSdlStarts();
    [[noreturn]] void EndWithoutSdl(const std::string& error);
    // The second line of a failed load: the path tried and the system's reason.
    void LogWhyTheGameFileDidNotOpen() const;
    void ChooseBaseDirectory(const std::string& company, const std::string& gameName);
    void OpenLogFile();
    void ReadConfigAgain(const std::string& company, const std::string& gameName);
    std::string LogStartupError();
    void CreateRenderer();
    void OpenSoundDevice();
    bool TakeGameSize();
    bool SetVideoMode();
    void StartGame();
    void DeleteRenderer();
    void WriteVolumes();
    void ShutdownPlayer(bool normalEnd);

    TStartupSettings m_settings;
    std::string m_workingDirectory;
    std::string m_baseDirectory;
    bool m_firstConfigRead = false;
    TSize m_windowSize{640, 480};
    TSize m_gameSize{640, 480};
    TRect m_viewport;
    TGameWindow m_window;
    // Declared after the window: the renderer goes first, while its OpenGL context exists.
    std::unique_ptr<TGraphicsOGL> m_renderer;
    std::unique_ptr<TQuorvellanGame> m_game;
    std::unique_ptr<TXMLFileReader> m_reader;
    std::unique_ptr<THGameControl> m_gameControl;
    std::unique_ptr<TMainLoopTarget> m_loopTarget;
};
