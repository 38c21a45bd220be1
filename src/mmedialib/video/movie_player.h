#pragma once

#include <functional>
#include <string>

class TSignalSlot;
struct TMovieLibraryFiles;

// The video player: plays one movie modally inside the game window, with its sound through
// an audio device of its own at the music volume, until it has ended or the player pressed
// Escape. Its own event loop replaces the main loop meanwhile; nothing of the game runs.

// Called before each playback.
bool InitMoviePlayer();

// Plays the movie a path names (see TMovieSource for where it is read from), asking the
// sound system for the music volume and the mute state; the first movie loads FFmpeg.
// Afterwards the movie texture is gone and a cleared frame is shown. True when the movie was
// played; false, with a message, when FFmpeg could not be loaded or the movie could not be
// opened or decoded.
bool PlayMovie(const std::string& path, TSignalSlot* sound, bool headersEnciphered);

// What the last playback showed, for the log and for measuring the player.
struct TMoviePlaybackStats {
    int picturesShown = 0;
    int picturesDropped = 0;
    // The largest distance between a shown picture's time and the sound's, in seconds; 0
    // for a movie without sound.
    double largestOffset = 0;
    // The same from the movie's second second on, once picture and sound have settled.
    double largestSettledOffset = 0;
};
const TMoviePlaybackStats& LastMoviePlayback();

// Whether the game window has the input focus; the movie is muted while it has not. Tests
// replace the window's answer; an empty function restores it.
void SetMovieFocusQuery(std::function<bool()> query);

// The files FFmpeg is loaded from, the compiled-against versions' by default; tests name
// files that cannot be loaded. No longer matters once FFmpeg is loaded.
void SetMovieLibraryFiles(const TMovieLibraryFiles& files);
