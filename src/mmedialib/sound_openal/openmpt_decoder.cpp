/*
 * Plays tracker modules by lending a TSoundSource to libopenmpt and rendering the mix as 16-bit
 * stereo. Open loads the module, from memory or through the three stream callbacks, and takes the
 * source over only once that has succeeded. Read and Seek then work on the module handle, which
 * the decoder owns until its destructor.
 */
#include "mmedialib/sound_openal/openmpt_decoder.h"

#include <libopenmpt/libopenmpt.h>

#include "mmedialib/sound_openal/sound_source.h"

namespace {

TSoundSource& SourceOf(void* stream) { return *static_cast<TSoundSource*>(stream); }

size_t StreamRead(void* stream, void* bytes, size_t n) {
    return size_t(SourceOf(stream).Read(bytes, int64_t(n)));
}

// Turns the library's relative offsets into the absolute position a source takes: in a source of
// 100 bytes, offset -10 from the end seeks to 90. A target outside the source gives -1 and leaves
// the position as it was.
int StreamSeek(void* stream, int64_t offset, int whence) {
    TSoundSource& source = SourceOf(stream);
    int64_t base = whence == OPENMPT_STREAM_SEEK_CUR   ? source.Tell()
                   : whence == OPENMPT_STREAM_SEEK_END ? source.GetSize()
                                                       : 0;
    return source.Seek(base + offset) ? 0 : -1;
}

int64_t StreamTell(void* stream) { return SourceOf(stream).Tell(); }

// Loads from memory when the bytes are there, else through the source's reads.
openmpt_module* LoadModule(TSoundSource& source) {
    int error = 0;
    if (const uint8_t* data = source.GetData()) {
        return openmpt_module_create_from_memory2(
            data, size_t(source.GetSize()), openmpt_log_func_silent, nullptr,
            openmpt_error_func_ignore, nullptr, &error, nullptr, nullptr);
    }
    openmpt_stream_callbacks callbacks{StreamRead, StreamSeek, StreamTell};
    return openmpt_module_create2(callbacks, &source, openmpt_log_func_silent, nullptr,
                                  openmpt_error_func_ignore, nullptr, &error, nullptr, nullptr);
}

}  // namespace

std::unique_ptr<TSoundDecoder> TOpenMptDecoder::Open(std::unique_ptr<TSoundSource>& source) {
    openmpt_module* module = LoadModule(*source);
    if (!module) return nullptr;
    // Zero repeats means a single pass, so Read comes to 0 at the song's end.
    openmpt_module_set_repeat_count(module, 0);
    // Without dither the samples depend on the module alone, not on how they are read.
    openmpt_module_ctl_set_integer(module, "dither", 0);
    return std::unique_ptr<TSoundDecoder>(new TOpenMptDecoder(std::move(source), module));
}

TOpenMptDecoder::TOpenMptDecoder(std::unique_ptr<TSoundSource> source, openmpt_module* module)
    : m_source(std::move(source)), m_module(module) {}

TOpenMptDecoder::~TOpenMptDecoder() { openmpt_module_destroy(m_module); }

size_t TOpenMptDecoder::Read(int16_t* stereo, size_t frames) {
    return openmpt_module_read_interleaved_stereo(m_module, kSampleRate, frames, stereo);
}

bool TOpenMptDecoder::Seek(int64_t frame) {
    // The cast comes first so that the division keeps its fraction: frame 22050 becomes 0.5
    // seconds, not 0.
    openmpt_module_set_position_seconds(m_module, double(frame) / kSampleRate);
    return true;
}
