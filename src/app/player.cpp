/*
 * Takes the player from the command line to its exit code. Run starts SDL, lets InitPlayer gather
 * the settings, find the game file and build renderer, window and loop target, then runs the main
 * loop. Settings come from the command line and, depending on what it gave, from a config file in
 * the working directory and one in the base directory. A failed step ends InitPlayer early, so
 * ShutdownPlayer has to cope with a player that is only partly built.
 */
#include "app/player.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/command_line.h"
#include "app/config_file.h"
#include "app/game_file_location.h"
#include "app/main_loop.h"
#include "app/shell_loop_target.h"
#include "app/startup_decisions.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/path.h"
#include "build_info.h"
#include "ext/mdump/crash_dump_writer.h"
#include "graphics/renderer/graphics_ogl.h"
#include "platform/sdl_system.h"
#include "platform/single_instance.h"
#include "platform/user_directories.h"

TPlayer::TPlayer() = default;
TPlayer::~TPlayer() = default;

int TPlayer::Run(const std::vector<std::string>& args) {
    TSingleInstanceChecker instance(
        fmt::sprintf("Quorvellan Player-%s", UserDirectories::UserName()));
    // The check comes before SDL is started, so a second player leaves without opening anything.
    // The user name in the instance name keeps players of different users apart.
    if (instance.IsAnotherRunning()) return -1;

    std::string error;
    if (!SdlSystem::Init(error)) {
        LogError("Unable to open SDL: %s", error);
        std::exit(1);
    }
    // Registered only after Init succeeded; the exit above therefore does not run Quit. It covers
    // both later returns from Run.
    std::atexit(&SdlSystem::Quit);
    if (!SdlSystem::InitAudio(error)) LogWarning("No audio device, playing silently: %s", error);
    SdlSystem::StartTextInput();

    if (!InitPlayer(args)) {
        LogError("Init failed, could not load game");
        // Needed after a failure too, since the renderer, window or log file may already be open.
        ShutdownPlayer();
        return 1;
    }
    // InitPlayer creates the loop target as its last step, so it can be dereferenced only after
    // InitPlayer returned true.
    TInputTranslator input(*m_loopTarget, TClock::Current().NowMilliseconds());
    input.SetViewport(m_viewport, m_gameSize.width, m_gameSize.height);
    input.SetLongPressTime(m_longPressTime);
    RunMainLoop(*m_loopTarget, input, m_window);
    ShutdownPlayer();
    return 0;
}

bool TPlayer::ParseArguments(const std::vector<std::string>& args) {
    // The program's name alone is a valid command line and leaves the settings as they are.
    if (args.size() <= 1) return true;
    std::string errors;
    if (ParseCommandLine(args, m_settings, errors)) return true;
    std::fputs(errors.c_str(), stderr);
    LogError("Invalid command line parameters. See stderr.txt for usage.");
    return false;
}

// Opens the file only to prove that it can be read, closes it again and keeps the resolved path in
// m_gameFile.
bool TPlayer::LoadGameFile() {
    m_gameFile = LocateGameFile(m_settings.gameFile, UserDirectories::ProgramDirectory());
    std::string found = Paths::Resolve(m_gameFile);
    std::FILE* file = found.empty() ? nullptr : std::fopen(found.c_str(), "rb");
    if (!file) {
        // The reason is saved before the first LogError, which could change errno. When no path
        // was resolved fopen never ran, so ENOENT stands in for it.
        const int reason = found.empty() ? ENOENT : errno;
        LogError("Error loading game from file '%s'!", m_settings.gameFile);
        // A relative name was looked up beside the program: say where, and why it failed.
        if (m_gameFile.empty()) {
            LogError("Could not open the game file: no file name was given");
        } else {
            LogError("Could not open '%s': %s", found.empty() ? m_gameFile : found,
                     std::strerror(reason));
        }
        return false;
    }
    std::fclose(file);
    m_gameFile = found;
    return true;
}

void TPlayer::ChooseBaseDirectory(const std::string& company, const std::string& gameName) {
    std::string data = m_settings.useLocalDirectory ? UserDirectories::LocalDataDirectory()
                                                    : UserDirectories::RoamingDataDirectory();
    m_baseDirectory = StartupDecisions::BaseDirectory(m_workingDirectory, company, gameName, data);
    // A directory that cannot be created is logged but does not stop the start; m_baseDirectory
    // keeps the chosen path.
    if (!gameName.empty() && !Paths::CreateDirectories(m_baseDirectory, 0777)) {
        LogError("Could not create the directory '%s'", m_baseDirectory);
    }
}

void TPlayer::OpenLogFile() {
    if (m_settings.given.logFile) return;
    // The name is appended without a separator, so m_baseDirectory must end in a slash.
    std::string path = m_baseDirectory + "messages.log";
    // Mode "w" empties the log of an earlier run. If the file cannot be opened, the start goes on
    // without it.
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file) {
        TLog::SetFile(file, path);
    } else {
        LogError("Could not open log file '%s'", path);
    }
}

bool TPlayer::InitPlayer(const std::vector<std::string>& args) {
    m_settings = TStartupSettings();
    // Holds until the settings have been read; messages from parsing and the first config file
    // pass through this threshold.
    TLog::SetThreshold(eLogWarning);
    m_workingDirectory = Paths::WithTrailingSlash(Paths::CurrentDirectory());
    // The first config file is looked for in the working directory, because the final base
    // directory is chosen only after the game file is found.
    m_baseDirectory = m_workingDirectory;

    if (!ParseArguments(args)) return false;
    // Whenever the command line names no game file, also when it holds other options;
    // only the file's game file is then not used.
    if (m_settings.gameFile.empty()) {
        ReadConfigFile(m_baseDirectory, TConfigTargets::For(m_settings));
        m_firstConfigRead = true;
    }
    TLog::SetThreshold(m_settings.logLevel);

    if (!LoadGameFile()) return false;
    const std::string company;
    const std::string gameName;
    ChooseBaseDirectory(company, gameName);
    // The dump directory and the log file both depend on the base directory, so they follow
    // ChooseBaseDirectory.
    TCrashDumpWriter::SetDumpDirectory(m_baseDirectory);
    OpenLogFile();
    if (StartupDecisions::ReadConfigAgain(m_firstConfigRead, gameName)) {
        // The second read goes into a copy, so m_settings still holds the two values that are put
        // back afterwards.
        TStartupSettings again = m_settings;
        ReadConfigFile(m_baseDirectory, TConfigTargets::For(again));
        // The threshold and the game file are fixed by now; everything else may change.
        again.logLevel = m_settings.logLevel;
        again.gameFile = m_settings.gameFile;
        m_settings = again;
    }
    if (StartupDecisions::WarnResolutionInWindow(m_settings)) {
        LogWarning("The command line parameter 'resolution' can only be used in fullscreen "
                   "mode. Parameter is ignored.");
    }
    CreateRenderer();
    m_volumesHandedOver = true;

    TSize desktop;
    // The desktop is asked for its size only in full screen; otherwise desktopKnown is false and
    // the size stays unset.
    bool desktopKnown = m_settings.fullScreen &&
                        TGameWindow::GetDesktopSize(desktop.width, desktop.height);
    m_windowSize = StartupDecisions::WindowSize(m_settings, m_gameSize, desktopKnown, desktop);
    // Needs both the renderer, which it initialises, and m_windowSize, which it opens the window
    // with.
    if (!SetVideoMode()) {
        LogError("Unable to open screen surface.");
        return false;
    }
    TGameWindow::ShowSystemCursor(false);
    m_loopTarget = std::make_unique<TShellLoopTarget>(*m_renderer);
    return true;
}

void TPlayer::CreateRenderer() {
    // The callback refers to m_window through this, so the renderer can be created before the
    // window is open. The player must outlive the renderer.
    m_renderer = std::make_unique<TGraphicsOGL>([this] { m_window.SwapBuffers(); },
                                                m_settings.useTextureForWidescreen);
    TGraphicsInterface::SetInstance(m_renderer.get());
}

bool TPlayer::SetVideoMode() {
    if (!m_window.Open(BuildInfo::kProductName, m_windowSize.width, m_windowSize.height,
                       m_settings.fullScreen)) {
        LogError("problem with SDL_SetVideoMode (%d, %d): %s", m_windowSize.width,
                 m_windowSize.height, TGameWindow::LastError());
        return false;
    }
    // The renderer works in drawable pixels; the mouse arrives in the same pixels because
    // the window does not ask for high-DPI scaling.
    TRenderSize surface;
    m_window.GetDrawableSize(surface.width, surface.height);
    // Runs after the window is open, since the surface size comes from it and OpenGL needs the
    // window's context. Run later hands m_viewport to the input translator.
    if (!m_renderer->Initialize(surface, {m_gameSize.width, m_gameSize.height}, m_viewport)) {
        LogError("problem with initialization of graphics interface: %s", TGameWindow::LastError());
        // The hint about wide-screen support is logged only when window and game differ in size.
        if (!(m_windowSize == m_gameSize)) {
            LogError("Make sure graphics driver is up-to-date. If this does not work disabling "
                     "wide-screen support could help.");
        }
        return false;
    }
    return true;
}

void TPlayer::DeleteRenderer() {
    if (!m_renderer) return;
    // The shared pointer is cleared before the renderer is freed, so TGraphicsInterface::Instance
    // gives null instead of a dangling pointer.
    TGraphicsInterface::SetInstance(nullptr);
    m_renderer.reset();
}

void TPlayer::ShutdownPlayer() {
    // The volumes are written back only once they were handed to the game: a start-up
    // that failed before must not overwrite the user's settings with the defaults.
    if (m_volumesHandedOver) {
        WriteConfigVolumes(m_baseDirectory, m_settings.musicVolume, m_settings.soundVolume,
                           m_settings.speechVolume);
        // Cleared so that a second call does not write the volumes again.
        m_volumesHandedOver = false;
    }
    // Taken down in reverse: the loop target was built on the renderer, and the renderer swaps the
    // window's buffers. The log closes last, so messages from the earlier steps can still reach
    // it.
    m_loopTarget.reset();
    DeleteRenderer();
    m_window.Close();
    TLog::CloseFile();
}
