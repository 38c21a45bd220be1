#pragma once

#include <cstddef>

struct TMovieState;

// Bytes of decoded sound kept at most between two pieces handed to the device.
constexpr size_t kMovieAudioBufferSize = 288000;

// The movie's sound: decoded on SDL's audio thread, as the device asks for it, converted to
// signed 16-bit samples (mono stays mono, anything else becomes stereo) and mixed at the
// music volume, or silent while the sound system is muted.

// Opens the stream's decoder and an audio device of its own and starts it; false with a
// message when the device refuses.
bool MovieOpenAudio(TMovieState& state, int streamIndex);
// Stops the device (waking a callback that waits for packets first) and frees the decoder.
void MovieCloseAudio(TMovieState& state);

// The device's callback: fills the stream with the next bytes of sound.
void MovieAudioCallback(void* userdata, unsigned char* stream, int length);
// Decodes the next piece of sound into the audio buffer; its size in bytes, or -1 when there
// is none (the sound has ended or its next packet has not come yet, playback was aborted).
int MovieDecodeAudioFrame(TMovieState& state);
