#include "mmedialib/video/movie_converter.h"

#include <cstring>

#include "base/log.h"
#include "mmedialib/video/movie_library.h"

namespace {

// Rows are rounded up to whole blocks of this many pixels and their line size to this many
// bytes, the widest the converters read or write at once.
constexpr int kPixelBlock = 16;
constexpr int kLineAlignment = 64;
// What a converter may write past the last row.
constexpr size_t kTailPadding = 256;

int RoundUp(int value, int step) { return (value + step - 1) / step * step; }

// JPEG's full-range formats are the plain ones with a flag to swscale, which otherwise
// warns of them and makes its context anew for every picture.
AVPixelFormat PlainFormat(const AVFrame* frame, bool& outFullRange) {
    outFullRange = true;
    switch (AVPixelFormat(frame->format)) {
        case AV_PIX_FMT_YUVJ420P: return AV_PIX_FMT_YUV420P;
        case AV_PIX_FMT_YUVJ422P: return AV_PIX_FMT_YUV422P;
        case AV_PIX_FMT_YUVJ444P: return AV_PIX_FMT_YUV444P;
        case AV_PIX_FMT_YUVJ440P: return AV_PIX_FMT_YUV440P;
        case AV_PIX_FMT_YUVJ411P: return AV_PIX_FMT_YUV411P;
        default: break;
    }
    outFullRange = frame->color_range == AVCOL_RANGE_JPEG;
    return AVPixelFormat(frame->format);
}

}  // namespace

void TMovieConverter::TFree::operator()(uint8_t* bytes) const { Av().av_free(bytes); }

// A converter that never converted has touched nothing of FFmpeg, which may not be loaded.
TMovieConverter::~TMovieConverter() {
    if (m_scaler) Av().sws_freeContext(m_scaler);
}

void TMovieConverter::SetRange(bool fullRange) {
    m_fullRange = fullRange;
    int* inverseTable = nullptr;
    int* table = nullptr;
    int sourceRange = 0, targetRange = 0, brightness = 0, contrast = 0, saturation = 0;
    Av().sws_getColorspaceDetails(m_scaler, &inverseTable, &sourceRange, &table, &targetRange,
                                  &brightness, &contrast, &saturation);
    Av().sws_setColorspaceDetails(m_scaler, inverseTable, fullRange ? 1 : 0, table, targetRange,
                                  brightness, contrast, saturation);
}

bool TMovieConverter::Reserve(int width, int height) {
    m_lineSize = RoundUp(RoundUp(width, kPixelBlock) * 3, kLineAlignment);
    const size_t size = size_t(m_lineSize) * size_t(height) + kTailPadding;
    if (size <= m_bufferSize) return true;
    m_buffer.reset(static_cast<uint8_t*>(Av().av_malloc(size)));
    m_bufferSize = m_buffer ? size : 0;
    return m_buffer != nullptr;
}

bool TMovieConverter::Convert(const AVFrame* frame, uint8_t* rgb) {
    const int width = frame->width;
    const int height = frame->height;
    bool fullRange = false;
    const AVPixelFormat format = PlainFormat(frame, fullRange);
    SwsContext* previous = m_scaler;
    m_scaler = Av().sws_getCachedContext(m_scaler, width, height, format, width, height,
                                         AV_PIX_FMT_RGB24, SWS_FAST_BILINEAR, nullptr, nullptr,
                                         nullptr);
    if (!m_scaler) {
        LogError("Cannot initialize the conversion context!");
        return false;
    }
    if (m_scaler != previous || fullRange != m_fullRange) SetRange(fullRange);
    if (!Reserve(width, height)) {
        LogError("Not enough memory to convert a %dx%d picture", width, height);
        return false;
    }
    uint8_t* target[4] = {m_buffer.get(), nullptr, nullptr, nullptr};
    const int targetLineSize[4] = {m_lineSize, 0, 0, 0};
    if (Av().sws_scale(m_scaler, frame->data, frame->linesize, 0, height, target, targetLineSize) !=
        height) {
        return false;
    }
    const size_t rowBytes = size_t(width) * 3;
    for (int y = 0; y < height; ++y) {
        std::memcpy(rgb + size_t(y) * rowBytes, m_buffer.get() + size_t(y) * size_t(m_lineSize),
                    rowBytes);
    }
    return true;
}
