/*
 * Builds a movie in memory-sized steps: each frame is painted as RGB, converted to the encoder's
 * pixel format, encoded and handed to the muxer, interleaved with a sine tone made sample by
 * sample. One writer object serves one file, and its destructor releases whatever was opened, so a
 * step that fails can simply return. The order is fixed: the encoders are opened and their streams
 * made before the container's header, packets follow it, and both encoders are drained before the
 * trailer. Video and audio share one packet and one encoding routine.
 */
#include "movie_writer.h"

#include <algorithm>
#include <cmath>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace MovieWriter {

namespace {

// The most samples sent at a time to an encoder that takes blocks of any size.
constexpr int kAudioFrameSamples = 1024;
constexpr size_t kReadPadding = 64;

// An encoder and the stream its packets go to. The stream belongs to the format context, while the
// codec context is freed by TWriter. The width and height are those the encoder is now open for,
// and WriteVideoFrame compares each frame with them.
struct TStreamWriter {
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
    int width = 0;
    int height = 0;
};

class TWriter {
public:
    TWriter(const TMovie& movie, std::string& error) : m_movie(movie), m_error(error) {}
    ~TWriter();
    bool Write(const std::string& path);

private:
    bool Fail(const std::string& what, int code = 0);
    bool OpenVideo(int width, int height);
    bool OpenAudio();
    bool WriteVideoFrame(size_t index);
    bool WriteAudioFrame(int64_t firstSample, int count);
    bool Encode(TStreamWriter& writer, AVFrame* frame);
    void FillPicture(AVFrame* frame, const TFrame& spec, size_t index);

    // Both are references, so the movie and the error string must outlive the writer.
    const TMovie& m_movie;
    std::string& m_error;
    AVFormatContext* m_format = nullptr;
    TStreamWriter m_video;
    TStreamWriter m_audio;
    SwsContext* m_scaler = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
};

// The free calls accept null, so this works after a failure at any step. The output is closed
// before the format context is freed, because the pointer to it lives in that context.
TWriter::~TWriter() {
    avcodec_free_context(&m_video.codec);
    avcodec_free_context(&m_audio.codec);
    sws_freeContext(m_scaler);
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    if (m_format) {
        if (m_format->pb) avio_closep(&m_format->pb);
        avformat_free_context(m_format);
    }
}

// Returns false in every case, so a caller can report and leave in one statement. The library's
// reason is added for negative codes; the default 0 leaves the text as it is.
bool TWriter::Fail(const std::string& what, int code) {
    m_error = what;
    if (code < 0) {
        char reason[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(code, reason, sizeof reason);
        m_error += std::string(": ") + reason;
    }
    return false;
}

// Called once before the header and again whenever the frame size changes. The second call
// replaces the encoder but keeps the stream.
bool TWriter::OpenVideo(int width, int height) {
    const bool jpeg = m_movie.videoCodec == "mjpeg";
    const AVCodec* encoder = avcodec_find_encoder_by_name(m_movie.videoCodec.c_str());
    if (!encoder) return Fail("no encoder for " + m_movie.videoCodec);
    avcodec_free_context(&m_video.codec);
    AVCodecContext* codec = m_video.codec = avcodec_alloc_context3(encoder);
    codec->width = m_video.width = width;
    codec->height = m_video.height = height;
    codec->time_base = {1, m_movie.framesPerSecond};
    codec->framerate = {m_movie.framesPerSecond, 1};
    // Motion JPEG is given the full-range variant of 4:2:0, the other encoders the usual
    // limited-range one.
    codec->pix_fmt = jpeg ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
    codec->gop_size = 12;
    codec->sample_aspect_ratio = {m_movie.pixelAspectNum, m_movie.pixelAspectDen};
    // Asks for constant quality in place of a bit rate. The quality is given in lambda units, so
    // the factor turns quantizer 2 into them.
    codec->flags |= AV_CODEC_FLAG_QSCALE;
    codec->global_quality = FF_QP2LAMBDA * 2;
    // Such containers keep the codec's setup data in the file header, so the encoder has to put it
    // in its extradata, and this must be set before the encoder is opened.
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int opened = avcodec_open2(codec, encoder, nullptr);
    if (opened < 0) return Fail("cannot open the video encoder", opened);
    // The parameters are copied after opening, when the extradata exists. On a reopening the
    // stream keeps the size of the first frame.
    if (!m_video.stream) {
        m_video.stream = avformat_new_stream(m_format, nullptr);
        m_video.stream->time_base = codec->time_base;
        m_video.stream->avg_frame_rate = codec->framerate;
        m_video.stream->sample_aspect_ratio = codec->sample_aspect_ratio;
        avcodec_parameters_from_context(m_video.stream->codecpar, codec);
    }
    return true;
}

// The encoder's own layout of the channels where it names the layouts it takes.
void ChooseLayout(const AVCodec* encoder, int channels, AVChannelLayout& outLayout) {
    // The default layout for the count stands when the encoder lists none or none that matches.
    // The list ends at an entry with zero channels.
    av_channel_layout_default(&outLayout, channels);
    for (const AVChannelLayout* layout = encoder->ch_layouts; layout && layout->nb_channels;
         ++layout) {
        if (layout->nb_channels == channels) {
            av_channel_layout_copy(&outLayout, layout);
            return;
        }
    }
}

bool TWriter::OpenAudio() {
    const AVCodec* encoder = avcodec_find_encoder_by_name(m_movie.audioCodec.c_str());
    if (!encoder) return Fail("no encoder for " + m_movie.audioCodec);
    AVCodecContext* codec = m_audio.codec = avcodec_alloc_context3(encoder);
    // Takes the first format the encoder lists. PutSample writes float or 16-bit samples, so it
    // has to be one of those, planar or packed.
    codec->sample_fmt = encoder->sample_fmts ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    codec->sample_rate = m_movie.sampleRate;
    ChooseLayout(encoder, m_movie.channels, codec->ch_layout);
    codec->time_base = {1, m_movie.sampleRate};
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int opened = avcodec_open2(codec, encoder, nullptr);
    if (opened < 0) return Fail("cannot open the audio encoder", opened);
    m_audio.stream = avformat_new_stream(m_format, nullptr);
    m_audio.stream->time_base = codec->time_base;
    avcodec_parameters_from_context(m_audio.stream->codecpar, codec);
    return true;
}

// Sends one frame and writes out every packet that is ready, which may be none or several. A null
// frame drains the encoder, after which that context takes no more frames.
bool TWriter::Encode(TStreamWriter& writer, AVFrame* frame) {
    int result = avcodec_send_frame(writer.codec, frame);
    if (result < 0) return Fail("cannot encode", result);
    while ((result = avcodec_receive_packet(writer.codec, m_packet)) == 0) {
        // The muxer may change the stream's time base when it writes the header, so time stamps
        // are converted from the encoder's units for each packet.
        av_packet_rescale_ts(m_packet, writer.codec->time_base, writer.stream->time_base);
        m_packet->stream_index = writer.stream->index;
        result = av_interleaved_write_frame(m_format, m_packet);
        if (result < 0) return Fail("cannot write a packet", result);
    }
    // EAGAIN means the encoder wants more input and EOF that it is drained; both are normal ends
    // of the loop.
    return result == AVERROR(EAGAIN) || result == AVERROR_EOF || Fail("cannot encode", result);
}

// The colour, with a bright bar moving across it when a pattern is asked for. swscale's fast
// paths read past the end of the last row, so the picture has a row to spare.
void TWriter::FillPicture(AVFrame* frame, const TFrame& spec, size_t index) {
    std::vector<uint8_t> rgb(size_t(spec.width) * size_t(spec.height + 1) * 3 + kReadPadding);
    if (spec.picture) {
        // A picture shorter than the buffer leaves the rest zero, and a longer one is cut, so the
        // copy stays within the buffer.
        std::copy_n(spec.picture->begin(), std::min(spec.picture->size(), rgb.size()), rgb.begin());
    }
    for (int y = 0; y < spec.height && !spec.picture; ++y) {
        for (int x = 0; x < spec.width; ++x) {
            uint8_t* pixel = &rgb[(size_t(y) * size_t(spec.width) + size_t(x)) * 3];
            uint32_t colour = spec.colour;
            if (m_movie.pattern) {
                // The shade is equal along diagonals and shifts by 8 per frame, wrapping at 256.
                // At x 10, y 20, frame 3 it is 10 + 20 + 24 = 54 (0x36), which turns colour
                // 0xFF0000 into 0xC93636.
                const int shade = (x + y + int(index) * 8) & 0xFF;
                colour ^= uint32_t(shade) * 0x010101u;
            }
            pixel[0] = uint8_t(colour >> 16);
            pixel[1] = uint8_t(colour >> 8);
            pixel[2] = uint8_t(colour);
        }
    }
    // The context is reused while the size and format stay the same and rebuilt when they change.
    m_scaler = sws_getCachedContext(m_scaler, spec.width, spec.height, AV_PIX_FMT_RGB24,
                                    spec.width, spec.height, AVPixelFormat(frame->format),
                                    SWS_BICUBIC, nullptr, nullptr, nullptr);
    const uint8_t* source[4] = {rgb.data(), nullptr, nullptr, nullptr};
    const int sourceLineSize[4] = {spec.width * 3, 0, 0, 0};
    sws_scale(m_scaler, source, sourceLineSize, 0, spec.height, frame->data, frame->linesize);
}

bool TWriter::WriteVideoFrame(size_t index) {
    const TFrame& spec = m_movie.frames[index];
    // The old encoder is drained first, since opening the new one frees it along with any pictures
    // it still holds.
    if (spec.width != m_video.width || spec.height != m_video.height) {
        if (!Encode(m_video, nullptr) || !OpenVideo(spec.width, spec.height)) return false;
    }
    AVFrame* frame = av_frame_alloc();
    frame->format = m_video.codec->pix_fmt;
    frame->width = spec.width;
    frame->height = spec.height;
    if (av_frame_get_buffer(frame, 0) < 0) {
        av_frame_free(&frame);
        return Fail("no memory for a picture");
    }
    FillPicture(frame, spec, index);
    // Time stamps count frames: with a start of 2.5 seconds at 10 frames a second, the first is
    // 25.
    frame->pts = int64_t(index) + std::llround(m_movie.startSeconds * m_movie.framesPerSecond);
    const bool written = Encode(m_video, frame);
    av_frame_free(&frame);
    return written;
}

// One sample of the tone into every channel, in the encoder's sample format.
void PutSample(AVFrame* frame, int index, double value) {
    const auto format = AVSampleFormat(frame->format);
    const int channels = frame->ch_layout.nb_channels;
    const bool planar = av_sample_fmt_is_planar(format);
    const bool floats = av_get_packed_sample_fmt(format) == AV_SAMPLE_FMT_FLT;
    for (int c = 0; c < channels; ++c) {
        uint8_t* plane = frame->extended_data[planar ? c : 0];
        // Planar formats have a plane per channel, packed ones put the channels side by side in
        // the first. In stereo, sample 5 of channel 1 is at 5 in plane 1, or at 5 * 2 + 1 = 11 in
        // plane 0.
        const int at = planar ? index : index * channels + c;
        if (floats) {
            // Brings the 16-bit scale to the range -1 to 1, so 12000 becomes about 0.366.
            reinterpret_cast<float*>(plane)[at] = float(value / 32768.0);
        } else {
            reinterpret_cast<int16_t*>(plane)[at] = int16_t(value);
        }
    }
}

bool TWriter::WriteAudioFrame(int64_t firstSample, int count) {
    AVFrame* frame = m_frame;
    // Drops the previous block's buffer and resets the fields, so each block gets a buffer of its
    // own even if the encoder still refers to the last one.
    av_frame_unref(frame);
    frame->format = m_audio.codec->sample_fmt;
    frame->sample_rate = m_movie.sampleRate;
    av_channel_layout_copy(&frame->ch_layout, &m_audio.codec->ch_layout);
    frame->nb_samples = count;
    if (av_frame_get_buffer(frame, 0) < 0) return Fail("no memory for samples");
    for (int i = 0; i < count; ++i) {
        // Time is counted from the start of the tone, not of the block, so the wave runs on
        // unbroken from block to block.
        const double t = double(firstSample + i) / m_movie.sampleRate;
        PutSample(frame, i, m_movie.amplitude * std::sin(2 * M_PI * m_movie.toneHz * t));
    }
    frame->pts = firstSample + std::llround(m_movie.startSeconds * m_movie.sampleRate);
    return Encode(m_audio, frame);
}

bool TWriter::Write(const std::string& path) {
    int result = avformat_alloc_output_context2(&m_format, nullptr, m_movie.format.c_str(),
                                                path.c_str());
    if (result < 0) return Fail("cannot make a " + m_movie.format + " file", result);
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    const bool hasVideo = !m_movie.frames.empty();
    const bool hasAudio = m_movie.audioSeconds > 0;
    if (hasVideo && !OpenVideo(m_movie.frames[0].width, m_movie.frames[0].height)) return false;
    if (hasAudio && !OpenAudio()) return false;
    result = avio_open(&m_format->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (result < 0) return Fail("cannot open " + path, result);
    result = avformat_write_header(m_format, nullptr);
    if (result < 0) return Fail("cannot write the header", result);
    const int64_t totalSamples = int64_t(m_movie.audioSeconds * m_movie.sampleRate);
    size_t frame = 0;
    int64_t sample = 0;
    // In time order, so the file interleaves as a film does.
    while ((hasVideo && frame < m_movie.frames.size()) || (hasAudio && sample < totalSamples)) {
        // A finished or absent stream counts as infinitely late, so the other one is chosen. At 10
        // frames a second and 44100 Hz in blocks of 1024, frame 0 is followed by the blocks
        // starting at samples 0 to 4096 (0.093 s), then by frame 1 at 0.1 s.
        const double videoTime = hasVideo && frame < m_movie.frames.size()
                                     ? double(frame) / m_movie.framesPerSecond
                                     : INFINITY;
        const double audioTime =
            hasAudio && sample < totalSamples ? double(sample) / m_movie.sampleRate : INFINITY;
        if (videoTime <= audioTime) {
            if (!WriteVideoFrame(frame++)) return false;
        } else {
            // An encoder of frames of one size gets whole frames, the tone running on
            // into the last.
            const int frameSize = m_audio.codec->frame_size;
            // With no fixed size the last block is cut to fit: one second at 44100 Hz is 43 blocks
            // of 1024 and one of 68.
            const int count =
                frameSize > 0 ? frameSize
                              : int(std::min<int64_t>(kAudioFrameSamples, totalSamples - sample));
            if (!WriteAudioFrame(sample, count)) return false;
            sample += count;
        }
    }
    // Encoders may hold back frames, so their last packets are collected before the trailer closes
    // the file's structure.
    if ((hasVideo && !Encode(m_video, nullptr)) || (hasAudio && !Encode(m_audio, nullptr))) {
        return false;
    }
    result = av_write_trailer(m_format);
    return result >= 0 || Fail("cannot finish the file", result);
}

}  // namespace

std::vector<TFrame> ColourFrames(const std::vector<uint32_t>& colours, int count, int width,
                                 int height) {
    std::vector<TFrame> shown;
    for (uint32_t colour : colours) {
        TFrame frame;
        frame.colour = colour;
        frame.width = width;
        frame.height = height;
        shown.push_back(frame);
    }
    return FramesInTurn(shown, count);
}

std::vector<TFrame> FramesInTurn(const std::vector<TFrame>& shown, int count) {
    std::vector<TFrame> frames;
    // Multiplying before dividing spreads the remainder: 3 frames over a count of 10 are shown 4,
    // 3 and 3 times. A positive count needs at least one frame in the list; a count of 0 gives an
    // empty result.
    for (int i = 0; i < count; ++i) frames.push_back(shown[size_t(i) * shown.size() / size_t(count)]);
    return frames;
}

bool Write(const std::string& path, const TMovie& movie, std::string& error) {
    // This level holds for the whole process, not just for this movie.
    av_log_set_level(AV_LOG_ERROR);
    TWriter writer(movie, error);
    return writer.Write(path);
}

}  // namespace MovieWriter
