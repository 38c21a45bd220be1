#pragma once

// FFmpeg's own messages, warnings and worse, go to the game's log while a movie plays, so a
// movie that plays badly says why where the player looks; the rest stays unsaid.
void RouteMovieLogToGameLog();
// Silences FFmpeg between playbacks.
void SilenceMovieLog();
