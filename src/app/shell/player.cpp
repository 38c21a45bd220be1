#include "app/shell/player.h"

#include <cstdio>
#include <cstdlib>

#include "app/field_watching/h_game_control.h"
#include "app/shell/command_line.h"
#include "app/shell/config_file.h"
#include "app/shell/game_file_location.h"
#include "app/shell/game_loop_target.h"
#include "app/shell/long_press_time.h"
#include "app/shell/main_loop.h"
#include "app/shell/startup_decisions.h"
#include "base/clock.h"
#include "base/hand_over.h"
#include "base/log.h"
#include "base/path.h"
#include "base/quit_request.h"
#include "base/startup_trace.h"
#include "base/thread_start.h"
#include "build_info.h"
#include "ext/mdump/crash_dump_writer.h"
#include "graphics/pictures/picture_pixel_lookup.h"
#include "graphics/renderer/graphics_ogl.h"
#include "mmedialib/sound/pending_sound.h"
#include "mmedialib/sound/sound_interface.h"
#include "mmedialib/sound_openal/sound_openal.h"
#include "model/database/data_model.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"
#include "model/xml/xml_file_reader.h"
#include "platform/file_size_limit.h"
#include "platform/file_status.h"
#include "platform/message_box.h"
#include "platform/quit_events.h"
#include "platform/quit_watchdog.h"
#include "platform/sdl_system.h"
#include "platform/single_instance.h"
#include "platform/temp_directory.h"
#include "platform/user_directories.h"
#include "script/lua_state/scripting.h"

TPlayer::TPlayer() = default;
TPlayer::~TPlayer() = default;

int TPlayer::Run(const std::vector<std::string>& args) {
    // As command-line programs answer it: the usage on standard output, and nothing starts.
    if (AsksForHelp(args)) {
        std::fputs(CommandLineUsage(CommandLineProgram(args)).c_str(), stdout);
        return 0;
    }
    StartupTrace::Begin();
    // Before anything is written: the log, the configuration and the savegames.
    TreatFileSizeLimitAsFailedWrite();
    QuitEvents::CatchEndSignals();
    if (!QuitWatchdog::Start()) LogWarning("A quit request cannot end a player that hangs.");
    TSingleInstanceChecker instance(
        fmt::sprintf("Quorvellan Player-%s", UserDirectories::UserName()));
    if (instance.IsAnotherRunning()) return -1;
    TempDirectory::RemoveLeftBehind();

    if (!InitPlayer(args)) {
        // A quit asked for while the game's tables were read is a normal end, not a failure.
        if (QuitRequest::IsRaised()) {
            ShutdownPlayer(true);
            return 0;
        }
        const std::string message = LogStartupError();
        ShutdownPlayer(false);
        // The game window goes before the box comes.
        SdlSystem::Quit();
        ShowMessageBox("qvplayer", message);
        return 1;
    }
    TInputTranslator input(*m_loopTarget, TClock::Current().NowMilliseconds());
    input.SetViewport(m_viewport, m_gameSize.width, m_gameSize.height);
    RunMainLoop(*m_loopTarget, input, m_window);
    ShutdownPlayer(true);
    return 0;
}

// Someone who started the player from a desktop sees no standard error: the text returned
// is shown in a message box as well.
std::string TPlayer::LogStartupError() {
    const std::string failed = "Init failed, could not load game";
    const std::string cause = TLog::GetLastError();
    LogError("%s", failed);
    return cause.empty() ? failed : cause + "\n\n" + failed;
}

bool TPlayer::ParseArguments(const std::vector<std::string>& args) {
    if (args.size() <= 1) return true;
    std::string errors;
    if (ParseCommandLine(args, m_settings, errors)) return true;
    std::fputs(errors.c_str(), stderr);
    LogError("Invalid command line parameters. The usage went to standard error; '%s --help' "
             "prints it in a terminal.",
             CommandLineProgram(args));
    return false;
}

namespace {

TSize GameSizeOf(TQuorvellanGame& db) {
    const TPoint size = db.GetGameObject().GetPoint(GameWindowResolution);
    return {size.x, size.y};
}

}  // namespace

// SDL, then the window with its OpenGL context, start while the game file is read: only the
// window needs SDL, and each takes a while. The game's size, most often read by the time
// SDL has started, is the window's; the loading screen's pictures are decoded after it is
// handed over. Without SDL the process ends, whatever the read gave.
bool TPlayer::LoadGameWhileSdlStarts() {
    m_game = std::make_unique<TQuorvellanGame>();
    m_gameControl = std::make_unique<THGameControl>(*m_game);
    SetSkipLastModified(true);
    // The oldest sprite form takes its colour key from a pixel of the picture.
    InstallPicturePixelLookup();
    m_reader = std::make_unique<TXMLFileReader>();
    bool loaded = false;
    bool sdl = false;
    std::string sdlError;
    THandOver<TSize> gameSize;
    const bool ran = ThreadStart::RunBeside(
        [&] {
            loaded = m_gameControl->LoadGameFile(m_settings.gameFile, *m_reader,
                                                 m_settings.useLocalDirectory);
            if (loaded) gameSize.Give(GameSizeOf(*m_game));
            StartupTrace::Step("game file read");
            if (loaded) m_gameControl->DecodeLoadingPictures();
        },
        [&] {
            sdl = SdlSystem::Init(sdlError);
            if (!sdl) return;
            StartupTrace::Step("SDL started");
            const TSize size = StartupDecisions::PreparedWindowSize(m_settings, gameSize.Take());
            m_window.Prepare(BuildInfo::kProductName, size.width, size.height);
            StartupTrace::Step("window prepared");
        });
    if (!sdl) EndWithoutSdl(sdlError);
    QuitEvents::InstallWindowPoll();
    std::atexit(&SdlSystem::Quit);
    // SDL's audio serves only the videos' sound and starts with the first of them.
    SdlSystem::StartTextInput();
    if (ran && loaded) return true;
    LogError("Error loading game from file '%s'!", m_settings.gameFile);
    LogWhyTheGameFileDidNotOpen();
    return false;
}

// The sound device opens on a thread of its own while the window is shown and the tables
// are read; the game waits for it only when it first plays a sound. Opened beside the
// window's own making, as before, the two slowed each other down. The device is the
// system's default; without one the game plays silently.
void TPlayer::OpenSoundDevice() {
    const TStartupSettings settings = m_settings;
    m_gameControl->SetSoundInterface(std::make_unique<TPendingSound>([settings] {
        auto sound = std::make_unique<TSoundOpenAL>();
        StartupTrace::Step("sound device opened");
        sound->SetVolumes(settings.musicVolume, settings.soundVolume, settings.speechVolume);
        if (settings.soundsOff) sound->SetDisabled(true);
        return std::unique_ptr<TSoundInterface>(std::move(sound));
    }));
    if (m_settings.videosOff) m_gameControl->SetVideosEnabled(false);
}

void TPlayer::EndWithoutSdl(const std::string& error) {
    LogError("Unable to open SDL: %s", error);
    ShutdownPlayer(false);
    std::exit(1);
}

void TPlayer::LogWhyTheGameFileDidNotOpen() const {
    const std::string located =
        LocateGameFile(m_settings.gameFile, UserDirectories::ProgramDirectory());
    if (located.empty()) {
        LogError("Could not open the game file: no file name was given");
        return;
    }
    // A relative name was looked up beside the program: say where, and why it failed. A
    // regular file that may be read failed in its reader, which said why.
    const std::string found = Paths::Resolve(located);
    const std::string path = found.empty() ? located : found;
    const std::string reason = FileStatus::WhyNotReadable(path);
    if (!reason.empty()) LogError("Could not open '%s': %s", path, reason);
}

void TPlayer::ChooseBaseDirectory(const std::string& company, const std::string& gameName) {
    std::string data = m_settings.useLocalDirectory ? UserDirectories::LocalDataDirectory()
                                                    : UserDirectories::RoamingDataDirectory();
    m_baseDirectory = StartupDecisions::BaseDirectory(m_workingDirectory, company, gameName, data);
    if (!gameName.empty() && !Paths::CreateDirectories(m_baseDirectory, 0777)) {
        LogError("Could not create the directory '%s'", m_baseDirectory);
    }
}

void TPlayer::OpenLogFile() {
    if (m_settings.given.logFile) return;
    std::string path = m_baseDirectory + "messages.log";
    std::FILE* file = TLog::OpenFile(path);
    if (file) {
        TLog::SetFile(file, path);
    } else {
        LogError("Could not open log file '%s'", path);
    }
}

void TPlayer::ReadConfigAgain(const std::string& company, const std::string& gameName) {
    if (!StartupDecisions::ReadConfigAgain(m_firstConfigRead, company, gameName)) return;
    TStartupSettings again = m_settings;
    ReadConfigFile(m_baseDirectory, TConfigTargets::For(again));
    // The threshold and the game file are fixed by now; everything else may change.
    again.logLevel = m_settings.logLevel;
    again.gameFile = m_settings.gameFile;
    m_settings = again;
}

bool TPlayer::InitPlayer(const std::vector<std::string>& args) {
    m_settings = TStartupSettings();
    TLog::SetThreshold(eLogWarning);
    m_workingDirectory = Paths::WithTrailingSlash(Paths::CurrentDirectory());
    m_baseDirectory = m_workingDirectory;

    if (!ParseArguments(args)) return false;
    // Whenever the command line names no game file, also when it holds other options;
    // only the file's game file is then not used.
    if (m_settings.gameFile.empty()) {
        ReadConfigFile(m_baseDirectory, TConfigTargets::For(m_settings));
        m_firstConfigRead = true;
    }
    TLog::SetThreshold(m_settings.logLevel);

    if (!LoadGameWhileSdlStarts()) return false;
    TQuorvellanObject game = m_game->GetGameObject();
    const std::string company = game.GetString(GameCompanyName);
    const std::string gameName = game.GetString(GameGameName);
    ChooseBaseDirectory(company, gameName);
    TCrashDumpWriter::SetDumpDirectory(m_baseDirectory);
    OpenLogFile();
    ReadConfigAgain(company, gameName);
    if (StartupDecisions::WarnResolutionInWindow(m_settings)) {
        LogWarning("The command line parameter 'resolution' can only be used in fullscreen "
                   "mode. Parameter is ignored.");
    }
    CreateRenderer();
    OpenSoundDevice();
    InitScripting(m_game.get(), m_baseDirectory);
    StartupTrace::Step("log, settings and scripting ready");
    if (!TakeGameSize()) return false;

    TSize desktop;
    bool desktopKnown = m_settings.fullScreen &&
                        TGameWindow::GetDesktopSize(desktop.width, desktop.height);
    m_windowSize = StartupDecisions::WindowSize(m_settings, m_gameSize, desktopKnown, desktop);
    if (!SetVideoMode()) {
        LogError("Unable to open screen surface.");
        return false;
    }
    TGameWindow::ShowSystemCursor(false);
    StartupTrace::Step("window shown");
    if (!m_gameControl->InitGame(*m_reader, m_settings.language)) return false;
    // The document is read completely; the XML library is shut down before the database.
    m_reader.reset();
    StartupTrace::Step("game initialised");
    m_gameControl->RegisterHandler();
    StartGame();
    StartupTrace::Step("game started");
    m_loopTarget = std::make_unique<TGameLoopTarget>(*m_gameControl);
    return true;
}

// A size the file could not hold would open a window of no size.
bool TPlayer::TakeGameSize() {
    const TSize size = GameSizeOf(*m_game);
    if (size.width <= 0 || size.height <= 0) {
        LogError("The game's window resolution (GameWindowResolution) is %d x %d, which is not "
                 "a size.",
                 size.width, size.height);
        return false;
    }
    m_gameSize = size;
    m_viewport = {0, 0, size.width, size.height};
    LongPressTime::Set(m_game->GetGameObject().GetInt(GameHoldTime));
    return true;
}

// The intro, then the savegame the command line names or a new game. A savegame that
// cannot be loaded starts a new game rather than leaving the window empty.
void TPlayer::StartGame() {
    TQuorvellanObject game = m_game->GetGameObject();
    if (m_settings.intro) {
        m_gameControl->PlayVideo(game.GetPath(GameIntro), game.GetBool(GameFullScreenIntro), 2);
    }
    if (m_settings.savegameSlot >= 0 && m_gameControl->LoadSavegame(m_settings.savegameSlot)) {
        return;
    }
    m_gameControl->StartGame();
    m_gameControl->RunStartAction();
}

void TPlayer::CreateRenderer() {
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
    if (!m_renderer->Initialize(surface, {m_gameSize.width, m_gameSize.height}, m_viewport)) {
        LogError("problem with initialization of graphics interface: %s", TGameWindow::LastError());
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
    m_renderer->ClearSpriteCache();
    TGraphicsInterface::SetInstance(nullptr);
    m_renderer.reset();
}

// The sound system's volumes, or the settings' while there is none.
void TPlayer::WriteVolumes() {
    int music = m_settings.musicVolume;
    int sound = m_settings.soundVolume;
    int speech = m_settings.speechVolume;
    if (const TSoundInterface* system = m_gameControl->GetSoundInterface()) {
        music = system->GetMusicVolume();
        sound = system->GetSoundVolume();
        speech = system->GetSpeechVolume();
    }
    WriteConfigVolumes(m_baseDirectory, music, sound, speech);
}

// The volumes are written back only after a normal end: a start-up that failed must not
// overwrite the user's settings.
void TPlayer::ShutdownPlayer(bool normalEnd) {
    QuitWatchdog::ShutdownBegins();
    m_loopTarget.reset();
    if (m_gameControl) {
        if (normalEnd) WriteVolumes();
        m_gameControl.reset();
    }
    ShutdownScripting();
    m_reader.reset();
    ShutdownDataModel();
    m_game.reset();
    DeleteRenderer();
    QuitRequest::SetPoll(nullptr);
    m_window.Close();
    TLog::CloseFile();
}
