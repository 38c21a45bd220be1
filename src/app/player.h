#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/input_translator.h"
#include "app/startup_settings.h"
#include "platform/game_window.h"

class TGraphicsOGL;
class TMainLoopTarget;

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
    bool LoadGameFile();
    void ChooseBaseDirectory(const std::string& company, const std::string& gameName);
    void OpenLogFile();
    void CreateRenderer();
    bool SetVideoMode();
    void DeleteRenderer();
    void ShutdownPlayer();

    TStartupSettings m_settings;
    std::string m_workingDirectory;
    std::string m_baseDirectory;
    std::string m_gameFile;
    bool m_firstConfigRead = false;
    bool m_volumesHandedOver = false;
    TSize m_windowSize{640, 480};
    TSize m_gameSize{640, 480};
    TRect m_viewport;
    int m_longPressTime = 0;
    TGameWindow m_window;
    // Declared after the window: the renderer goes first, while its OpenGL context exists.
    std::unique_ptr<TGraphicsOGL> m_renderer;
    std::unique_ptr<TMainLoopTarget> m_loopTarget;
};
