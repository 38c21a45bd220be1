/*
 * Chooses a decoder for a sound and can drain one into memory. OpenSoundDecoder offers the source
 * by reference to one opener after another, so an opener that declines must leave it in place for
 * the next. DecodeWhole needs only Read, so it works with whichever decoder was chosen.
 */
#include "mmedialib/sound_openal/sound_decoder.h"

#include <algorithm>

#include "mmedialib/sound_openal/ogg_chain_decoder.h"
#include "mmedialib/sound_openal/ogg_links.h"
#include "mmedialib/sound_openal/openmpt_decoder.h"
#include "mmedialib/sound_openal/sndfile_decoder.h"
#include "mmedialib/sound_openal/sound_source.h"

std::unique_ptr<TSoundDecoder> OpenSoundDecoder(std::unique_ptr<TSoundSource> source,
                                                TAudioFormat format) {
    if (IsTrackerFormat(format)) return TOpenMptDecoder::Open(source);
    std::vector<TOggLink> links = FindOggLinks(*source);
    if (links.size() > 1) {
        std::unique_ptr<TSoundDecoder> chain = TOggChainDecoder::Open(source, std::move(links));
        if (chain) return chain;
    }
    std::unique_ptr<TSoundDecoder> decoder = TSndFileDecoder::Open(source);
    if (decoder || format != eAudioAutodetect) return decoder;
    // The failed attempt may have moved the read position, and the module has to be read from its
    // first byte.
    source->Seek(0);
    return TOpenMptDecoder::Open(source);
}

bool DecodeWhole(TSoundDecoder& decoder, size_t maxFrames, std::vector<int16_t>& stereo) {
    constexpr size_t kStep = 16384;
    stereo.clear();
    size_t frames = 0;
    while (frames < maxFrames) {
        size_t step = std::min(kStep, maxFrames - frames);
        stereo.resize((frames + step) * 2);
        size_t got = decoder.Read(stereo.data() + frames * 2, step);
        frames += got;
        // A short read does not end the loop, only an empty one does.
        if (got == 0) break;
    }
    stereo.resize(frames * 2);
    if (frames < maxFrames) return true;
    int16_t probe[2];
    // Exactly maxFrames are decoded here, so one more frame is asked for to tell a sound that ends
    // there from a longer one.
    return decoder.Read(probe, 1) == 0;
}
