#include "mmedialib/video/movie_player.h"

#include <SDL.h>

#include <cmath>
#include <utility>

#include "base/log.h"
#include "base/signal_slot.h"
#include "base/sound_signals.h"
#include "graphics/renderer/graphics_interface.h"
#include "mmedialib/video/movie_event_loop.h"
#include "mmedialib/video/movie_events.h"
#include "mmedialib/video/movie_library.h"
#include "mmedialib/video/movie_log.h"
#include "mmedialib/video/movie_screen.h"
#include "mmedialib/video/movie_source.h"
#include "mmedialib/video/movie_state.h"
#include "mmedialib/video/movie_stream.h"

namespace {

// Without a renderer nothing is shown, and no size is too large for it.
constexpr int kMaxPictureSizeUnshown = 16384;

std::function<bool()> g_focusQuery;
TMoviePlaybackStats g_lastPlayback;
TMovieLibraryFiles g_libraryFiles = CompiledMovieLibraryFiles();

bool WindowHasFocus() { return SDL_GetKeyboardFocus() != nullptr; }

// SDL's mixing volume (0..128) for the music volume; none while sounds are switched off
// (-ns), which silences movies too.
int MixVolume(TSignalSlot* sound) {
    if (!sound) return SDL_MIX_MAXVOLUME;
    TSignalMessage reply;
    sound->OnSignal(MakeSoundSignal(eSignalSoundIsDisabled), reply);
    if (reply.value1 == 1) return 0;
    sound->OnSignal(MakeSoundSignal(eSignalSoundMusicVolume), reply);
    return int(std::trunc(reply.value1 / 100.0 * SDL_MIX_MAXVOLUME));
}

// FFmpeg is loaded with the first movie; without it no movie plays, and the game goes on.
bool LoadMovieLibrary(const std::string& path) {
    std::string error;
    if (MovieLibrary().Load(g_libraryFiles, error)) return true;
    LogError("Could not play video file '%s': %s", path, error);
    return false;
}

// Plays the opened movie to its end; false when it could not be decoded.
bool RunMoviePlayer(TMovieSource& source, TSignalSlot* sound) {
    if (!InitMoviePlayer()) return false;
    RouteMovieLogToGameLog();
    FlushMovieEvents();
    auto state = std::make_unique<TMovieState>();
    state->sound = sound;
    state->renderer = TGraphicsInterface::Instance();
    state->maxPictureSize =
        state->renderer ? state->renderer->GetMaxMovieSize() : kMaxPictureSizeUnshown;
    state->hasInputFocus = g_focusQuery ? g_focusQuery : &WindowHasFocus;
    state->audio.mixVolume = MixVolume(sound);
    // A movie started without the focus is silent from its first sample.
    MovieSyncMuteWithFocus(*state);
    OpenMovieStream(*state, source.GetName(), source);
    MovieEventLoop(*state);
    MovieExit(*state);
    g_lastPlayback = state->stats;
    // A movie whose pictures all failed to decode has not been played.
    if (state->playedOut && state->video.stream && !state->failed &&
        g_lastPlayback.picturesShown + g_lastPlayback.picturesDropped == 0) {
        LogWarning("Could not decode any picture of video file '%s'", source.GetName());
        state->failed = true;
    }
    LogInfo("Movie '%s': %d pictures shown, %d dropped, picture and sound at most %d ms apart",
            source.GetName(), g_lastPlayback.picturesShown, g_lastPlayback.picturesDropped,
            int(g_lastPlayback.largestOffset * 1000));
    return !state->failed;
}

bool OpenAndPlay(const std::string& path, TSignalSlot* sound, bool headersEnciphered) {
    TMovieSource source;
    if (source.Open(path, headersEnciphered)) return RunMoviePlayer(source, sound);
    LogWarning("Could not open video file '%s'", source.GetName());
    return false;
}

}  // namespace

bool InitMoviePlayer() {
    if (RegisterMovieEvents()) return true;
    LogError("The video player cannot start: SDL has no event numbers left");
    return false;
}

bool PlayMovie(const std::string& path, TSignalSlot* sound, bool headersEnciphered) {
    g_lastPlayback = {};
    const bool played = LoadMovieLibrary(path) && OpenAndPlay(path, sound, headersEnciphered);
    if (TGraphicsInterface* renderer = TGraphicsInterface::Instance()) {
        renderer->DeleteMovieTexture();
        renderer->BeginFrame();
        renderer->EndFrame();
    }
    return played;
}

const TMoviePlaybackStats& LastMoviePlayback() { return g_lastPlayback; }

void SetMovieFocusQuery(std::function<bool()> query) { g_focusQuery = std::move(query); }

void SetMovieLibraryFiles(const TMovieLibraryFiles& files) {
    g_libraryFiles = files;
}
