#include "app/master_control/master_control.h"
#include "graphics/renderer/graphics_interface.h"
#include "mmedialib/sound/sound_interface.h"
#include "mmedialib/video/movie_player.h"
#include "model/core/quorvellan_object.h"
#include "model/game/quorvellan_game.h"
#include "model/schema/game_schema_names.h"

// The movie is always fitted into the game's view, full-screen flag or not.
bool TMasterControl::PlayVideo(const std::string& path, bool /*fullScreen*/, int soundHandling) {
    if (!m_videosEnabled || path.empty()) return false;
    if (!InitMoviePlayer()) return false;
    // An empty frame clears the window before the movie's first one.
    if (TGraphicsInterface* renderer = TGraphicsInterface::Instance()) {
        renderer->BeginFrame();
        renderer->EndFrame();
    }
    TSoundInterface* sound = GetSoundInterface();
    if (sound && soundHandling == 2) {
        sound->ReleaseAll();
    } else if (sound) {
        sound->PauseAll();
    }
    bool encrypted = m_game->GetGameObject().GetBool(GameVideosEncrypted);
    bool played = PlayMovie(path, sound, encrypted);
    if (sound && soundHandling == 1) sound->ResumeAll();
    return played;
}
