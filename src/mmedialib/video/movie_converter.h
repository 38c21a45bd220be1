#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct AVFrame;
struct SwsContext;

// Turns decoded pictures into tightly packed RGB24 rows, as the renderer uploads them.
// swscale's fast converters work in blocks of pixels: they write past the end of a row whose
// width is not a multiple of their block, and leave the last pixels of a row unconverted when
// the line size leaves them no room for it. So the conversion goes into a buffer of its own,
// aligned, with rows rounded up and room after the last one, and the rows are copied out.
class TMovieConverter {
public:
    TMovieConverter() = default;
    ~TMovieConverter();
    TMovieConverter(const TMovieConverter&) = delete;
    TMovieConverter& operator=(const TMovieConverter&) = delete;

    // Converts the frame into `rgb`, which holds width x height x 3 bytes; false when the
    // frame's format cannot be converted or there is no memory for it, with a message.
    bool Convert(const AVFrame* frame, uint8_t* rgb);

private:
    bool Reserve(int width, int height);
    void SetRange(bool fullRange);

    struct TFree {
        void operator()(uint8_t* bytes) const;
    };
    SwsContext* m_scaler = nullptr;
    std::unique_ptr<uint8_t, TFree> m_buffer;
    size_t m_bufferSize = 0;
    int m_lineSize = 0;
    bool m_fullRange = false;
};
