// Sound files opened from memory as the sound system opens them: the first byte picks the
// name's extension (and so the decoder) and whether the sound is decoded whole, as a kept
// sound is, or read chunk by chunk and looped, as a stream is; the rest is the file.

#include <cstring>
#include <memory>
#include <vector>

#include "support/fuzz_support.h"
#include "mmedialib/sound_openal/audio_format.h"
#include "mmedialib/sound_openal/sound_decoder.h"
#include "mmedialib/sound_openal/sound_source.h"
#include "model/files/memory_file.h"

namespace {

const char* const kNames[] = {"a.wav", "a.ogg", "a.mp3", "a.mod", "a.xm",
                              "a.s3m", "a.it",  "a.flac"};

// Shorter than the sound system's limits, so that one input stays quick.
constexpr size_t kMaxFrames = size_t(1) << 18;
constexpr size_t kChunkFrames = 4096;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    TAudioFormat format = GetAudioFormat(kNames[data[0] % 8]);
    bool decodeWhole = (data[0] & 0x80) != 0;
    auto memory = std::make_unique<TMemoryFile>();
    if (!memory->Allocate(size - 1)) return 0;
    if (size > 1) std::memcpy(memory->GetData(), data + 1, size - 1);
    std::unique_ptr<TSoundDecoder> decoder =
        OpenSoundDecoder(std::make_unique<TMemorySoundSource>(std::move(memory)), format);
    if (!decoder) return 0;
    Fuzz::Check(decoder->GetSampleRate() >= kMinSampleRate &&
                    decoder->GetSampleRate() <= kMaxSampleRate,
                "the sample rate is in range");
    if (decodeWhole) {
        std::vector<int16_t> stereo;
        DecodeWhole(*decoder, kMaxFrames, stereo);
        Fuzz::Check(stereo.size() <= kMaxFrames * 2, "decoding stops at the limit");
        return 0;
    }
    std::vector<int16_t> chunk(kChunkFrames * 2);
    size_t frames = 0;
    for (int pass = 0; pass < 2 && frames < kMaxFrames; ++pass) {
        while (frames < kMaxFrames) {
            size_t got = decoder->Read(chunk.data(), kChunkFrames);
            Fuzz::Check(got <= kChunkFrames, "a read fills at most the chunk");
            if (got == 0) break;
            frames += got;
        }
        if (!decoder->Seek(0)) break;
    }
    return 0;
}
