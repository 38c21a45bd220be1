#pragma once

#include <cstdint>

struct AVCodecContext;
struct AVFormatContext;
struct AVStream;

// Finds and opens the decoder of a stream with the player's decoder settings; null when the
// stream has no usable decoder. A video decoder refuses pictures of more than maxPixels.
AVCodecContext* MovieOpenDecoder(AVStream* stream, int64_t maxPixels = 0);
// Reads the streams' parameters, decoding a few pictures of each, none of more than
// maxPixels; false when the file tells too little.
bool MovieFindStreamInfo(AVFormatContext* format, int64_t maxPixels);
