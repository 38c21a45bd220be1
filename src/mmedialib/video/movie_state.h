#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "mmedialib/video/movie_converter.h"
#include "mmedialib/video/movie_packet_queue.h"
#include "mmedialib/video/movie_player.h"
#include "mmedialib/video/movie_resampler.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVStream;
class TGraphicsInterface;
class TMovieSource;
class TSignalSlot;

// The one picture between the video thread and the main thread: converted to RGB24 on the
// video thread, its buffer and texture made on the main thread (which owns the renderer).
struct TMoviePicture {
    // Width x height x 3 bytes, rows packed.
    std::unique_ptr<uint8_t[]> rgb;
    int width = 0;
    int height = 0;
    // A pixel's width over its height.
    double pixelAspect = 1.0;
    double pts = 0;
    int64_t position = -1;
    double targetClock = 0;
    bool allocated = false;
    // The main thread had no memory for the picture.
    bool allocationFailed = false;
    // The size the video thread asks the main thread to allocate.
    int wantedWidth = 0;
    int wantedHeight = 0;
    double wantedPixelAspect = 1.0;
};

// The piece of sound the device was last handed: the time of its first sample, when it was
// handed over (the device starts playing it then) and how long it lasts.
struct TMoviePlayedSound {
    double clock = 0;
    double handedAt = 0;
    double seconds = 0;
};

// What the playback's audio side keeps. The decoded buffer, the decoder and the running
// clock belong to SDL's audio thread; what other threads read is atomic or under the lock of
// the piece last played.
struct TMovieAudio {
    int streamIndex = -1;
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
    TMovieResampler resampler;
    AVFrame* frame = nullptr;
    TMoviePacketQueue queue;
    uint32_t device = 0;
    int channels = 0;
    // The device's rate, which the sound is resampled to.
    int sampleRate = 0;
    int mixVolume = 128;
    // The decoded frame being resampled, and how many of its samples have been.
    bool framePending = false;
    int frameOffset = 0;
    int64_t frameTimestamp = 0;

    std::vector<uint8_t> buffer;
    size_t bufferSize = 0;
    size_t bufferIndex = 0;
    double clock = 0;

    // Where the device's playing stood when it was last handed a piece; other threads read it
    // under the lock.
    mutable std::mutex playedMutex;
    TMoviePlayedSound played;
    // The decoder gave out its last samples and they went to the device.
    std::atomic<bool> finished = false;
    // The sound waits for the first picture, so that it does not run ahead of a picture
    // that is slow to come: set once the first picture is shown (or found too late to be),
    // and at once for a movie without pictures or once they have ended.
    std::atomic<bool> started = false;
    // The device was last given silence: the sound has ended, or has not begun, and its
    // clock stands still, so the pictures keep their own time meanwhile.
    std::atomic<bool> silent = true;
};

// What the playback's video side keeps. The decoder, the scaler and the skip counter belong
// to the video thread; the picture and the frame timer to the picture lock.
struct TMovieVideo {
    int streamIndex = -1;
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
    TMovieConverter converter;
    AVFrame* frame = nullptr;
    TMoviePacketQueue queue;
    std::thread thread;

    TMoviePicture picture;
    int pictureCount = 0;
    std::mutex pictureMutex;
    std::condition_variable pictureCondition;

    // The time one picture stands for.
    double frameDuration = 0;
    // The shape of a pixel as the container gives it (width over height), which holds over
    // the pictures' own; 0 when it gives none.
    double streamPixelAspect = 0;
    // The time stamp the next picture is expected to have.
    std::atomic<double> clock = 0;
    // The shown picture's time stamp, and how far it was from the wall clock then.
    std::atomic<double> currentPts = 0;
    std::atomic<double> currentPtsDrift = 0;
    // When the last queued picture is due; under the picture lock, as the main thread sets
    // it again when the first picture is shown and when the sound begins.
    double frameTimer = 0;
    bool timerStarted = false;
    double frameLastPts = 0;
    double frameLastDelay = 0;
    // Of the pictures decoded, one in this many is shown: it grows while pictures come late
    // and shrinks while they wait for the screen.
    std::atomic<double> skipRatio = 1.0;
    double skipCounter = 0;
    // The decoder gave out its last picture.
    std::atomic<bool> finished = false;
    // The first picture shown: its time stamp and when; and whether the picture after it
    // waits for the sound to begin. The main thread's.
    double firstShownPts = 0;
    double firstShownAt = 0;
    bool waitingForSound = false;
};

// Everything one playback shares between its threads: the demultiplexer (decode) thread, the
// video thread, the refresh thread, SDL's audio thread and the main thread.
struct TMovieState {
    std::string fileName;
    TMovieSource* source = nullptr;
    AVFormatContext* format = nullptr;

    std::thread decodeThread;
    std::thread refreshThread;
    std::atomic<bool> abortRequest = false;
    std::atomic<bool> refreshPending = false;
    // The movie could not be opened or decoded.
    std::atomic<bool> failed = false;
    // The decode thread played the movie out to its end.
    std::atomic<bool> playedOut = false;
    // The window was closed or the process told to end: the game ends after the movie.
    bool quitRequested = false;
    // The widest and tallest picture the renderer can show.
    int maxPictureSize = 0;

    TMovieAudio audio;
    TMovieVideo video;
    // Kept by the main thread.
    TMoviePlaybackStats stats;

    // Asked for the music volume and the mute state, told to mute.
    TSignalSlot* sound = nullptr;
    TGraphicsInterface* renderer = nullptr;
    std::function<bool()> hasInputFocus;
};
