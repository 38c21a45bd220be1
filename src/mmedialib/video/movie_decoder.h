#pragma once

struct AVCodecContext;
struct AVStream;

// Finds and opens the decoder of a stream with the player's decoder settings; null when the
// stream has no usable decoder.
AVCodecContext* MovieOpenDecoder(AVStream* stream);
